// The LCD's capture into a PDF file.
#include "LCDVell.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

void LCDVell::capture(const CaptureInfo& request)
{
    // A device pixel is 1/dpi inch, as on the screen.
    const int dpi = logicalDpiY();
    const CaptureLayout layout = captureLayoutFor(request, dpi, size());

    // The page goes to a temporary file that replaces the old one only once
    // it is complete.
    QSaveFile file(request.fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        emit captureFailed(request.fileName, file.errorString());
        return;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(dpi);
        pdf.setCreator(QStringLiteral("VellSim"));
        // No page margins: the border is left empty by the painting origin,
        // so the picture keeps its exact pixel size whatever the rounding of
        // the page to whole points.
        pdf.setPageLayout(QPageLayout(QPageSize(layout.pagePoints, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            emit captureFailed(request.fileName, tr("The PDF page could not be started."));
            return;
        }
        painter.translate(layout.border, layout.border);
        // The cells' backgrounds reach a little beyond the last column and row.
        painter.setClipRect(QRect(QPoint(0, 0), layout.content));
        // The graphics image keeps its exact pixels: no smoothing, and no
        // lossy compression in the file.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        if (textMode) {
            renderer.drawNow(painter, layout.content);
            if (request.showCursor)
                paintCursor(painter, layout.content, cursor);
        } else {
            painter.drawImage(QRect(QPoint(0, 0), layout.content), graphImage);
        }
        painter.end();
    }
    // The commit would put the file in place even when its last buffered
    // bytes could not be written (a full disk): they are written out first.
    if (!file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        emit captureFailed(request.fileName, why);
    } else if (!file.commit()) {
        emit captureFailed(request.fileName, file.errorString());
    }
}
