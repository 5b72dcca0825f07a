/*
 * Converts the capture settings to and from a versioned run of variants, read back strictly in the
 * order they were written.
 */
#include "CaptureParams.h"

#include "StoredVariant.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

QByteArray CaptureParams::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A new value belongs at the end, with a higher version and a matching check in readFrom;
    // anywhere else it would shift the values after it.
    out << QVariant(currentVersion) << QVariant(sizeChecked) << QVariant(heightText) << QVariant(widthText)
        << QVariant(showCursor) << QVariant(previousFile) << QVariant(increment) << QVariant(nextNumber)
        << QVariant(namePattern) << QVariant(folder) << QVariant(border) << QVariant(borderChecked)
        << QVariant(unitsIndex);
    return bytes;
}

bool CaptureParams::readFrom(const QByteArray& bytes)
{
    QDataStream in(bytes);
    const int version = readStoredVariant(in).toInt();
    if (version <= 0)
        return false;
    sizeChecked = readStoredVariant(in).toBool();
    heightText = readStoredVariant(in).toString();
    widthText = readStoredVariant(in).toString();
    showCursor = readStoredVariant(in).toBool();
    previousFile = readStoredVariant(in).toString();
    increment = readStoredVariant(in).toBool();
    nextNumber = readStoredVariant(in).toInt();
    namePattern = readStoredVariant(in).toString();
    folder = readStoredVariant(in).toString();
    // For version 1 bytes the border keeps whatever the caller put there beforehand, which is how
    // setParams preserves the widget's value.
    if (version > 1)
        border = readStoredVariant(in).toInt();
    if (version > 2) {
        borderChecked = readStoredVariant(in).toBool();
        unitsIndex = readStoredVariant(in).toInt();
    }
    return true;
}
