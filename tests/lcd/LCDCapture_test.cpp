/*
 * Checks PDF captures of the LCD at two levels: the page arithmetic of captureLayoutFor against a
 * table, then whole files written by LCDVell::capture and read back. The fixture puts known blocks
 * into known text cells and waits until they are painted. It then captures into a temporary
 * folder. Pages are rendered at the LCD's own dpi, so one page pixel stands for one picture pixel
 * and colours can be sampled at computed places. Files reported through captureFailed collect in
 * failures.
 */
#include "lcd/CaptureInfo.h"
#include "lcd/LCDVell.h"
#include "lcd/image/GraphImageVell.h"

#include "PanelTestSupport.h"
#include "PdfReader.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using panel_test::readPdfInfo;
using panel_test::renderPdfPage;

// ---- The page layout ----

struct LayoutCase {
    const char* name;
    QSizeF inches;
    // In pixels at the given dpi, like content. For the 96 dpi row, (288 + 2 * 10) * 72 / 96 gives
    // the page width of 231 points.
    int border;
    int dpi;
    QSize content;
    QSize page;   // points
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const QSize lcdSize(480, 256);

// Inches become pixels by cutting and pixels become points by rounding up: 3.01 inches at 96 dpi
// is 288.96, cut to 288, which makes 216 points. A zero, undefined or infinite side brings in the
// LCD's size for both sides, while negative ones give one pixel. No page side exceeds 14400
// points: the very wide picture shrinks to 14380 to leave room for two borders of 10, and the huge
// border is cut to 7199 around a picture of 2.
const LayoutCase layoutCases[] = {
    {"three by one inches at 72 dpi", {3, 1}, 10, 72, {216, 72}, {236, 92}},
    {"ten by two cm", {10 / 2.54, 2 / 2.54}, 0, 72, {283, 56}, {283, 56}},
    {"96 dpi", {3, 1}, 10, 96, {288, 96}, {231, 87}},
    {"pixels cut toward zero", {3.01, 1.0 / 96 * 95.9}, 0, 96, {288, 95}, {216, 72}},
    {"zero width: the LCD's size", {0, 1}, 0, 72, lcdSize, {480, 256}},
    {"zero height: the LCD's size", {3, 0}, 2, 72, lcdSize, {484, 260}},
    {"undefined width: the LCD's size", {nan, 1}, 0, 72, lcdSize, {480, 256}},
    {"infinite height: the LCD's size", {1, inf}, 0, 72, lcdSize, {480, 256}},
    {"negative sizes: one pixel", {-3, -1}, 0, 72, {1, 1}, {1, 1}},
    {"below a pixel: one pixel", {0.001, 0.001}, 5, 72, {1, 1}, {11, 11}},
    {"very large: the largest page", {1e300, 1}, 10, 72, {14400 - 20, 72}, {14400, 92}},
    {"negative border: none", {3, 1}, -7, 72, {216, 72}, {216, 72}},
    {"huge border: room for the picture", {3, 1}, 1 << 30, 72, {2, 2}, {14400, 14400}},
    {"no resolution counts as one dpi", {3, 1}, 0, 0, {3, 1}, {216, 72}},
    {"page rounded up to whole points", {0, 0}, 0, 96, {311, 100}, {234, 75}},
};

TEST(CaptureLayout, ContentAndPageSizes)
{
    for (const LayoutCase& c : layoutCases) {
        CaptureInfo request;
        request.size = c.inches;
        request.border = c.border;
        // The rounding row needs an LCD of its own size, since 480 by 256 at 96 dpi comes out in
        // whole points. At 311 pixels the width is 233.25 points, rounded up to 234.
        const QSize lcd = c.content == QSize(311, 100) ? QSize(311, 100) : lcdSize;
        const CaptureLayout layout = captureLayoutFor(request, c.dpi, lcd);
        EXPECT_EQ(layout.content, c.content) << c.name;
        EXPECT_EQ(layout.pagePoints, c.page) << c.name;
        // The picture and both margins always fit on the page.
        const int dpi = std::max(c.dpi, 1);
        // Points times dpi is compared with pixels times 72, which avoids a division and its
        // rounding.
        EXPECT_GE(layout.pagePoints.width() * dpi, (layout.content.width() + 2 * layout.border) * 72) << c.name;
        EXPECT_GE(layout.pagePoints.height() * dpi, (layout.content.height() + 2 * layout.border) * 72) << c.name;
    }
}

// ---- The PDF file ----

const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor grey(224, 224, 224);
const QColor cursorGrey(128, 128, 128);
const QColor white(255, 255, 255);

class LCDCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lcd.resize(480, 256);
        // Read from the widget, so that the expected sizes hold whatever resolution the test
        // screen has.
        dpi = lcd.logicalDpiY();
        QObject::connect(&lcd, &LCDVell::captureFailed, &lcd,
                         [this](const QString& file, const QString&) { failures << file; });
    }

    // A screen of blanks with "VellSim" at the top left, full blocks in the
    // text colour at (row 2, column 1) and in the highlight at (2, 3), and a
    // block cursor at (2, 5); returns once the render thread has painted it.
    void showTestScreen()
    {
        // Eight rows of 40 characters, stored row by row. Cell (row, column) is at (row - 1) * 40
        // + column - 1, so index 40 is (2, 1) and 42 is (2, 3).
        QByteArray text(320, ' ');
        QByteArray attr(320, 0);
        text.replace(0, 7, "VellSim");
        text[40] = char(219);
        text[42] = char(219);
        attr[42] = 2;
        lcd.setCursorWait(2, 5, 2);
        lcd.setTextWait(text.constData());
        lcd.setAttrWait(attr.constData());
        lcd.redraw(false);
        // Cells are 12 by 32 pixels here, so pixel (2, 40) lies in row 2, column 1. Once it is
        // blue, the full block has been painted.
        ASSERT_TRUE(panel_test::waitFor([&] {
            return !lcd.textPicture().isNull() && lcd.textPicture().toImage().pixelColor(2, 40) == blue;
        }));
    }

    QString file(const char* name) const { return QString::fromStdString(folder.path()) + "/" + name; }

    CaptureInfo request(const char* name, QSizeF inches, int border, bool cursor) const
    {
        CaptureInfo r;
        r.fileName = file(name);
        r.size = inches;
        r.border = border;
        r.showCursor = cursor;
        return r;
    }

    // The centre of a text cell (1-based) on a page rendered at dpi.
    QPoint cellCentre(int row, int col, QSize content, int border) const
    {
        // For cell (2, 3) of a 216 by 72 picture with a border of 10, the cell is 5.4 by 9 and the
        // centre (23.5, 23.5), cut to (23, 23).
        const double cw = content.width() / 40.0;
        const double ch = content.height() / 8.0;
        return QPoint(int(border + (col - 0.5) * cw), int(border + (row - 0.5) * ch));
    }

    LCDVell lcd;
    int dpi = 72;
    vell::test::TempFolder folder;
    QStringList failures;
};

