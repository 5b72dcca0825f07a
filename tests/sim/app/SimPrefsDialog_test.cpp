/*
 * Tests the preferences dialog that picks the folder of the simulated file system, through the
 * widgets of its form and through setFS() and fs(). The fixture fills a temporary base folder and
 * the dialog lists the standard folders it finds there. The "Standard" and "Other" buttons decide
 * whether fs() gives the listed item below the base folder or the text of the folder edit. The
 * tests cover the list, the button that setFS() settles on, and the folder chooser.
 */
#include "sim/app/SimPrefsDialog.h"
#include "ui_SimPrefsDialogForm.h"

#include "TestEnvironment.h"
#include "WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A base folder with standard folders in several letter cases, a plain file
// and a folder that match nothing.
class SimPrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkpath makes missing parents too, so the last name also creates "sub". The folder in it
        // has a standard name but must not be listed, as it is not directly below the base folder.
        for (const char* name : {"filesys_b", "FileSys_6.2.3", "FILESYS_A", "Other", "sub/FileSys_6.2.3"})
            QDir().mkpath(base + "/" + name);
        // The name starts like a standard folder's, but a plain file must stay out of the list.
        folder.write("FileSysFile", "not a folder");
    }

    QStringList listed(const SimPrefsDialog& dialog) const
    {
        QStringList names;
        for (int i = 0; i < dialog.form().fsCombo->count(); ++i)
            names << dialog.form().fsCombo->itemText(i);
        return names;
    }

    // Declared before base, which is initialised from its path.
    vell::test::TempFolder folder;
    const QString base = QString::fromStdString(folder.path());
};

TEST_F(SimPrefsDialogTest, ListsTheStandardFoldersInAnyCaseByName)
{
    SimPrefsDialog dialog(base, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "VellSim Preferences");
    // The order ignores case: '6' sorts before 'a' and 'b'. Sorting by character code would put
    // FILESYS_A first, as 'I' comes before 'i'.
    EXPECT_EQ(listed(dialog).join(' ').toStdString(), "FileSys_6.2.3 FILESYS_A filesys_b");
    EXPECT_EQ(dialog.form().stdLocLabel->text(), "(at " + base + ")");
    EXPECT_TRUE(dialog.form().stdFSBtn->isChecked());
    EXPECT_TRUE(dialog.form().qxCheckBox->isChecked());
    EXPECT_EQ(dialog.fs(), base + "/FileSys_6.2.3");
    dialog.setIsQx(false);
    EXPECT_FALSE(dialog.isQx());

    // No standard folders: "Standard" gives the base folder itself.
    SimPrefsDialog empty(base + "/missing", nullptr);
    EXPECT_EQ(empty.form().fsCombo->count(), 0);
    EXPECT_EQ(empty.fs(), base + "/missing/");
}

TEST_F(SimPrefsDialogTest, ShowingAFolderPicksStandardOrOther)
{
    struct Case {
        QString folder;
        bool standard;
        const char* item;   // the current item afterwards
    };
    const Case cases[] = {
        {base + "/FILESYS_A", true, "FILESYS_A"},
        {base + "/filesys_b/", true, "filesys_b"},
        {base + "/FILESYS_B", false, "FileSys_6.2.3"},   // listed in another case only
        {base + "/Other", false, "FileSys_6.2.3"},
        {base + "/sub/FileSys_6.2.3", false, "FileSys_6.2.3"},
        {base + "2/FileSys_6.2.3", false, "FileSys_6.2.3"},   // a neighbour of the base folder
        {"/elsewhere/FileSys_6.2.3", false, "FileSys_6.2.3"},
        {"relative/path", false, "FileSys_6.2.3"},
        {"", false, "FileSys_6.2.3"},
    };
    for (const Case& c : cases) {
        SimPrefsDialog dialog(base, nullptr);
        // A mark that shows whether setFS() touches the edit. A standard folder leaves it alone;
        // another folder has to replace it, since fs() must then return the folder given, even an
        // empty one.
        dialog.form().folderEdit->setText("typed");
        dialog.setFS(c.folder);
        const std::string name = c.folder.toStdString();
        EXPECT_EQ(dialog.form().stdFSBtn->isChecked(), c.standard) << name;
        EXPECT_EQ(dialog.form().altFSBtn->isChecked(), !c.standard) << name;
        EXPECT_EQ(dialog.form().fsCombo->currentText(), c.item) << name;
        if (c.standard) {
            EXPECT_EQ(dialog.form().folderEdit->text(), "typed") << name;
            EXPECT_EQ(dialog.fs(), base + "/" + c.item) << name;
        } else {
            EXPECT_EQ(dialog.fs(), c.folder) << name;
        }
    }
}

TEST_F(SimPrefsDialogTest, BrowsingFillsTheOtherFolderAndCancellingEmptiesIt)
{
    SimPrefsDialog dialog(base, nullptr);
    dialog.form().folderEdit->setText(base);
    // Set up before the click, because the click opens a modal chooser and returns when that has
    // closed.
    auto chosen = vell::test::whenModal<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Open Directory");
        EXPECT_EQ(chooser->directory().absolutePath(), base);
        chooser->selectFile(base + "/Other");
        // QFileDialog makes accept() protected while QDialog has it public, hence the cast.
        static_cast<QDialog*>(chooser)->accept();   // the file dialog's own accept
    });
    dialog.form().browseForFSBtn->click();
    ASSERT_TRUE(*chosen);
    EXPECT_EQ(dialog.form().folderEdit->text(), base + "/Other");
    // The radio buttons stay: "Standard" is still the choice.
    EXPECT_EQ(dialog.fs(), base + "/FileSys_6.2.3");

    // With "Other" checked, fs() reads the edit, so the emptied text shows in its result too.
    dialog.form().altFSBtn->setChecked(true);
    auto cancelled = vell::test::whenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    dialog.form().browseForFSBtn->click();
    ASSERT_TRUE(*cancelled);
    EXPECT_EQ(dialog.form().folderEdit->text(), "");
    EXPECT_EQ(dialog.fs(), "");
}

}  // namespace
