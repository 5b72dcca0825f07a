#pragma once

#include <QByteArray>
#include <QString>

// The capture dialog's settings in their stored byte form: a QDataStream of
// QVariant values, the version first. Version 1 holds the size, cursor, file
// and running-number settings, version 2 adds the border width, version 3
// the border switch and the units. The texts are the entries as typed.
struct CaptureParams {
    static constexpr int currentVersion = 3;

    bool sizeChecked = false;
    QString heightText;
    QString widthText;
    bool showCursor = false;
    QString previousFile;
    bool increment = false;
    int nextNumber = 0;
    QString namePattern;
    QString folder;         // ends in a separator
    int border = 0;         // version 2
    bool borderChecked = false;   // version 3
    int unitsIndex = 0;     // version 3: 0 inches, 1 cm

    // The current version's bytes.
    QByteArray toBytes() const;

    // Reads the values that the stored version holds over this object's,
    // each converted to its field's type whatever type it was stored as; a
    // version above the current one is read as the current one. Bytes that
    // end early give the remaining fields of that version empty values.
    // Returns false and changes nothing when the first value is not a
    // version above 0.
    bool readFrom(const QByteArray& bytes);
};
