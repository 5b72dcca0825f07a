// The directory tree: its scan, its records, when it is scanned again, its
// text, and the folder maker along a path.
#include "FilerFixture.h"

#include "compiler/LoaderServices.h"
#include "console/AlphaManager.h"
#include "filer/DirectoryList.h"
#include "filer/FolderPaths.h"
#include "io/BufferPath.h"

namespace {

class DirectoryListTest : public FilerTest {
protected:
    void SetUp() override
    {
        FilerTest::SetUp();
        DirectoryList::_Feedback = false;
    }
    void TearDown() override
    {
        DirectoryList::_Feedback = true;
        FilerTest::TearDown();
    }
    // Scan reads the folders only when the tree is not ready, so a second call can return the kept
    // lines.
    static std::vector<std::string> Lines(DirectoryList& tree)
    {
        tree.Scan();
        std::vector<std::string> lines;
        for (int i = 0; i < tree.Count(); ++i)
            lines.push_back(tree.Entry(i));
        return lines;
    }
    // No Scan is needed here: WriteToPath itself scans a tree that is not ready.
    static std::string Text(DirectoryList& tree, bool quoted)
    {
        BufferPath out(0u);
        tree.WriteToPath(&out, quoted);
        return out.MakeString();
    }
    using Paths = std::vector<std::string>;
};

}  // namespace

TEST_F(DirectoryListTest, ScansEveryFolderDepthFirst)
{
    // Of the folders made here the scan passes over .svn alone; .cache shows that a leading dot is
    // not the reason.
    folder("User/Data/Old");
    folder("User/.cache");
    folder("User/.svn");
    folder("User/_Trash");
    folder("Sys/Lib");
    fs.write("User/Data/f.txt", "not a folder");
    file_chdir("/User/Data");

    DirectoryList tree(*os);
    EXPECT_FALSE(tree.Ready());
    EXPECT_EQ(tree.Count(), 0);
    // Names compare in upper case: "_" sorts after the letters.
    EXPECT_EQ(Lines(tree), (Paths{"/", "/Flash", "/Sys", "/Sys/Lib", "/User", "/User/.cache", "/User/Data",
                                  "/User/Data/Old", "/User/_Trash"}));
    EXPECT_STREQ(file_getcwd(), "/User/Data");
    EXPECT_EQ(tree.Entry(-1), "");
    EXPECT_EQ(tree.Entry(9), "");
    EXPECT_EQ(tree.Info(9), nullptr);

    // parent, childCount, descendants, open
    const struct { int line; int parent; int children; int descendants; bool open; } records[] = {
        {0, -1, 4, 8, true},  // the root's listing counts ".." too
        {1, 0, 0, 0, false}, {2, 0, 1, 1, false}, {4, 0, 3, 4, false}, {6, 4, 1, 1, false}, {7, 6, 0, 0, false},
        {8, 4, 0, 0, false},
    };
    for (const auto& r : records) {
        const DirAuxInfo* info = tree.Info(r.line);
        ASSERT_NE(info, nullptr) << r.line;
        EXPECT_EQ(info->parent, r.parent) << r.line;
        EXPECT_EQ(info->childCount, r.children) << r.line;
        EXPECT_EQ(info->descendants, r.descendants) << r.line;
        EXPECT_EQ(info->open, r.open) << r.line;
    }
    // Each text carries its record as the attached object, the same pointer that Info returns and
    // not a copy.
    EXPECT_EQ(tree.Lines().GetJObject(8), tree.Info(8));
}

TEST_F(DirectoryListTest, TheTreeIsKeptUntilMarkedStale)
{
    DirectoryList tree(*os);
    EXPECT_EQ(Text(tree, true), "\"/\"\n\"/Flash\"\n\"/Sys\"\n\"/User\"\n");
    folder("User/New");
    EXPECT_EQ(Lines(tree).size(), 4u);  // not scanned again
    tree.MarkNotReady();
    EXPECT_EQ(Text(tree, false), "/\n/Flash\n/Sys\n/User\n/User/New\n");
}

TEST_F(DirectoryListTest, ARootWithoutFoldersIsOneLine)
{
    QDir(QString::fromStdString(fs.path())).removeRecursively();
    folder("");
    DirectoryList tree(*os);
    EXPECT_EQ(Text(tree, true), "\"/\"\n");
}

TEST_F(DirectoryListTest, FoldersReachedTwiceThroughLinksAreLeftOut)
{
    folder("User/Data");
    // up and root lead back to folders above them, so following them would never end. alias and
    // zlink come later in the scan than the folders they lead to, which are then already listed
    // under their own paths.
    link("User/Data/up", "User");
    link("User/Data/root", "");
    link("User/alias", "Sys");
    link("User/zlink", "User/Data");
    DirectoryList tree(*os);
    EXPECT_EQ(Lines(tree), (Paths{"/", "/Flash", "/Sys", "/User", "/User/Data"}));
}

