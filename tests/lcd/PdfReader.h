#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace panel_test {

// Runs one of poppler's tools and returns its standard output; a tool that
// is missing or fails is a test failure (tools/build.sh installs them).
inline QString runPdfTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed (is poppler-utils installed?): "
                      << process.readAllStandardError().toStdString() << process.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfInfo {
    int pages = 0;
    QSizeF pageSize;   // points
};

// The page count and the first page's size as pdfinfo reads them.
inline PdfInfo readPdfInfo(const QString& file)
{
    const QString text = runPdfTool(QStringLiteral("pdfinfo"), {file});
    PdfInfo info;
    const QRegularExpressionMatch pages = QRegularExpression(R"(^Pages:\s+(\d+))",
                                                             QRegularExpression::MultilineOption).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size = QRegularExpression(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)",
                                                            QRegularExpression::MultilineOption).match(text);
    if (size.hasMatch())
        info.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

// The first page as pdftoppm renders it at the given resolution, without
// anti-aliasing of shapes, so filled areas keep their exact colours.
inline QImage renderPdfPage(const QString& file, int dpi)
{
    QTemporaryDir folder;
    const QString prefix = folder.path() + "/page";
    runPdfTool(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-png", "-singlefile", "-aaVector", "no",
                                            file, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

}  // namespace panel_test
