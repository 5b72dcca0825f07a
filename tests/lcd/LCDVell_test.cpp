/*
 * Drives an LCDVell widget through its public calls and mouse events, then checks its signals,
 * colour lists and pictures. Text pictures are rendered later, so those checks run the event loop
 * with waitFor until the expected pixel appears, while graphics pictures are read straight after
 * the call. The click tests share a fixture that records what MakeKey emits. The dialog tests
 * follow colours and font through the picker and the font editor.
 */
#include "lcd/LCDColorPicker.h"
#include "lcd/LCDVell.h"
#include "lcd/image/GraphImageVell.h"

#include "PanelTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Key {
    int high;
    int low;
};

class LCDVellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At this size the five zones are 480 / 5 = 96 pixels wide and the bottom quarter starts
        // at 256 * 3 / 4 = 192, which is where the click positions in the tests come from.
        lcd.resize(480, 256);
        QObject::connect(&lcd, &LCDVell::MakeKey, &lcd,
                         [this](unsigned char high, unsigned char low) { keys.push_back({high, low}); });
    }

    // Delivers a press straight to the widget. sendEvent returns after the handler has run, so the
    // tests can read keys at once, without showing the widget or running an event loop.
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, lcd.mapToGlobal(at), button, button, modifiers);
        QCoreApplication::sendEvent(&lcd, &press);
    }

    LCDVell lcd;
    std::vector<Key> keys;
};

TEST_F(LCDVellTest, BottomQuarterClicksAreTheSoftKeys)
{
    click(QPointF(95, 200));
    click(QPointF(96, 200));
    click(QPointF(479, 200));
    click(QPointF(10, 192));   // exactly three quarters: nothing
    click(QPointF(10, 193));
    // Five clicks but four keys: the one at y = 192 emits nothing, so keys[3] belongs to the click
    // at 193.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].high, 96);
    EXPECT_EQ(keys[1].high, 97);
    EXPECT_EQ(keys[2].high, 100);
    EXPECT_EQ(keys[3].high, 96);
    for (const Key& key : keys)
        EXPECT_EQ(key.low, 0);
}

TEST_F(LCDVellTest, ModifiersAndButtons)
{
    click(QPointF(10, 250), Qt::LeftButton, Qt::ShiftModifier);
    click(QPointF(10, 250), Qt::LeftButton, Qt::ControlModifier);
    click(QPointF(10, 250), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    click(QPointF(10, 250), Qt::MiddleButton);
    click(QPointF(10, 250), Qt::LeftButton, Qt::AltModifier);
    // Shift counts 1 and Control 2, so both together give 3, also with the right button. Five
    // clicks leave four entries and the last has low 0, so neither the middle button nor Alt adds
    // a code of its own.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].low, 1);
    EXPECT_EQ(keys[1].low, 2);
    EXPECT_EQ(keys[2].low, 3);
    EXPECT_EQ(keys[3].low, 0);
}

TEST_F(LCDVellTest, LeftoverPixelsAtTheRightBelongToTheFifthZone)
{
    lcd.resize(243, 256);
    // 243 / 5 is 48 in whole numbers, so x = 240 would fall into a sixth zone, 240 / 48 = 5. The
    // expected 100 is 96 + 4, which means the zone index is capped at 4.
    click(QPointF(240, 250));
    click(QPointF(242, 250));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].high, 100);
    EXPECT_EQ(keys[1].high, 100);
}

TEST(LCDVellColors, DefaultColoursHaveTheirTwentySevenBytes)
{
    LCDVell lcd;
    const QByteArray expected = QByteArray::fromHex(
        "00000003" "00" "ff0000ff"
        "00000003" "00" "ffe0e0e0"
        "00000003" "00" "ffff0000");
    EXPECT_EQ(lcd.getColors().toHex().toStdString(), expected.toHex().toStdString());
}