TEST_F(DirectoryListTest, EscapeLeavesOutTheFolderBeingReached)
{
    folder("User/Data");
    keys({27});
    DirectoryList tree(*os);
    // The one Escape is spent on /Flash, the first folder below the root; only that folder is
    // dropped and the scan goes on.
    EXPECT_EQ(Lines(tree), (Paths{"/", "/Sys", "/User", "/User/Data"}));
    EXPECT_EQ(get_key(), -1);
}

TEST_F(DirectoryListTest, ProgressShowsOnlyWhileTheFlagIsOn)
{
    folder("User/Data");
    DirectoryList::_Feedback = true;
    DirectoryList tree(*os);
    tree.Scan();
    EXPECT_NE(screenText().find("Scanning file system ...."), std::string::npos);

    BufferPath out(0u);
    // This turns the shared flag off and leaves it off, so the other tree's next scan is quiet
    // too.
    send_filers_dir_list(os.get(), &out, false);  // the OS's tree, scanned quietly
    EXPECT_FALSE(DirectoryList::_Feedback);
    os->GetAlphaMgr().Clear();
    // Without the mark Scan would keep the tree, and the missing progress text would prove
    // nothing.
    tree.MarkNotReady();
    tree.Scan();
    EXPECT_EQ(screenText().find("Scanning"), std::string::npos);
    EXPECT_EQ(out.MakeString(), "\"/\"\n\"/Flash\"\n\"/Sys\"\n\"/User\"\n\"/User/Data\"\n");
}

TEST_F(DirectoryListTest, ProgressShowsOnTheDisplayOfTheTreesOS)
{
    // No OS is the global one: the scan still shows on its own OS's display.
    DirectoryList::_Feedback = true;
    DirectoryList tree(*os);
    tree.Scan();
    EXPECT_NE(screenText().find("Scanning file system ..."), std::string::npos);
}

TEST_F(DirectoryListTest, AnOSKeepsOneTreeThatChangesMarkStale)
{
    DirectoryList* tree = FilerDirList(os.get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(FilerDirList(os.get()), tree);
    // Scanned first, so that the tree is ready and only the invalidation can make it stale.
    tree->Scan();
    InvalidateFilerDirList(os.get());
    EXPECT_FALSE(tree->Ready());

    // The OS's start-up seam (a flash card mounted or unmounted) too.
    tree->Scan();
    os->InstallServices();
    ASSERT_TRUE(os->Startup().directoryChanged);
    os->Startup().directoryChanged();
    EXPECT_FALSE(tree->Ready());
}

TEST_F(DirectoryListTest, NoFlashCardIsEverMounted)
{
    EXPECT_FALSE(DirectoryList::IsFlash("/Flash"));
    watchScreens();
    // The answer has to wait in the queue before the question is asked; even a yes returns false.
    keys({'y'});
    EXPECT_FALSE(DirectoryList::AskUnmountFlash());
    EXPECT_TRUE(wasShown({"Do you wish to eject the flash", "memory card (/Flash) ?", "(Y/N)"}));
}

TEST_F(DirectoryListTest, FoldersAreMadeAlongAPathFromTheRoot)
{
    fs.write("User/a.txt", "a");
    // A working folder other than the root shows where relative paths start: User/Data below is
    // made in /User, not in /Sys/User.
    file_chdir("/Sys");
    DirectoryList* tree = FilerDirList(os.get());
    tree->Scan();
    EXPECT_TRUE(makeTheseDirs(os.get(), ""));
    EXPECT_TRUE(makeTheseDirs(os.get(), "/User"));
    // Only a folder really made marks the tree stale; an empty path or an existing folder succeeds
    // without that.
    EXPECT_TRUE(tree->Ready());  // nothing was made
    EXPECT_FALSE(makeTheseDirs(os.get(), "/User/a.txt/b"));
    EXPECT_FALSE(onHost("User/a.txt/b"));
    // A backslash separates like a slash, and doubled or trailing separators add no component.
    EXPECT_TRUE(makeTheseDirs(os.get(), "User/Data\\Deep//End/"));
    EXPECT_TRUE(onHost("User/Data/Deep/End"));
    EXPECT_FALSE(onHost("Sys/User"));
    EXPECT_FALSE(tree->Ready());
    // Going up from the root stays at the root, so this path ends as /Up.
    EXPECT_TRUE(makeTheseDirs(os.get(), "/User/../../Up"));
    EXPECT_TRUE(onHost("Up"));

    // Folders made before a failure stay.
    EXPECT_FALSE(makeTheseDirs(os.get(), "/User/Part/../a.txt/x"));
    // Part is made, the two dots lead back to /User, and the plain file a.txt stops the rest.
    EXPECT_TRUE(onHost("User/Part"));
}

TEST_F(DirectoryListTest, TheFirstPathDelimiter)
{
    const char* text = "ab\\c/d";
    // The result points into the text itself: the backslash at index 2 comes before the slash at
    // 4. A text without a delimiter and a null text both give null.
    EXPECT_EQ(find_path_delim(text), text + 2);
    EXPECT_EQ(find_path_delim("abc"), nullptr);
    EXPECT_EQ(find_path_delim(nullptr), nullptr);
}
