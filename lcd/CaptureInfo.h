#pragma once

#include <QMetaType>
#include <QSize>
#include <QSizeF>
#include <QString>

// One request to write what the LCD shows into a one-page PDF file.
struct CaptureInfo {
    QString fileName;   // full path of the PDF file
    // Size of the picture on the page in inches; when either component is 0
    // the picture takes the LCD widget's on-screen size in pixels.
    QSizeF size;
    bool showCursor = false;   // draw the text cursor, whatever its blink phase
    int border = 0;            // empty margin on each side, in device pixels
};
Q_DECLARE_METATYPE(CaptureInfo)

// Where a capture goes on its page, in device pixels of the given resolution.
struct CaptureLayout {
    QSize content;      // the picture, at least one pixel each way
    int border = 0;     // the margin on each side
    // The page in whole points: content plus both margins, rounded up, so the
    // right and bottom margins may be up to a point wider than the border.
    QSize pagePoints;
};

// The largest page a capture writes, in inches each way (the page limit
// common PDF readers accept).
inline constexpr double captureMaxPageInches = 200.0;

// Lays out a capture at dpi device pixels per inch of an LCD of the given
// on-screen size. A requested size is cut toward zero to whole pixels; a size
// with a zero, infinite or undefined component takes the LCD's size. Every
// picture is clamped to at least one pixel each way and the page to the
// largest page, and a negative border counts as none.
CaptureLayout captureLayoutFor(const CaptureInfo& request, int dpi, const QSize& lcdSize);
