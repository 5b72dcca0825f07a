/*
 * Tests the rendering of a 40 by 8 character screen at two levels. Font fitting, character mapping
 * and paintText are called directly, so their results can be checked in the calling thread. The
 * worker tests send text, attributes or colours to a text_renderthread and collect its pictures
 * through a signal; those arrive only while the test runs its event loop. They check that newer
 * requests replace older ones, that drawNow works from the last pass and that destruction returns.
 */
#include "lcd/LcdCharacterSet.h"
#include "lcd/text_renderthread.h"

#include "PanelTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

const QColor textBlue(0, 0, 255);
const QColor backGrey(224, 224, 224);
const QColor highlightRed(255, 0, 0);

// Text and attributes are parallel arrays, row by row from 0: cell (7, 39) is index 7 * 40 + 39 =
// 319, the last one. A new screen is blanks with attribute 0.
struct Screen {
    QVector<char> text = QVector<char>(320, ' ');
    QVector<char> attr = QVector<char>(320, 0);
    void put(int row, int col, unsigned char code, char attribute = 0)
    {
        text[row * 40 + col] = static_cast<char>(code);
        attr[row * 40 + col] = attribute;
    }
};

// Paints a screen synchronously with the worker's routine and default colours.
QImage paint(const Screen& screen, QSize size = QSize(480, 256))
{
    // QImage leaves its pixels uninitialised, so a background check also shows that paintText
    // covers the cell.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(20);
    // The two colour lists are indexed by attribute, foreground first: attribute 3 takes backGrey
    // on highlightRed. A space shows only the second list, which is why the tests can tell a
    // cell's attribute from one pixel.
    const text_renderthread::PaintInput input{screen.text, screen.attr, {textBlue, backGrey, highlightRed, backGrey},
                                              {backGrey, textBlue, backGrey, highlightRed}, font};
    const std::atomic<bool> never{false};
    text_renderthread::paintText(painter, size, input, 40, 8, never);
    return image;
}

QImage cell(const QImage& image, int row, int col)
{
    // Valid only for pictures of 480 x 256, where a cell is 12 x 32.
    return image.copy(col * 12, row * 32, 12, 32);
}

bool onlyColor(const QImage& image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != color)
                return false;
    return true;
}

// The cell's width and height each limit the font, and the tighter limit wins. The floor of 1
// matters because QFont does not accept a pixel size of 0.
TEST(TextRenderFontFit, FitsTheFontToTheCells)
{
    // cw = 12, ch = 32: a "W" box 1.2 times as high as wide fits the width.
    EXPECT_EQ(text_renderthread::fitPixelSize(1.2, QSize(480, 256), 40, 8), 12);
    // cw = 100: the height limits it.
    EXPECT_EQ(text_renderthread::fitPixelSize(1.2, QSize(4000, 256), 40, 8), 28);
    // A picture without area still gives a usable font.
    EXPECT_EQ(text_renderthread::fitPixelSize(1.2, QSize(0, 0), 40, 8), 1);
}

TEST(TextRenderCharacterSet, MapsCodesToWhatTheCellShows)
{
    using lcd_charset::CellKind;
    EXPECT_EQ(lcd_charset::kindOf(0), CellKind::Blank);
    EXPECT_EQ(lcd_charset::kindOf(32), CellKind::Blank);
    EXPECT_EQ(lcd_charset::glyphFor(176), QString(QChar(0xB0)));
    EXPECT_EQ(lcd_charset::glyphFor(248), QString(QChar(0xB0)));
    EXPECT_EQ(lcd_charset::glyphFor(127), QString(QChar(0x394)));
    EXPECT_EQ(lcd_charset::glyphFor(4), QString(QChar(0x25C6)));
    EXPECT_EQ(lcd_charset::glyphFor(65), QStringLiteral("A"));
    EXPECT_EQ(lcd_charset::glyphFor(233), QString(QChar(0xE9)));
    // Mixed single/double box characters are not drawn as lines.
    EXPECT_EQ(lcd_charset::kindOf(180), CellKind::Glyph);
    EXPECT_EQ(lcd_charset::kindOf(201), CellKind::BoxLines);
    EXPECT_EQ(lcd_charset::kindOf(179), CellKind::BoxLines);
    EXPECT_EQ(lcd_charset::kindOf(219), CellKind::Block);
}

