/*
 * Checks the free drawing functions, which pass their calls to the graphics and text screens owned
 * by the thread object. The fixture builds that object without starting it, counts the signals of
 * both screens, and compares what the functions report with the screens' own state. The last test
 * runs with no thread object and expects start values and no effect.
 */
#include <gtest/gtest.h>

#include "device/screen/GraphInfo.h"
#include "device/screen/GrphFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

#include <vector>

namespace {

// The functions reach the screens through the thread object; it is made but
// never started, and the test's own thread plays the language thread.
class GrphFunctionsTest : public ::testing::Test {
protected:
    GrphFunctionsTest()
    {
        graphics = thread.graphInfo();
        text = thread.textInfo();
        QObject::connect(graphics, qOverload<int, const GraphImageVell&>(&GraphInfo::update),
                         [this](int port, const GraphImageVell&) { portUpdates.push_back(port); });
        QObject::connect(graphics, qOverload<const GraphImageVell&>(&GraphInfo::update),
                         [this](const GraphImageVell&) { ++shownUpdates; });
        QObject::connect(graphics, &GraphInfo::graphState, [this](bool on) { graphStates.push_back(on); });
        QObject::connect(text, &TextInfo::updateText, [this](TextInfo*) { ++textUpdates; });
        QObject::connect(text, &TextInfo::textState, [this](bool on) { textStates.push_back(on); });
    }
    // Puts the combine mode back to the value that CombineModeIsOnlyStored expects at its start.
    // This body runs before the members are destroyed, so the thread object still exists during
    // the call.
    ~GrphFunctionsTest() override { GrphSetGTMode(0, glOr); }

    qel_thread thread;
    // Both pointers are borrowed from the thread member and must not be used after it is gone.
    GraphInfo* graphics = nullptr;
    TextInfo* text = nullptr;
    std::vector<int> portUpdates;
    int shownUpdates = 0;
    std::vector<bool> graphStates;
    int textUpdates = 0;
    std::vector<bool> textStates;
};

}  // namespace

TEST_F(GrphFunctionsTest, Sizes)
{
    EXPECT_EQ(GrphHeight(), 64);
    EXPECT_EQ(GrphWidth(), 240);
    EXPECT_EQ(GrphNumPorts(), 10);
    const MRect w{10, 20, 30, 100};
    for (int port = 0; port < 10; ++port) {
        GrphSetWindow(port, &w);
        EXPECT_EQ(GrphImageSize(port), 1920) << "whatever the window";
    }
    const MRect block{0, 0, 1, 8};
    EXPECT_EQ(GrphImageSize(3, &block), 4);
}

TEST_F(GrphFunctionsTest, GraphicsModeReadsBackAsOneOrZero)
{
    EXPECT_EQ(GrphGetGraphicsMode(), 0);
    // A nonzero argument switches the layer on, but the getter reports 1, not the number given.
    GrphSetGraphicsMode(2);
    EXPECT_EQ(GrphGetGraphicsMode(), 1);
    EXPECT_TRUE(graphics->graphicsMode());
    EXPECT_EQ(graphStates, std::vector<bool>{true});
    EXPECT_EQ(shownUpdates, 1) << "showing the layer publishes the active port";
    GrphSetGraphicsMode(0);
    EXPECT_EQ(GrphGetGraphicsMode(), 0);
}

TEST_F(GrphFunctionsTest, TextModeSwitchReachesTheTextScreen)
{
    EXPECT_EQ(GrphGetTextMode(), 1);
    GrphSetTextMode(0);
    EXPECT_FALSE(text->textMode());
    EXPECT_EQ(GrphGetTextMode(), 0);
    EXPECT_EQ(textStates, std::vector<bool>{false});
    GrphSetTextMode(5);
    EXPECT_TRUE(text->textMode());
    EXPECT_EQ(GrphGetTextMode(), 1);
}

TEST_F(GrphFunctionsTest, CombineModeIsOnlyStored)
{
    EXPECT_EQ(GrphGetGTMode(4), glOr);
    // The mode set through port 7 is read back through port 0, so the port argument does not
    // select separate storage.
    GrphSetGTMode(7, glAnd);
    EXPECT_EQ(GrphGetGTMode(0), glAnd);
    EXPECT_EQ(GrphGetDrawMode(7), glOr) << "the ports' own modes are untouched";
}

