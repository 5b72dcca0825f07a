// The main window's preferences, missing-folder question and LCD capture
// dialog. The binary's private home (MainWindow_test.cpp) holds the settings
// and the documents folder.
#include "sim/app/MainWindow.h"
#include "sim/app/SettingsKeys.h"
#include "sim/app/SimPrefsDialog.h"
#include "ui_SimPrefsDialogForm.h"

#include "device/link/CommWorld.h"
#include "device/link/NetFunctions.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "lcd/CaptureControl.h"
#include "ui_CaptureControlForm.h"
#include "lcd/LCDVell.h"

#include "TestEnvironment.h"
#include "WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using vell::test::whenModal;

namespace {

// Runs the event loop until the condition holds, or returns false once ms milliseconds have
// passed. Queued calls from the instrument's thread are delivered only while events are processed,
// so a plain sleep would not do. The condition is tested first, so one that already holds returns
// without handling an event.
bool waitUntil(const std::function<bool()>& condition, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Each test starts with empty settings and two empty file-system folders, and opens the
// preferences through the window's own menu. Dialogs are modal: their answer is set up first, then
// the action is triggered, and the returned flag tells whether the dialog came.
class MainWindowCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Nuvaro", "simVell").clear();
        QDir(simulatorFolder()).removeRecursively();
        // With its folder present, the window powers on without the missing-folder question, which
        // would block a test that has no answer ready.
        for (const char* name : {"FileSys_6.2.3", "FileSys_6.2.1"})
            QDir().mkpath(simulatorFolder() + "/" + name);
    }

    static QString simulatorFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VellSim";
    }
    // QSettings cannot be copied; returning the temporary works because C++17 builds it directly
    // in the caller. A new object for each look also sees what the window has stored meanwhile.
    static QSettings stored() { return QSettings("Nuvaro", "simVell"); }

    // Found by position, so it relies on Preferences staying the first entry of the first menu.
    static QAction* preferences(MainWindow& window)
    {
        return window.menuBar()->actions().value(0)->menu()->actions().value(0);
    }

    // An instrument that notes the network state its edition gives and idles.
    static void quietSession(MainWindow& window, std::atomic<int>& netState)
    {
        window.languageThread()->setSession([&netState] {
            netState = net_state();
            for (;;)
                HookOS(1000);
        });
    }

    // The power action is a toggle, so call this only while the power is on; otherwise it would
    // start a run. A failed assertion leaves just this helper, not the test that called it.
    static void powerOff(MainWindow& window)
    {
        window.powerAction()->trigger();
        ASSERT_TRUE(window.languageThread()->wait(5000));
    }

    // Answers the next preferences dialog: "Other" with the given folder, or
    // the named standard folder, the edition, and OK.
    static std::shared_ptr<bool> choose(const QString& other, const QString& standard, bool qx)
    {
        // Captures by value, since the lambda runs after choose has returned and its arguments are
        // gone.
        return whenModal<SimPrefsDialog>([=](SimPrefsDialog* dialog) {
            if (other.isEmpty()) {
                dialog->form().stdFSBtn->setChecked(true);
                dialog->form().fsCombo->setCurrentText(standard);
            } else {
                dialog->form().altFSBtn->setChecked(true);
                dialog->form().folderEdit->setText(other);
            }
            dialog->setIsQx(qx);
            dialog->form().buttonBox->button(QDialogButtonBox::Ok)->click();
        });
    }
};