TEST(TextRenderPaint, CellsAreTwelveByThirtyTwoAtFourEightyByTwoFiftySix)
{
    Screen screen;
    screen.put(0, 0, ' ', 1);   // inverse: background in the text colour
    const QImage image = paint(screen);
    EXPECT_EQ(image.pixelColor(0, 0), textBlue);
    EXPECT_EQ(image.pixelColor(11, 31), textBlue);
    // The overlap into the next cells is covered by their own backgrounds.
    EXPECT_EQ(image.pixelColor(12, 0), backGrey);
    EXPECT_EQ(image.pixelColor(0, 32), backGrey);
}

TEST(TextRenderPaint, BlankCodesLeaveOnlyTheBackgroundAndBothDegreeCodesMatch)
{
    Screen screen;
    screen.put(1, 1, 0);
    screen.put(1, 2, 32);
    screen.put(1, 3, 176);
    screen.put(1, 4, 248);
    screen.put(1, 5, 'A', 7);   // attributes of 4 or more paint like 0
    const QImage image = paint(screen);
    EXPECT_TRUE(onlyColor(cell(image, 1, 1), backGrey));
    EXPECT_TRUE(onlyColor(cell(image, 1, 2), backGrey));
    EXPECT_FALSE(onlyColor(cell(image, 1, 3), backGrey));
    // Cells start on whole pixels at this size, so the same glyph gives identical pixels and the
    // two cells can be compared exactly.
    EXPECT_EQ(cell(image, 1, 3), cell(image, 1, 4));
    EXPECT_EQ(cell(image, 1, 5).pixelColor(0, 0), backGrey);
    EXPECT_FALSE(onlyColor(cell(image, 1, 5), backGrey));
}

TEST(TextRenderPaint, DoubleBoxCodesDrawAClosedFrame)
{
    Screen screen;
    const unsigned char box[3][3] = {{201, 205, 187}, {186, 32, 186}, {200, 205, 188}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            screen.put(2 + r, 2 + c, box[r][c]);
    const QImage image = paint(screen);

    // Flood the background from the middle of the inner cell; a closed frame
    // keeps it inside the three by three block of cells.
    const QRect block(2 * 12, 2 * 32, 3 * 12, 3 * 32);
    std::vector<QPoint> todo{QPoint(3 * 12 + 6, 3 * 32 + 16)};
    std::set<std::pair<int, int>> seen;
    bool escaped = false;
    while (!todo.empty() && !escaped) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p) || image.pixelColor(p) != backGrey)
            continue;
        // insert reports false for a pixel already visited, so each pixel spreads once and the
        // loop ends.
        if (!seen.insert({p.x(), p.y()}).second)
            continue;
        if (!block.contains(p))
            escaped = true;
        // Only straight steps, so lines that touch diagonally count as closed.
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
    EXPECT_FALSE(escaped);
    // Had the start pixel been on a line, nothing would be seen and the frame would look closed.
    // The inner cell alone has 12 * 32 = 384 pixels, so more than 100 proves the fill ran.
    EXPECT_GT(seen.size(), 100u);
}

// Collects the pictures the worker delivers.
class PictureSink : public QObject {
public:
    explicit PictureSink(text_renderthread& renderer)
    {
        // With the sink as context the lambda runs in the sink's thread, so pictures needs no
        // lock, but a picture from the worker arrives only while the event loop runs.
        connect(&renderer, &text_renderthread::renderedImage, this,
                [this](const QImage& image) { pictures.push_back(image); });
    }
    std::vector<QImage> pictures;
};