TEST(LCDVellColors, ByteFormRoundTripsAndUnreadableBytesGiveBlack)
{
    LCDVell source;
    source.setColors(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9));
    LCDVell target;
    target.setColors(source.getColors());
    // The lists are indexed by attribute: 0 is text on background, 1 swaps those two, 2 is
    // highlight on background and 3 is background on highlight.
    EXPECT_EQ(target.foregroundColors(),
              (QVector<QColor>{QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9), QColor(4, 5, 6)}));
    EXPECT_EQ(target.backgroundColors(),
              (QVector<QColor>{QColor(4, 5, 6), QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)}));

    target.setColors(QByteArray());
    for (const QColor& c : target.foregroundColors())
        EXPECT_EQ(c, QColor(Qt::black));
    // A truncated value counts as 0 without disturbing the ones before it.
    target.setColors(source.getColors().left(13));
    // Thirteen bytes hold the whole first colour (9) but only 4 bytes of the second, so black
    // starts at the second.
    EXPECT_EQ(target.foregroundColors()[0], QColor(1, 2, 3));
    EXPECT_EQ(target.foregroundColors()[1], QColor(Qt::black));

    // A stored list claiming 520 million entries is corrupt colours, not a
    // request for 16 GB.
    target.setColors(QByteArray::fromHex("00000009" "00" "1f010000" "0000000000"));
    for (const QColor& c : target.foregroundColors())
        EXPECT_EQ(c, QColor(Qt::black));
}

TEST(LCDVellCursor, UnderlineAtTheLastCellFillsItsBar)
{
    LCDVell lcd;
    QImage image(484, 244, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        LCDTextCursor cursor;
        cursor.type = 1;
        // Column and row count from 1 here, so 40 and 8 name the last cell. The expected pixels
        // fit a 2 pixel margin: (484 - 4) / 40 = 12 and 2 + 39 * 12 = 470, so the bar runs from x
        // = 470 to 481.
        cursor.col = 40;
        cursor.row = 8;
        lcd.paintCursor(painter, image.size(), cursor);
    }
    const QColor dark(128, 128, 128);
    EXPECT_EQ(image.pixelColor(470, 240), dark);
    EXPECT_EQ(image.pixelColor(481, 241), dark);
    EXPECT_EQ(image.pixelColor(469, 240), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(470, 239), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(482, 240), QColor(Qt::white));
}

TEST(LCDVellCursor, OnlyAVisibleCursorTypeBlinks)
{
    LCDVell lcd;
    lcd.setCursorWait(0, 1, 1);
    // The event loop has to run here, or a blink timer could not fire and the check would pass
    // without testing anything.
    panel_test::settle(1100);
    EXPECT_FALSE(lcd.textCursor().shown);
    lcd.setCursorWait(5, 1, 1);   // draws nothing, but its phase toggles
    ASSERT_TRUE(panel_test::waitFor([&] { return lcd.textCursor().shown; }, 2000));
}

TEST(LCDVellScreens, ShowsTheRenderedTextAndKeepsGraphicsForGraphicsMode)
{
    LCDVell lcd;
    lcd.resize(480, 256);
    EXPECT_TRUE(lcd.textPicture().isNull());   // only the pale background so far
    QByteArray text(320, ' ');
    // Attribute 1 is inverse, so a blank cell shows the text colour and the wait below can tell
    // the rendered text from the pale background.
    QByteArray attr(320, 1);
    lcd.setCursorWait(0, 1, 1);
    lcd.setTextWait(text.constData());
    lcd.setAttrWait(attr.constData());
    lcd.redraw(false);
    ASSERT_TRUE(panel_test::waitFor([&] {
        return !lcd.textPicture().isNull()
            && lcd.textPicture().toImage().pixelColor(5, 5) == QColor(0, 0, 255);
    }));
    EXPECT_EQ(lcd.textPicture().size(), QSize(480, 256));

    lcd.setTextMode(false);
    EXPECT_FALSE(lcd.isTextMode());
    EXPECT_EQ(lcd.graphicsPicture().pixelColor(0, 0), QColor(224, 224, 224));
    lcd.clearDisplay();
    EXPECT_TRUE(lcd.isTextMode());
    ASSERT_TRUE(panel_test::waitFor(
        [&] { return lcd.textPicture().toImage().pixelColor(5, 5) == QColor(224, 224, 224); }));
}