TEST_F(MainWindowCommandsTest, PreferencesTakeEffectAtTheNextPowerOn)
{
    vell::test::TempFolder other;
    const QString otherPath = QString::fromStdString(other.path());
    MainWindow window;
    // 99 is neither of the values awaited below, -1 for the standard edition and 0 for Qx, so a
    // match proves that the session ran.
    std::atomic<int> netState{99};
    quietSession(window, netState);

    // The dialog shows the current choice; OK stores the new one.
    QString shown;
    // This lambda can use references to locals, because the dialog opens and closes within the
    // trigger call below.
    auto answered = whenModal<SimPrefsDialog>([&](SimPrefsDialog* dialog) {
        shown = dialog->fs() + (dialog->isQx() ? " Qx" : "");
        dialog->form().altFSBtn->setChecked(true);
        dialog->form().folderEdit->setText(otherPath);
        dialog->setIsQx(false);
        dialog->form().buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    preferences(window)->trigger();
    ASSERT_TRUE(*answered);
    // Nothing was stored before, so this is the choice of a first start: file system 6.2.3 and the
    // Qx edition.
    EXPECT_EQ(shown, simulatorFolder() + "/FileSys_6.2.3 Qx");
    EXPECT_EQ(window.fileSystemFolder(), otherPath);
    EXPECT_FALSE(window.simulatesQx());
    EXPECT_EQ(stored().value(settings_sim_filesys).toString(), otherPath);
    EXPECT_FALSE(stored().value(settings_sim_isQx).toBool());

    // The standard edition has no network.
    window.powerAction()->trigger();
    EXPECT_EQ(window.statusText(), "File System at " + otherPath);
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), otherPath);
    ASSERT_TRUE(waitUntil([&] { return netState == -1; }));

    // Chosen while running: stored, but the running instrument keeps its own.
    auto again = choose(QString(), "FileSys_6.2.1", true);
    preferences(window)->trigger();
    ASSERT_TRUE(*again);
    EXPECT_EQ(stored().value(settings_sim_filesys).toString(), simulatorFolder() + "/FileSys_6.2.1");
    EXPECT_TRUE(stored().value(settings_sim_isQx).toBool());
    // The language side still answers with the folder and edition of the power-on, though the
    // settings already hold the new ones.
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), otherPath);
    EXPECT_FALSE(TheLanguageSide->_isAnQx());

    powerOff(window);
    // Clears the -1 of the first run, so that the value awaited next comes from the second.
    netState = 99;
    window.powerAction()->trigger();
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), simulatorFolder() + "/FileSys_6.2.1");
    ASSERT_TRUE(waitUntil([&] { return netState == 0; }));
    powerOff(window);

    // Cancel changes nothing, whatever was edited.
    auto cancelled = whenModal<SimPrefsDialog>([&](SimPrefsDialog* dialog) {
        dialog->form().altFSBtn->setChecked(true);
        dialog->form().folderEdit->setText("/nowhere");
        dialog->setIsQx(false);
        dialog->form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    preferences(window)->trigger();
    ASSERT_TRUE(*cancelled);
    EXPECT_EQ(window.fileSystemFolder(), simulatorFolder() + "/FileSys_6.2.1");
    EXPECT_TRUE(window.simulatesQx());
    EXPECT_EQ(stored().value(settings_sim_filesys).toString(), simulatorFolder() + "/FileSys_6.2.1");

    // The next start of the simulator uses the stored choice.
    MainWindow next;
    EXPECT_EQ(next.fileSystemFolder(), simulatorFolder() + "/FileSys_6.2.1");
    EXPECT_TRUE(next.simulatesQx());
}

// The network and exchange choices: shown as stored (the defaults at first),
// stored by OK, applied at the next power-on; Cancel keeps them.
TEST_F(MainWindowCommandsTest, ExchangePreferencesAreShownStoredAndAppliedAtPowerOn)
{
    MainWindow window;
    std::atomic<int> netState{99};
    quietSession(window, netState);
    // Flattens the four choices so that one comparison covers them. The order in each expected
    // vector is other hosts, refused autostart uploads, received programs, outgoing connections.
    const auto shownAs = [](const SimPrefsDialog::Exchange& e) {
        return std::vector<bool>{e.allowOtherHosts, e.refuseAutostartUploads, e.runReceivedPrograms, e.allowOutgoing};
    };

    std::vector<bool> shown;
    auto answered = whenModal<SimPrefsDialog>([&](SimPrefsDialog* dialog) {
        shown = shownAs(dialog->exchange());
        // Each box is set to the opposite of its default (false, false, true, false), so a choice
        // that OK failed to store would show up.
        dialog->form().otherHostsCheckBox->setChecked(true);
        dialog->form().refuseAutostartCheckBox->setChecked(true);
        dialog->form().runReceivedCheckBox->setChecked(false);
        dialog->form().outgoingCheckBox->setChecked(true);
        dialog->form().buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    preferences(window)->trigger();
    ASSERT_TRUE(*answered);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(stored().value(settings_exchange_allowOtherHosts).toBool());
    EXPECT_TRUE(stored().value(settings_exchange_refuseAutostartUploads).toBool());
    EXPECT_FALSE(stored().value(settings_exchange_runReceivedPrograms).toBool());
    EXPECT_TRUE(stored().value(settings_exchange_allowOutgoing).toBool());

    window.powerAction()->trigger();
    // Checked without waiting, as the choices have to be in place by the time the power action
    // returns.
    EXPECT_TRUE(window.languageThread()->netherWorld()->allowOtherHosts());
    EXPECT_TRUE(window.languageThread()->netherWorld()->refusesAutostartUploads());
    EXPECT_FALSE(window.languageThread()->commWorld()->runsReceivedPrograms());
    EXPECT_TRUE(window.languageThread()->netherWorld()->outgoingConnections());
    powerOff(window);

    auto cancelled = whenModal<SimPrefsDialog>([&](SimPrefsDialog* dialog) {
        shown = shownAs(dialog->exchange());
        // Replaces all the choices in the form, so that the checks below can tell Cancel from OK.
        dialog->setExchange(SimPrefsDialog::Exchange{});
        dialog->form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    preferences(window)->trigger();
    ASSERT_TRUE(*cancelled);
    // The second opening shows what the first one's OK stored, in the order given by shownAs.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true}));
    EXPECT_TRUE(stored().value(settings_exchange_allowOutgoing).toBool());
    EXPECT_FALSE(stored().value(settings_exchange_runReceivedPrograms).toBool());
}

TEST_F(MainWindowCommandsTest, MissingFolderAsksAndYesOpensThePreferences)
{
    vell::test::TempFolder other;
    const QString otherPath = QString::fromStdString(other.path());
    MainWindow window;
    std::atomic<int> netState{99};
    quietSession(window, netState);
    // Removed after the window was built, so that the folder is found to be gone at power-on.
    QDir(window.fileSystemFolder()).removeRecursively();

    QString question;
    // Two dialogs follow each other inside the single trigger call below: first the question,
    // then, after Yes, the preferences. Both answers therefore have to be waiting before it, each
    // looking for its own dialog class.
    auto yes = whenModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text() + "|" + box->informativeText();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::Ignore);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->button(QMessageBox::Yes)->click();
    });
    auto chosen = choose(otherPath, QString(), true);
    window.powerAction()->trigger();
    ASSERT_TRUE(*yes);
    ASSERT_TRUE(*chosen);
    EXPECT_EQ(question, "QEL File System Folder not found.|Do you want to specify the location?");
    // The power-on goes through with the folder just chosen; no second press is needed.
    EXPECT_TRUE(window.isPowered());
    EXPECT_EQ(window.statusText(), "File System at " + otherPath);
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), otherPath);
    powerOff(window);

    // Ignore starts the instrument with the missing folder, and no dialog.
    QDir(otherPath).removeRecursively();
    auto ignore = whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ignore)->click(); });
    // Expected to stay unanswered: after Ignore the preferences must not open.
    auto prefsShown = whenModal<SimPrefsDialog>([](SimPrefsDialog* dialog) { dialog->reject(); }, 1000);
    window.powerAction()->trigger();
    ASSERT_TRUE(*ignore);
    EXPECT_TRUE(window.isPowered());
    EXPECT_EQ(TheLanguageSide->_qelFileSystemBase(), otherPath);
    // The condition never holds, so this only keeps the event loop running for 1200 ms, longer
    // than the 1000 given to the preferences answer above. Its false result is not an error.
    waitUntil([] { return false; }, 1200);
    EXPECT_FALSE(*prefsShown);
    powerOff(window);
}