TEST(TextRenderWorker, DeliversOnlyTheNewestOfTwoFastUpdates)
{
    text_renderthread renderer;
    PictureSink sink(renderer);
    Screen first;
    renderer.updateTextAndAttr(QSize(480, 256), first.text, first.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 1; }));

    // A large picture keeps the worker busy while the second request comes.
    Screen second;
    second.put(0, 0, ' ', 1);
    Screen third;
    third.put(0, 0, ' ', 3);
    renderer.updateTextAndAttr(QSize(6000, 3000), second.text, second.attr, false);
    renderer.updateTextAndAttr(QSize(480, 256), third.text, third.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() >= 2; }));
    // The wait stops at the second picture; this extra time lets an unwanted third one show up.
    panel_test::settle(300);
    ASSERT_EQ(sink.pictures.size(), 2u);
    EXPECT_EQ(sink.pictures[1].size(), QSize(480, 256));
    EXPECT_EQ(sink.pictures[1].pixelColor(0, 0), highlightRed);   // attribute 3: background on highlight
}

TEST(TextRenderWorker, ABusyGuiThreadGetsTheNewestPictureNotAQueueOfThem)
{
    text_renderthread renderer;
    PictureSink sink(renderer);
    Screen screen;
    renderer.updateTextAndAttr(QSize(240, 64), screen.text, screen.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 1; }));

    // The text changes while this thread runs no event loop, each time with
    // time enough for the worker to paint it.
    for (int attribute = 1; attribute <= 3; ++attribute) {
        for (int i = 0; i < 8; ++i) {
            screen.put(0, 0, ' ', attribute);
            renderer.updateTextAndAttr(QSize(240, 64), screen.text, screen.attr, false);
            QThread::msleep(15);
        }
    }
    panel_test::settle(300);
    // The loop sends 3 * 8 = 24 updates over at least 360 ms; with the one picture from before,
    // they may add no more than two.
    EXPECT_LE(sink.pictures.size(), 3u) << "a picture for every pass piled up while the thread was busy";
    EXPECT_EQ(sink.pictures.back().pixelColor(0, 0), highlightRed);   // attribute 3: the newest text
}

TEST(TextRenderWorker, NewColoursRepaintTheSameText)
{
    text_renderthread renderer;
    PictureSink sink(renderer);
    Screen screen;
    renderer.updateTextAndAttr(QSize(240, 64), screen.text, screen.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 1; }));
    renderer.setColors(Qt::black, Qt::white, Qt::green);
    // setColors alone triggers the pass, on the text the worker kept. Attribute 0 shows the new
    // background, white.
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 2; }));
    EXPECT_EQ(sink.pictures[1].pixelColor(5, 5), QColor(Qt::white));
}

TEST(TextRenderWorker, DrawNowPaintsTheLastPassAtAnySize)
{
    text_renderthread renderer;
    PictureSink sink(renderer);
    QImage empty(100, 100, QImage::Format_RGB32);
    empty.fill(Qt::black);
    {
        // Before the first pass there is nothing to paint.
        QPainter painter(&empty);
        renderer.drawNow(painter, empty.size());
    }
    EXPECT_EQ(empty.pixelColor(50, 50), QColor(Qt::black));

    Screen screen;
    // The last cell is inverse: at 800 x 400 the cells are 20 x 50, so it spans x 780 to 799 and y
    // 350 to 399.
    screen.put(7, 39, ' ', 1);
    renderer.updateTextAndAttr(QSize(480, 256), screen.text, screen.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 1; }));
    QImage page(800, 400, QImage::Format_RGB32);
    {
        QPainter painter(&page);
        renderer.drawNow(painter, page.size());
    }
    EXPECT_EQ(page.pixelColor(799, 399), textBlue);
    EXPECT_EQ(page.pixelColor(0, 0), backGrey);
    panel_test::settle(100);
    // drawNow paints into the caller's painter and delivers no picture, so the count stays at 1.
    EXPECT_EQ(sink.pictures.size(), 1u);
}

TEST(TextRenderWorker, DestroyingAWaitingWorkerReturns)
{
    auto renderer = std::make_unique<text_renderthread>();
    PictureSink sink(*renderer);
    Screen screen;
    renderer->updateTextAndAttr(QSize(480, 256), screen.text, screen.attr, false);
    ASSERT_TRUE(panel_test::waitFor([&] { return sink.pictures.size() == 1; }));
    // The worker has delivered its picture and has no more work, so the destructor has to end a
    // waiting thread or this line would hang.
    renderer.reset();
    panel_test::settle(50);
    EXPECT_EQ(sink.pictures.size(), 1u);
}

}  // namespace