TEST_F(GrphFunctionsTest, NestedBatchesPublishOnce)
{
    const MRect r{0, 0, 3, 3};
    // One begin opens a batch on both screens, so the matching end publishes the text screen as
    // well, even though no text was written.
    GrphBeginUpdate();
    GrphBeginUpdate();
    GrphFillRect(0, &r);
    GrphFillRect(2, &r);
    GrphEndUpdate(false);
    EXPECT_TRUE(portUpdates.empty());
    EXPECT_EQ(textUpdates, 0);
    GrphEndUpdate(false);
    EXPECT_EQ(portUpdates, (std::vector<int>{0, 2}));
    EXPECT_EQ(textUpdates, 1);
}

TEST_F(GrphFunctionsTest, ForcedEndClosesBothScreensBatches)
{
    const MRect r{0, 0, 3, 3};
    GrphBeginUpdate();
    GrphBeginUpdate();
    GrphFillRect(1, &r);
    GrphEndUpdate(true);
    EXPECT_EQ(portUpdates, std::vector<int>{1});
    EXPECT_EQ(textUpdates, 1);
    // With no batch left open, this fill is published immediately as a second update.
    GrphFillRect(1, &r);
    EXPECT_EQ(portUpdates.size(), 2u);
}

TEST_F(GrphFunctionsTest, PerPortCallsReachThePorts)
{
    const MRect w{10, 20, 30, 100};
    GrphSetWindow(4, &w);
    MRect back{};
    GrphGetWindow(4, &back);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.bottom, 30);

    GrphSetDrawMode(4, glXor);
    EXPECT_EQ(GrphGetDrawMode(4), glXor);
    EXPECT_EQ(GrphGetDrawMode(10), glOr);
    const MPoint a{0, 0}, b{0, 9};
    GrphDrawLine(4, &a, &b);
    // The window starts at column 20, so column 5 becomes 25 in the caller's point. The later read
    // needs the new point q for that reason.
    MPoint p{0, 5};
    EXPECT_EQ(GrphGetPixel(4, &p), 255);
    EXPECT_EQ(p.h, 25) << "converted in place";
    // The port is in exclusive-or mode, so drawing the line again removes it.
    GrphDrawLine(4, &a, &b);
    MPoint q{0, 5};
    EXPECT_EQ(GrphGetPixel(4, &q), 0);

    GrphActivePort(4);
    EXPECT_EQ(GrphActivePort(), 4);
    GrphActivePort(11);
    EXPECT_EQ(GrphActivePort(), 4);

    MPoint dot{2, 2};
    GrphPutPixel(5, &dot);
    // Eight columns of one row fit one byte. Column 2 is 0x80 >> 2 = 0x20, and after the move by
    // one column it is 0x80 >> 3 = 0x10.
    const MRect byte{2, 0, 2, 7};
    unsigned char bits = 0;
    GrphGetImage(5, &byte, &bits);
    EXPECT_EQ(bits, 0x20);
    const MRect block{0, 0, 4, 4};
    GrphMoveRect(5, &block, 1, 0);
    GrphGetImage(5, &byte, &bits);
    EXPECT_EQ(bits, 0x10);
    std::vector<unsigned char> whole(1920);
    GrphGetImage(5, whole.data());
    GrphPutImage(6, whole.data());
    MPoint moved{2, 3};
    EXPECT_EQ(GrphGetPixel(6, &moved), 255);
    const unsigned char one = 0x80;
    const MRect corner{0, 0, 0, 0};
    GrphPutImage(7, &corner, &one);
    const long glyph = 1L << 31;
    const MPoint iconAt{10, 10};
    GrphDrawIcon(7, &iconAt, glyph);
    GrphFrameRect(7, &block);
    MPoint origin{0, 0};
    EXPECT_EQ(GrphGetPixel(7, &origin), 255);
}

TEST(GrphFunctionsWithoutThread, GiveStartValuesAndDrawNothing)
{
    // Stops the test if a thread object is still registered, because the calls below would then
    // reach its screens and prove nothing about running without one.
    ASSERT_EQ(TheQELThread, nullptr);
    const MRect r{0, 0, 3, 3};
    MPoint p{0, 0};
    GrphFillRect(0, &r);
    GrphPutPixel(0, &p);
    GrphBeginUpdate();
    GrphEndUpdate(true);
    GrphSetGraphicsMode(1);
    EXPECT_EQ(GrphGetPixel(0, &p), 0);
    EXPECT_EQ(GrphGetDrawMode(0), glOr);
    EXPECT_EQ(GrphImageSize(0), 1920);
    // The earlier request to show the layer was dropped, not remembered, so the start value 0 is
    // returned.
    EXPECT_EQ(GrphGetGraphicsMode(), 0);
    EXPECT_EQ(GrphGetTextMode(), 1);
    EXPECT_EQ(GrphActivePort(), 0);
}