TEST_F(MainWindowCommandsTest, CaptureDialogIsMadeOnceAndSavedAtClose)
{
    vell::test::TempFolder target;
    const QString folder = QString::fromStdString(target.path()) + "/";
    MainWindow window;
    LCDVell* lcd = window.display();
    EXPECT_EQ(window.captureWindow(), nullptr);
    // Emitted on the display's behalf; in Qt a signal is a public method, so a test can do this.
    emit lcd->showScreenCapture();
    CaptureControl* dialog = window.captureWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parent(), &window);
    dialog->close();
    emit lcd->showScreenCapture();
    // Closing only hid the dialog: the same object comes back, with whatever the user had set in
    // it.
    EXPECT_EQ(window.captureWindow(), dialog);
    EXPECT_TRUE(dialog->isVisible());

    // One request, one capture.
    ASSERT_TRUE(waitUntil([&] { return !lcd->textPicture().isNull(); }));
    // The capture button saves into the folder named by this label.
    dialog->form().dirLabel->setText(folder);
    dialog->form().captureButton->click();
    // The dialog has been asked for twice by now. Had the second request connected it to the
    // display again, one click would capture twice and leave a second file here, or count two
    // failures below.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).join(' ').toStdString(), "VellScreen_0.pdf");
    int failures = 0;
    QObject::connect(lcd, &LCDVell::captureFailed, lcd, [&] { ++failures; });
    // A folder that does not exist makes the capture fail.
    dialog->form().dirLabel->setText(folder + "gone/");
    int boxes = 0;
    // The error box blocks inside the click below, so its answer is set up first. Counting in the
    // lambda shows that the box was answered once.
    auto answered = whenModal<QMessageBox>([&](QMessageBox* box) {
        ++boxes;
        box->button(QMessageBox::Ok)->click();
    });
    dialog->form().captureButton->click();
    EXPECT_TRUE(*answered);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(boxes, 1);

    // Closing the main window stores the dialog's settings.
    EXPECT_TRUE(window.close());
    QSettings settings = stored();
    EXPECT_TRUE(settings.contains(settings_capcon_geometry));
    // The dialog still exists after the close, because the window is a local variable, and so its
    // parameters can be compared with the stored ones.
    EXPECT_EQ(settings.value(settings_capcon_params).toByteArray(), dialog->getParams());
}

}  // namespace
