/*
 * Checks the window that shows the graphics ports and the widget that draws one port's image. A
 * port image enters through updateGraph, is turned into a coloured picture at that moment and is
 * held by the port's display, where the tests read it back; the painting test grabs a lone
 * display's pixels instead. The window takes its geometry from the settings when it is built, so
 * the store is emptied before each test.
 */
#include "sim/app/GraphMonitor.h"

#include "lcd/image/GraphImageVell.h"

#include <QGridLayout>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// What set and clear pixels become in a window whose colours were not changed.
const QColor blue(0, 0, 255);
const QColor grey(224, 224, 224);

class GraphMonitorTest : public ::testing::Test {
protected:
    // QSettings objects with the same names share one store, so clearing through this temporary
    // also empties the settings member.
    void SetUp() override { QSettings("Nuvaro", "simVell").clear(); }

    // A port image with its top-left and bottom-right pixels set.
    static GraphImageVell corners()
    {
        GraphImageVell image;
        image.setOn(0, 0, true);
        image.setOn(239, 63, true);
        return image;
    }

    // The windows get a pointer to this object; as a fixture member it outlives the windows local
    // to a test body.
    QSettings settings{QStringLiteral("Nuvaro"), QStringLiteral("simVell")};
};

TEST_F(GraphMonitorTest, TenPortsTwoToARowInAHiddenWindowOfTheDefaultSize)
{
    GraphMonitor window(10, &settings);
    EXPECT_EQ(window.windowTitle(), "QEL's Graphics Screens");
    EXPECT_TRUE(window.windowFlags() & Qt::Window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(635, 371));
    ASSERT_EQ(window.portCount(), 10);
    auto* grid = qobject_cast<QGridLayout*>(window.layout());
    ASSERT_NE(grid, nullptr);
    // Row is port / 2 and column port % 2: port 7 goes to row 3, column 1.
    const struct {
        int port, row, column;
    } places[] = {{0, 0, 0}, {1, 0, 1}, {6, 3, 0}, {7, 3, 1}, {8, 4, 0}, {9, 4, 1}};
    for (const auto& place : places) {
        // Starting at -1 keeps a display that is not in the grid from passing as row 0, column 0.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(window.display(place.port)), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, place.row) << place.port;
        EXPECT_EQ(column, place.column) << place.port;
    }
    EXPECT_EQ(window.display(10), nullptr);
}

TEST_F(GraphMonitorTest, ImagesAreColouredOnArrivalAndPortsOutsideTheWindowAreIgnored)
{
    GraphMonitor window(10, &settings);
    // One below the first port and one past the last.
    window.updateGraph(-1, corners());
    window.updateGraph(10, corners());
    for (int port = 0; port < 10; ++port)
        EXPECT_TRUE(window.display(port)->currentImage().isNull()) << port;

    // An image that arrives while the window is hidden is there when it opens.
    window.updateGraph(3, corners());
    const QImage& shown = window.display(3)->currentImage();
    ASSERT_EQ(shown.size(), QSize(240, 64));
    EXPECT_EQ(shown.pixelColor(0, 0), blue);
    EXPECT_EQ(shown.pixelColor(1, 0), grey);
    EXPECT_EQ(shown.pixelColor(239, 63), blue);

    // New colours apply to the images that come after them.
    window.setColors(Qt::black, Qt::white);
    // The held picture is already coloured, so port 3 stays blue until its next update.
    EXPECT_EQ(window.display(3)->currentImage().pixelColor(0, 0), blue);
    window.updateGraph(4, corners());
    EXPECT_EQ(window.display(4)->currentImage().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(window.display(4)->currentImage().pixelColor(1, 0), QColor(Qt::white));
}

TEST_F(GraphMonitorTest, ADisplayStretchesItsImageInsideAOnePixelFrame)
{
    GraphDisplayWidget display;
    display.resize(300, 70);
    const QImage empty = display.grab().toImage();
    EXPECT_EQ(empty.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(empty.pixelColor(299, 69), QColor(Qt::black));
    // Taken from the widget itself, to be compared with column 298 and row 68 below.
    const QColor background = empty.pixelColor(150, 35);
    EXPECT_NE(background, QColor(Qt::black));

    display.newImage(corners().toColor(blue.rgb(), grey.rgb()));
    const QImage painted = display.grab().toImage();
    ASSERT_EQ(painted.size(), QSize(300, 70));
    // The frame along every edge.
    for (const QPoint at : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 69), QPoint(299, 69), QPoint(150, 0),
                            QPoint(0, 35), QPoint(299, 35), QPoint(150, 69)})
        EXPECT_EQ(painted.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    // 240 x 64 stretched to 297 x 67 from (1, 1): the corner pixels land on
    // the target's corners, and the clear pixels between them are grey.
    EXPECT_EQ(painted.pixelColor(1, 1), blue);
    EXPECT_EQ(painted.pixelColor(297, 67), blue);
    // Nearest pixel, no blending: x 296 maps to 295 * 240 / 297 = 238 and y 66 to 65 * 64 / 67 =
    // 62, one short of the set pixel (239, 63).
    EXPECT_EQ(painted.pixelColor(296, 66), grey);
    EXPECT_EQ(painted.pixelColor(150, 35), grey);
    EXPECT_EQ(painted.pixelColor(297, 1), grey);
    // Column 298 and row 68 stay background.
    EXPECT_EQ(painted.pixelColor(298, 35), background);
    EXPECT_EQ(painted.pixelColor(150, 68), background);
    EXPECT_EQ(painted.pixelColor(298, 68), background);
}

TEST_F(GraphMonitorTest, TheGeometryIsStoredOnlyWhileTheWindowIsShown)
{
    {
        GraphMonitor window(10, &settings);
        window.saveLocation();
        EXPECT_FALSE(settings.contains("simgraph/geometry"));
        window.show();
        window.resize(500, 300);
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(settings.contains("simgraph/geometry"));
        // Hidden, it leaves the stored value as it was.
        window.resize(400, 200);
        window.saveLocation();
    }
    // Coming up at 500 x 300, not 400 x 200, shows that the save made while hidden wrote nothing.
    GraphMonitor again(10, &settings);
    EXPECT_EQ(again.size(), QSize(500, 300));

    settings.setValue("simgraph/geometry", QByteArray("not a geometry"));
    GraphMonitor unreadable(10, &settings);
    EXPECT_EQ(unreadable.size(), QSize(635, 371));
}

}  // namespace