TEST(LCDColorPickerTest, ColoursReachTheLcdOnlyOnApply)
{
    LCDVell lcd;
    QByteArray announced;
    QObject::connect(&lcd, &LCDVell::colorChanged, &lcd, [&](const QByteArray& b) { announced = b; });
    lcd.setColors(QColor(10, 10, 10), QColor(20, 20, 20), QColor(30, 30, 30));
    lcd.showColorPicker();
    auto* picker = lcd.findChild<LCDColorPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sampleColor(0), QColor(10, 10, 10));

    picker->buttons()->button(QDialogButtonBox::RestoreDefaults)->click();
    EXPECT_EQ(picker->sampleColor(1), QColor(224, 224, 224));
    // Restoring the defaults changed only the dialog's samples; the LCD keeps its colour until
    // Apply.
    EXPECT_EQ(lcd.foregroundColors()[0], QColor(10, 10, 10));
    picker->buttons()->button(QDialogButtonBox::Apply)->click();
    EXPECT_EQ(lcd.foregroundColors()[0], QColor(0, 0, 255));
    EXPECT_EQ(announced, lcd.getColors());
    EXPECT_TRUE(picker->isVisible());

    lcd.setColors(QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3));
    picker->buttons()->button(QDialogButtonBox::Close)->click();
    lcd.showColorPicker();   // reloads the LCD's colours into the same dialog
    EXPECT_EQ(lcd.findChildren<LCDColorPicker*>().size(), 1);
    EXPECT_EQ(picker->sampleColor(2), QColor(3, 3, 3));
}

}  // namespace

namespace {

TEST(LCDVellGraphics, ShowsTheGraphicsImageColouredAndUnsmoothed)
{
    LCDVell lcd;
    lcd.resize(480, 256);
    // Text mode needs a text picture before anything is painted.
    lcd.clearDisplay();
    ASSERT_TRUE(panel_test::waitFor([&] { return !lcd.textPicture().isNull(); }));

    GraphImageVell image;
    image.setOn(0, 0, true);
    image.setOn(239, 63, true);
    lcd.setFullGraphics(image);
    EXPECT_EQ(lcd.graphicsPicture().pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(lcd.graphicsPicture().pixelColor(1, 0), QColor(224, 224, 224));

    lcd.setTextMode(false);
    // grab paints the widget into a pixmap without showing it. 480 / 240 = 2 and 256 / 64 = 4, so
    // image pixel (239, 63) covers x 478 to 479 and y 252 to 255.
    const QImage shown = lcd.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(480, 256));
    // Each pixel becomes a 2 x 4 block in exactly one of the two colours.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 3), QPoint(479, 255), QPoint(478, 252)})
        EXPECT_EQ(shown.pixelColor(p), QColor(0, 0, 255)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(2, 0), QPoint(0, 4), QPoint(477, 255), QPoint(240, 128)})
        EXPECT_EQ(shown.pixelColor(p), QColor(224, 224, 224)) << p.x() << "," << p.y();

    // New colours reach the text picture, not an already coloured graphics image.
    lcd.setColors(Qt::black, Qt::white, Qt::red);
    EXPECT_EQ(lcd.graphicsPicture().pixelColor(0, 0), QColor(0, 0, 255));
    lcd.setFullGraphics(image);
    EXPECT_EQ(lcd.graphicsPicture().pixelColor(0, 0), QColor(Qt::black));
}

}  // namespace

namespace {

TEST(LCDVellFont, CancellingTheFontEditorKeepsTheFontButStillAnnouncesIt)
{
    LCDVell lcd;
    lcd.setFontFamily("Courier");
    const QFont before = lcd.font();
    QStringList announced;
    QObject::connect(&lcd, &LCDVell::fontFamilyChanged, &lcd, [&](const QString& f) { announced << f; });
    // showFontEditor does not return while its modal dialog is open, so the cancelling is queued
    // beforehand. The function posts itself again every 10 ms until the font dialog is the active
    // modal widget. It captures itself by reference, so the variable has to outlive the last of
    // those calls; rejecting the dialog ends the chain.
    std::function<void()> cancel = [&cancel] {
        if (auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        else
            QTimer::singleShot(10, cancel);
    };
    QTimer::singleShot(0, cancel);
    lcd.showFontEditor();
    EXPECT_EQ(lcd.font(), before);
    EXPECT_EQ(announced, QStringList{lcd.getFontFamily()});
}

}  // namespace