TEST_F(LCDCaptureTest, TextScreenOnAPageOfTheRequestedSizeInsideAWhiteBorder)
{
    showTestScreen();
    // The cursor's hidden blink phase does not hide it in the capture.
    ASSERT_TRUE(panel_test::waitFor([&] { return !lcd.textCursor().shown; }, 2000));
    lcd.capture(request("text.pdf", {3, 1}, 10, true));
    ASSERT_TRUE(failures.isEmpty());

    const QSize content(3 * dpi, dpi);
    const panel_test::PdfInfo info = readPdfInfo(file("text.pdf"));
    EXPECT_EQ(info.pages, 1);
    // At 72 dpi: 216 by 72 inside a page of 236 by 92 points.
    EXPECT_EQ(info.pageSize, QSizeF(std::ceil((content.width() + 20) * 72.0 / dpi),
                                    std::ceil((content.height() + 20) * 72.0 / dpi)));

    const QImage page = renderPdfPage(file("text.pdf"), dpi);
    // Makes sure that the pixels sampled below lie on the page. The rendering may be larger, as
    // the page is rounded up to whole points.
    ASSERT_GE(page.width(), content.width() + 20);
    ASSERT_GE(page.height(), content.height() + 20);
    // Samples the margin on all four sides, including the last column before the picture and the
    // first column and row after it.
    for (QPoint p : {QPoint(2, 2), QPoint(9, 40), QPoint(10 + content.width(), 40),
                     QPoint(content.width() + 17, content.height() + 17), QPoint(100, 10 + content.height())})
        EXPECT_EQ(page.pixelColor(p), white) << p.x() << "," << p.y();
    EXPECT_EQ(page.pixelColor(cellCentre(2, 1, content, 10)), blue);
    EXPECT_EQ(page.pixelColor(cellCentre(2, 3, content, 10)), red);
    EXPECT_EQ(page.pixelColor(cellCentre(2, 5, content, 10)), cursorGrey);
    EXPECT_EQ(page.pixelColor(cellCentre(2, 7, content, 10)), grey);
    // The first pixel inside the border already belongs to the picture.
    EXPECT_EQ(page.pixelColor(10, 10), grey);
    // The text is drawn in the text colour: "VellSim" leaves bluish pixels
    // in the first row's cells and none in the empty row below.
    auto bluish = [&](int row) {
        int count = 0;
        const QPoint from = cellCentre(row, 1, content, 10) - QPoint(3, 5);
        const QPoint to = cellCentre(row, 7, content, 10) + QPoint(3, 5);
        for (int y = from.y(); y <= to.y(); ++y)
            for (int x = from.x(); x <= to.x(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Background grey has equal blue and red and is not counted. The margin of 60
                // leaves out faint tints but keeps smoothed glyph edges that are clearly blue.
                count += c.blue() > c.red() + 60;
            }
        return count;
    };
    EXPECT_GT(bluish(1), 10);
    EXPECT_EQ(bluish(4), 0);
}

TEST_F(LCDCaptureTest, CursorOnlyOnRequest)
{
    showTestScreen();
    lcd.capture(request("nocursor.pdf", {3, 1}, 0, false));
    const QImage page = renderPdfPage(file("nocursor.pdf"), dpi);
    // The cursor's cell shows plain background, while the block checked next proves that the
    // screen itself was captured.
    EXPECT_EQ(page.pixelColor(cellCentre(2, 5, QSize(3 * dpi, dpi), 0)), grey);
    EXPECT_EQ(page.pixelColor(cellCentre(2, 1, QSize(3 * dpi, dpi), 0)), blue);
}

TEST_F(LCDCaptureTest, GraphicsScreenFillsTheLcdSizedPageWithoutCursor)
{
    showTestScreen();
    GraphImageVell image;
    for (int x = 0; x < 120; ++x)
        image.setPixel(x, 0, 1);   // the left half of the top row
    // The last pixel of the 240 by 64 image, which shows that the picture reaches the far corner
    // of the page.
    image.setPixel(239, 63, 1);
    lcd.setFullGraphics(image);
    lcd.setTextMode(false);
    // A width of zero asks for the LCD's size. The cursor is requested on purpose, to show that
    // graphics mode leaves it out.
    lcd.capture(request("graphics.pdf", {0, 1}, 0, true));
    ASSERT_TRUE(failures.isEmpty());

    // The LCD's on-screen size, each graphics pixel two by four page pixels.
    const panel_test::PdfInfo info = readPdfInfo(file("graphics.pdf"));
    EXPECT_EQ(info.pageSize, QSizeF(std::ceil(480 * 72.0 / dpi), std::ceil(256 * 72.0 / dpi)));
    const QImage page = renderPdfPage(file("graphics.pdf"), dpi);
    EXPECT_EQ(page.pixelColor(1, 1), blue);
    // Dividing by 2 and 4 gives the graphics pixel: (237, 2) is (118, 0), inside the drawn half
    // row, and (242, 2) is (121, 0), just past it. Likewise (1, 6) falls in row 1, which is empty.
    EXPECT_EQ(page.pixelColor(237, 2), blue);
    EXPECT_EQ(page.pixelColor(242, 2), grey);
    EXPECT_EQ(page.pixelColor(1, 6), grey);
    EXPECT_EQ(page.pixelColor(479, 255), blue);
    EXPECT_EQ(page.pixelColor(475, 250), grey);
    int cursorPixels = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 480; ++x)
            cursorPixels += page.pixelColor(x, y) == cursorGrey;
    EXPECT_EQ(cursorPixels, 0);
}

