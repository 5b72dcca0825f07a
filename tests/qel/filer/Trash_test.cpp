// The trash: where each path's trash folder is, moving files into it,
// emptying it, and the questions the user answers first.
#include "FilerFixture.h"

#include "filer/DirectoryList.h"
#include "filer/Trash.h"
#include "filer/TrashTool.h"

namespace {

constexpr int SoftKey5 = (95 + 5) << 8;

class TrashTest : public FilerTest {
protected:
    void SetUp() override
    {
        FilerTest::SetUp();
        folder("User/Data");
        fs.write("x.txt", "root file");
        fs.write("User/Data/x.txt", "first");
    }
    // Scans the tree, so that a later change can be seen to mark it stale.
    DirectoryList& freshTree()
    {
        DirectoryList::_Feedback = false;
        FilerDirList(os.get())->Scan();
        return *FilerDirList(os.get());
    }
};

}  // namespace

TEST_F(TrashTest, EachVolumeHasItsTrashAndTheRootFilesTheirs)
{
    file_chdir("/User/Data");
    const struct { const char* where; const char* trash; } cases[] = {
        {"/User/Data/x.txt", "/User/_Trash"},
        {"/User", "/User/_Trash"},
        {"/User/_Trash", "/User/_Trash"},
        {"/User/_Trash/x.txt", "/User/_Trash"},
        {"x.txt", "/User/_Trash"},
        {"../../Sys/Lib/y", "/Sys/_Trash"},
        {"/User/../../x.txt", "/_Trash"},
        {"/Sys/../User/", "/User/_Trash"},
        {"/NoVolume", "/NoVolume/_Trash"},
        {"/Flash/a", "/Flash/_Trash"},
        {"/", "/_Trash"},
        {"/x.txt", "/_Trash"},
        {"/_Trash", "/_Trash"},
        {"/_Trash/x.txt", "/_Trash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QelTrashSpecifier(c.where), c.trash) << c.where;
}

TEST_F(TrashTest, MovingAFileMakesTheTrashAndAvoidsOneClash)
{
    DirectoryList& tree = freshTree();
    EXPECT_EQ(MoveToTrash(os.get(), "/User/Data/x.txt"), 0);
    EXPECT_EQ(fs.read("User/_Trash/x.txt"), "first");
    EXPECT_FALSE(onHost("User/Data/x.txt"));
    EXPECT_FALSE(tree.Ready());  // the new trash folder is a new folder

    fs.write("User/Data/x.txt", "second");
    tree.Scan();
    EXPECT_EQ(MoveToTrash(os.get(), "/User/Data/x.txt"), 0);
    EXPECT_EQ(fs.read("User/_Trash/x.txt copy"), "second");
    EXPECT_TRUE(tree.Ready());  // the trash was there already

    fs.write("User/Data/x.txt", "third");
    EXPECT_EQ(MoveToTrash(os.get(), "/User/Data/x.txt"), 2);
    EXPECT_EQ(fs.read("User/Data/x.txt"), "third");
    EXPECT_EQ(fs.read("User/_Trash/x.txt"), "first");
    EXPECT_EQ(fs.read("User/_Trash/x.txt copy"), "second");

    EXPECT_EQ(MoveToTrash(os.get(), "/User/Data"), -1);
    EXPECT_EQ(MoveToTrash(os.get(), "/User/none"), -1);
    EXPECT_TRUE(onHost("User/Data"));

    EXPECT_EQ(MoveToTrash(os.get(), "/x.txt"), 0);
    EXPECT_EQ(fs.read("_Trash/x.txt"), "root file");

    // A file where the trash folder should be leaves nowhere to go.
    fs.write("Flash/_Trash", "in the way");
    fs.write("Flash/f", "f");
    EXPECT_EQ(MoveToTrash(os.get(), "/Flash/f"), 1);
    EXPECT_EQ(fs.read("Flash/f"), "f");
}

TEST_F(TrashTest, EmptyingRemovesTheTrashFolderWithEverythingInIt)
{
    fs.write("User/_Trash/a", "a");
    fs.write("User/_Trash/sub/b", "b");
    EXPECT_EQ(EmptyTrash("/User/Data/x.txt"), 0);
    EXPECT_FALSE(onHost("User/_Trash"));
    EXPECT_TRUE(onHost("User/Data/x.txt"));
    EXPECT_EQ(EmptyTrash("/User"), 0);  // no trash: nothing to do

    // The root's trash too, although the root's folders are never removed
    // by force as a whole.
    fs.write("_Trash/a", "a");
    fs.write("_Trash/.hidden/b", "b");
    link("_Trash/up", "User");
    EXPECT_EQ(EmptyTrash("/x.txt"), 0);
    EXPECT_FALSE(onHost("_Trash"));
    EXPECT_TRUE(onHost("User/Data/x.txt"));
    EXPECT_TRUE(onHost("x.txt"));
}

TEST_F(TrashTest, ACurrentFolderInTheRemovedTrashBecomesTheVolume)
{
    fs.write("User/_Trash/sub/b", "b");
    file_chdir("/User/_Trash/sub");
    EXPECT_EQ(EmptyTrash("/User"), 0);
    EXPECT_STREQ(file_getcwd(), "/User");

    fs.write("User/_Trash/a", "a");
    file_chdir("/Sys");
    EXPECT_EQ(EmptyTrash("/User"), 0);
    EXPECT_STREQ(file_getcwd(), "/Sys");
}

TEST_F(TrashTest, StatisticsCountOnlyTheFilesDirectlyInside)
{
    fs.write("User/_Trash/a", "12345");
    fs.write("User/_Trash/b", "123");
    fs.write("User/_Trash/sub/c", "1234567");
    TrashTool tool(os.get());
    tool.Stats("/User/_Trash");
    EXPECT_EQ(tool.files, 2);
    EXPECT_EQ(tool.bytes, 8);
    tool.Stats("/User/none");
    EXPECT_EQ(tool.files, 0);
    EXPECT_EQ(tool.bytes, 0);
}

TEST_F(TrashTest, EmptyingAsksWithTheCounts)
{
    fs.write("User/_Trash/a", "12345");
    DirectoryList& tree = freshTree();
    file_chdir("/User/Data");
    const std::string before = screenText();

    // N keeps it; the question showed the counts.
    TrashTool tool(os.get());
    keys({'n'});
    EXPECT_FALSE(tool.EmptyTheTrash("/User/Data"));
    EXPECT_TRUE(onHost("User/_Trash/a"));
    EXPECT_STREQ(file_getcwd(), "/User/Data");
    EXPECT_EQ(screenText(), before);
    EXPECT_TRUE(tree.Ready());

    keys({'Y'});
    EXPECT_TRUE(tool.EmptyTheTrash("/User/Data/x.txt"));
    EXPECT_FALSE(onHost("User/_Trash"));
    EXPECT_STREQ(file_getcwd(), "/User/Data");
    EXPECT_EQ(screenText(), before);
    EXPECT_FALSE(tree.Ready());

    // No trash: nothing is asked (the queued key stays).
    keys({'Y'});
    EXPECT_FALSE(tool.EmptyTheTrash("/User"));
    EXPECT_EQ(get_key(), 'Y');
}

TEST_F(TrashTest, TheQuestionShowsFilesAndBytes)
{
    fs.write("User/_Trash/a", "12345");
    fs.write("User/_Trash/b", "1");
    fs.write("User/_Trash/sub/c", "not counted");
    watchScreens();
    keys({27});
    EXPECT_FALSE(TrashTool(os.get()).EmptyTheTrash("/User"));
    EXPECT_TRUE(onHost("User/_Trash/a"));
    EXPECT_TRUE(wasShown({"The Trash", "There are 2 files, containing", " 6 bytes in the trash.",
                          "OK to empty the trash?", "(Y/N)", " Yes", " No"}));
}

TEST_F(TrashTest, EmptyingTheCurrentTrashLeavesTheVolumeCurrent)
{
    fs.write("User/_Trash/a", "a");
    file_chdir("/User/_Trash");
    TrashTool tool(os.get());
    keys({'Y'});
    EXPECT_TRUE(tool.EmptyTheTrash("/User/_Trash"));
    EXPECT_STREQ(file_getcwd(), "/User");
}

TEST_F(TrashTest, OnlyATrashFolderIsTheTrash)
{
    EXPECT_TRUE(TrashTool::IsTrash("/User/_Trash", nullptr));
    EXPECT_TRUE(TrashTool::IsTrash("/_Trash", nullptr));
    EXPECT_FALSE(TrashTool::IsTrash("/User/_Trash/x.txt", nullptr));
    EXPECT_FALSE(TrashTool::IsTrash("/User/_trash", nullptr));
    EXPECT_FALSE(TrashTool::IsTrash("/User", "never shown"));

    keys({13});
    EXPECT_TRUE(TrashTool::IsTrash("/User/_Trash", "It is the trash"));
    EXPECT_EQ(get_key(), -1);  // the message took the key

    // The first question: N ends it, Y goes on to the counts.
    fs.write("User/_Trash/a", "a");
    keys({SoftKey5});
    EXPECT_FALSE(TrashTool(os.get()).WantToEmpty("/User/_Trash"));
    EXPECT_TRUE(onHost("User/_Trash/a"));
    keys({'y', 'y'});
    EXPECT_TRUE(TrashTool(os.get()).WantToEmpty("/User/_Trash"));
    EXPECT_FALSE(onHost("User/_Trash"));
}

TEST_F(TrashTest, TheToolAsksOnAndRefreshesTheOsItIsHanded)
{
    // Global or not: the question goes to the display of the tool's OS, and
    // emptying leaves that OS's tree stale.
    fs.write("User/_Trash/a", "a");
    DirectoryList& tree = freshTree();
    watchScreens();
    keys({'Y', 'Y'});
    EXPECT_TRUE(TrashTool(os.get()).WantToEmpty("/User/_Trash"));
    EXPECT_FALSE(onHost("User/_Trash"));
    EXPECT_TRUE(wasShown({"Do you want to empty the Trash? (Y/N)"}));
    EXPECT_FALSE(tree.Ready());
}
