// The directory dialog: its tree and path views, opening to the start
// folder, picking, and the folder actions with their questions.
#include "FilerFixture.h"

#include "FilerKeys.h"
#include "console/KeyCodes.h"
#include "filer/DirectoryDialog.h"
#include "filer/DirectoryList.h"
#include "values/JStrings.h"

namespace {

using namespace FilerKeys;


// Adds folders of its own to those of the base fixture. _Feedback is one static flag shared by the
// trees, so TearDown has to set it back to true, or tests that run later would scan without their
// progress text.
class DirectoryDialogTest : public FilerTest {
protected:
    void SetUp() override
    {
        FilerTest::SetUp();
        DirectoryList::_Feedback = false;
        for (const char* f : {"Sys/Lib", "Sys/Utility", "User/Data/Old", "User/Progs"})
            folder(f);
    }
    void TearDown() override
    {
        DirectoryList::_Feedback = true;
        FilerTest::TearDown();
    }
    // A fresh tree, scanned before any key is queued (a scan takes a waiting
    // Escape as its own).
    DirectoryList& tree()
    {
        // Scan keeps a tree that is ready, so without this mark folders made since the last scan
        // would be missing from the dialog.
        FilerDirList(os.get())->MarkNotReady();
        FilerDirList(os.get())->Scan();
        return *FilerDirList(os.get());
    }
    // The view of every folder, all open.
    std::vector<std::string> view(DirectoryDialog& dialog, bool treeView)
    {
        DirectoryList& t = tree();
        // _BuildView leaves out what lies below a closed folder, so the records are opened first.
        // The flags stay in the OS's tree, where a test can close one again afterwards.
        for (int i = 0; i < t.Count(); ++i)
            t.Info(i)->open = true;
        JStrings texts;
        if (treeView)
            dialog.TreeView(texts);
        else
            texts = t.Lines();
        JStrings shown;
        dialog._BuildView(shown, texts, 0);
        std::vector<std::string> out;
        for (uint32_t i = 0; i < shown.Count(); ++i)
            out.push_back(shown.Strings(i));
        return out;
    }
    std::string row(int r) const
    {
        return thread.textInfo()->snapshot().rowText(r);
    }
    using Lines = std::vector<std::string>;
};

}  // namespace

TEST_F(DirectoryDialogTest, TheTreeViewDrawsConnectorsAndThePathViewFullPaths)
{
    std::string target = "/";
    DirectoryDialog dialog(os.get(), target, nullptr);
    // Byte 1F marks an open folder, C3 a child with a sibling below it, C0 the last child, and B3
    // carries the line on beside Old because Progs still follows its parent Data. The literal
    // before Data is split because D and a are hex digits and would be read into the escape.
    EXPECT_EQ(view(dialog, true), (Lines{"\x1F/", "\x1F/Flash", "\x1F/Sys", "\x1F \xC3Lib", "\x1F \xC0Utility",
                                         "\x1F/User", "\x1F \xC3" "Data", "\x1F \xB3 \xC0Old", "\x1F \xC0Progs"}));
    EXPECT_EQ(view(dialog, false), (Lines{"\x1F/", "\x1F/Flash", "\x1F/Sys", "\x1F/Sys/Lib", "\x1F/Sys/Utility",
                                          "\x1F/User", "\x1F/User/Data", "\x1F/User/Data/Old", "\x1F/User/Progs"}));

    // A closed folder hides its whole subtree and shows the closed mark;
    // opening it again shows the children as they were.
    DirectoryList& t = *FilerDirList(os.get());
    t.Info(5)->open = false;
    JStrings texts, shown;
    dialog.TreeView(texts);
    EXPECT_EQ(dialog._BuildView(shown, texts, 8), 0);  // /User/Progs is hidden
    ASSERT_EQ(shown.Count(), 6u);
    EXPECT_EQ(shown.Strings(5), "\x10/User");
    t.Info(5)->open = true;
    // The result is the shown position of the line asked for: 8 with nothing hidden, 0 while it
    // was hidden.
    EXPECT_EQ(dialog._BuildView(shown, texts, 8), 8);
    EXPECT_EQ(shown.Strings(7), "\x1F \xB3 \xC0Old");
}

TEST_F(DirectoryDialogTest, OpensToTheTargetAndEscapeLeavesItAlone)
{
    tree();
    std::string target = "/User/Data";
    DirectoryDialog dialog(os.get(), target, nullptr);
    keys({Esc});
    watchScreens();
    EXPECT_EQ(dialog.Execute(), 0);
    EXPECT_EQ(target, "/User/Data");
    // /User is open with the cursor on Data, every other volume closed.
    EXPECT_TRUE(wasShown({"Select a Directory", "\x10/Sys", "\x1F/User", "\x10 \xC3" "Data"}));
    EXPECT_FALSE(wasShown({"Lib"}));
    EXPECT_EQ(row(1), std::string(40, ' '));  // the screen under it is back
}