TEST_F(LCDCaptureTest, ExistingFileIsReplaced)
{
    showTestScreen();
    lcd.capture(request("same.pdf", {3, 1}, 0, true));
    // The second size differs from the first, so the page size tells which capture the file holds.
    lcd.capture(request("same.pdf", {4, 2}, 0, true));
    EXPECT_EQ(readPdfInfo(file("same.pdf")).pageSize,
              QSizeF(std::ceil(4 * dpi * 72.0 / dpi), std::ceil(2 * dpi * 72.0 / dpi)));
    // The folder must hold this one file, so a capture may leave no temporary file behind.
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files), QStringList{"same.pdf"});
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(LCDCaptureTest, BadSizesStillGiveAPage)
{
    showTestScreen();
    lcd.capture(request("tiny.pdf", {-3, -1}, -4, true));
    lcd.capture(request("huge.pdf", {1e300, 0.5}, 0, true));
    ASSERT_TRUE(failures.isEmpty());
    // Both sides shrink to one pixel and the negative border counts as none, so the page is one
    // pixel rounded up to whole points.
    const double onePixel = std::ceil(72.0 / dpi);
    EXPECT_EQ(readPdfInfo(file("tiny.pdf")).pageSize, QSizeF(onePixel, onePixel));
    const panel_test::PdfInfo huge = readPdfInfo(file("huge.pdf"));
    EXPECT_EQ(huge.pages, 1);
    // The width stops at the largest page, while the height keeps its half inch, cut to whole
    // pixels and then rounded up to points.
    EXPECT_EQ(huge.pageSize, QSizeF(72 * captureMaxPageInches, std::ceil(int(0.5 * dpi) * 72.0 / dpi)));
}

TEST_F(LCDCaptureTest, FileThatCannotBeWrittenIsReported)
{
    showTestScreen();
    lcd.capture(request("missing/folder.pdf", {3, 1}, 0, true));
    // A folder that already has the requested name stands in the way of the file.
    QDir(QString::fromStdString(folder.path())).mkdir("taken.pdf");
    lcd.capture(request("taken.pdf", {3, 1}, 0, true));
    // Each failed capture is reported once, in order and with the full name that was requested.
    EXPECT_EQ(failures, (QStringList{file("missing/folder.pdf"), file("taken.pdf")}));
    // A missing folder is not created for the capture, and the folder in the way is still a folder
    // afterwards.
    EXPECT_FALSE(QFileInfo::exists(file("missing")));
    EXPECT_TRUE(QFileInfo(file("taken.pdf")).isDir());
}

}  // namespace
