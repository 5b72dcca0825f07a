/*
 * Tests two menu commands of the main window and the storing of window geometry in the settings.
 * The settings are prepared first, then the main window is made and its tool windows are shown
 * through their actions. Closing the main window writes the geometry that a new GraphMonitor then
 * reads back.
 */
#include "sim/app/CommWidget.h"
#include "sim/app/GraphMonitor.h"
#include "sim/app/MainWindow.h"

#include <QAction>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The text must match in full, so a mnemonic's "&" in an action's text would count. The result is
// null when nothing matches, hence the ASSERT_NE on it below.
QAction* action(MainWindow& window, const QString& text)
{
    for (QAction* candidate : window.findChildren<QAction*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// The Windows menu's Graphs and RS-232 commands show their windows, which
// the main window made hidden; quitting stores the geometry of the ones that
// are open and leaves the others' stored values alone.
TEST(ToolWindowCommands, GraphsAndRs232ShowTheirWindowsAndQuittingSavesTheOpenOnes)
{
    QSettings("Nuvaro", "simVell").clear();
    QSettings("Nuvaro", "simVell").setValue("help/newsSource", QString());
    QSettings("Nuvaro", "simVell").setValue("simcomm/geometry", QByteArray("kept"));
    MainWindow window;
    GraphMonitor* graphs = window.graphicsWindow();
    CommWidget* serial = window.serialWindow();
    ASSERT_NE(graphs, nullptr);
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(graphs->parent(), &window);
    EXPECT_EQ(serial->parent(), &window);
    EXPECT_EQ(graphs->portCount(), 10);
    EXPECT_FALSE(graphs->isVisible());
    EXPECT_FALSE(serial->isVisible());

    QAction* showGraphs = action(window, "Graphs");
    QAction* showSerial = action(window, "RS-232");
    ASSERT_NE(showGraphs, nullptr);
    ASSERT_NE(showSerial, nullptr);
    EXPECT_TRUE(showGraphs->isEnabled());
    EXPECT_TRUE(showSerial->isEnabled());
    EXPECT_EQ(showGraphs->statusTip(), "Show Graphs window");
    EXPECT_EQ(showSerial->statusTip(), "Show RS-232 window");
    showSerial->trigger();
    EXPECT_TRUE(serial->isVisible());
    serial->close();
    EXPECT_FALSE(serial->isVisible());
    // Written again so that nothing stored while the serial window was shown and closed can decide
    // the last check: the marker has to survive the closing of the main window.
    QSettings("Nuvaro", "simVell").setValue("simcomm/geometry", QByteArray("kept"));

    showGraphs->trigger();
    EXPECT_TRUE(graphs->isVisible());
    graphs->resize(640, 380);
    window.close();
    QSettings stored("Nuvaro", "simVell");
    EXPECT_TRUE(stored.contains("simgraph/geometry"));
    EXPECT_EQ(stored.value("simcomm/geometry").toByteArray(), QByteArray("kept"));
    // Takes its geometry from the stored settings, so the 640 by 380 set before the close has to
    // come back.
    GraphMonitor reopened(10, &stored);
    EXPECT_EQ(reopened.size(), QSize(640, 380));
}

}  // namespace