TEST_F(DirectoryDialogTest, EnterPicksTheFolderUnlessItIsTheSource)
{
    tree();
    std::string target = "/User";
    DirectoryDialog dialog(os.get(), target, "Copy to");
    dialog.Source("/User/Data");
    // The second Enter closes the refusal box and the cursor is still on Data, so one more Down
    // reaches Progs.
    keys({'O', Down, Enter, Enter, Down, Enter});  // open /User, Data refused, Progs picked
    watchScreens();
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(target, "/User/Progs");
    EXPECT_TRUE(wasShown({"Copy to"}));
    EXPECT_TRUE(wasShown({"The Destination cannot also be"}));  // the box wraps the rest
}

TEST_F(DirectoryDialogTest, AddMakesTheFolderAndSelectsIt)
{
    tree();
    std::string target = "/User/Progs";
    DirectoryDialog dialog(os.get(), target, nullptr);
    keys({'a'});
    for (char c : std::string("New"))
        keys({c});
    // The first Enter ends the name, the second picks the selected line. Had the selection not
    // moved to the new folder, target would still be /User/Progs.
    keys({Enter, Enter});
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(target, "/User/Progs/New");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fs.path() + "/User/Progs/New")).isDir());
}

TEST_F(DirectoryDialogTest, PurgeAsksTwiceForAFullFolderAndNoKeepsIt)
{
    tree();
    std::string target = "/User/Data";
    DirectoryDialog dialog(os.get(), target, nullptr);
    // Y answers the first question and N the second; Enter closes the message that follows and Esc
    // leaves the dialog, hence the result 0.
    keys({'p', 'Y', 'N', Enter, Esc});
    watchScreens();
    EXPECT_EQ(dialog.Execute(), 0);
    EXPECT_TRUE(wasShown({"Remove Directory", "Remove /User/Data ? (Y/N)"}));
    EXPECT_TRUE(wasShown({"Dir not empty. Remove anyway ? (Y/N)"}));
    EXPECT_TRUE(wasShown({"Cannot remove this path"}));
    EXPECT_TRUE(onHost("User/Data/Old"));
}

TEST_F(DirectoryDialogTest, PurgeAnywayNeverRemovesAVolumeOrTheRoot)
{
    // A volume, full or not, and the root are refused at once.
    folder("Flash");
    // A single Y has to lead to the refusal, with no second question as for /User/Data. Enter then
    // closes the message and Esc the dialog.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"/User", {'p', 'Y', Enter, Esc}},
        {"/Flash", {'p', 'Y', Enter, Esc}},
        {"/", {'p', 'Y', Enter, Esc}},
    };
    watchScreens();
    for (const auto& [start, answers] : cases) {
        SCOPED_TRACE(start);
        tree();
        std::string target = start;
        DirectoryDialog dialog(os.get(), target, nullptr);
        // The watched screens collect here; uncleared, the message of the case before would
        // satisfy wasShown.
        shown.clear();
        for (int key : answers)
            keys({key});
        EXPECT_EQ(dialog.Execute(), 0);
        EXPECT_TRUE(wasShown({"Cannot remove this path"}));
        EXPECT_TRUE(onHost("User/Data/Old"));
        EXPECT_TRUE(onHost("Sys/Lib"));
        EXPECT_TRUE(onHost("Flash"));
    }
}

TEST_F(DirectoryDialogTest, PurgeOfTheCurrentFolderMovesToTheLineAbove)
{
    folder("User/Empty");
    tree();
    file_chdir("/User/Empty");
    std::string target = "/User/Empty";
    DirectoryDialog dialog(os.get(), target, nullptr);
    keys({'P', 'y', Enter});
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_FALSE(onHost("User/Empty"));
    EXPECT_EQ(target, "/User/Data/Old");  // the tree line above it before the removal
    EXPECT_STREQ(file_getcwd(), "/User/Data/Old");
}

TEST_F(DirectoryDialogTest, NextTakesOffTheFirstComponent)
{
    // Next shortens the path it is given and returns the piece taken off: /User/Data/x yields User
    // and leaves /Data/x, whose slash lets it be passed in again. Without a leading slash the path
    // comes back whole and stays as it was.
    const struct { const char* path; const char* first; const char* rest; } cases[] = {
        {"/User/Data/x", "User", "/Data/x"},
        {"/User", "User", ""},
        {"User/Data", "User/Data", "User/Data"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(DirectoryDialog::Next(path), c.first) << c.path;
        EXPECT_EQ(path, c.rest) << c.path;
    }
}
