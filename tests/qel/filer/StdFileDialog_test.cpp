// The file dialog driven by queued keys over a device file system in a
// temporary folder: what a typed name becomes, when the dialog asks, what
// it refuses, and what a run leaves behind.
#include <gtest/gtest.h>

#include <QDir>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "filer/FileDialogForms.h"
#include "FilerKeys.h"
#include "console/KeyCodes.h"
#include "device/fs/HostFileSystem.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "filer/DirectoryList.h"
#include "os/QelOS.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"

namespace {

using namespace FilerKeys;

// Each test scripts a whole session in advance: the keys go into a queue, then Choose or Execute
// runs the dialog, which reads them back as it needs input. The fixture maps the device volumes to
// a temporary folder and records the text screen at each update, so a test can check the result,
// the files and questions that have already left the screen. A key too few or too many shifts the
// meaning of the ones after it. The protection hook and the directory list's feedback flag are
// static, so teardown puts them back for the next test.
constexpr int Backspace = KeyCode::Backspace;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device paths resolve below the temporary folder: the dialog's /User/a.txt is the file a
        // test writes as User/a.txt.
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
        for (const char* volume : {"User", "Sys", "Flash"})
            QDir().mkpath(QString::fromStdString(fs.path() + "/" + volume));
        os = std::make_unique<QelOS>();
        DirectoryList::_Feedback = false;
        // The key queue outlives a test, so leftovers are drained until get_key answers -1 for
        // empty; otherwise they would answer this test's first questions.
        while (get_key() != -1) {
        }
        // A direct connection runs the capture inside the emitting call, so a screen is recorded
        // before the dialog can draw over it. The list is not cleared between runs within a test.
        QObject::connect(thread.textInfo(), &TextInfo::updateText, thread.textInfo(),
                         [this](TextInfo*) { shown.push_back(screenText()); }, Qt::DirectConnection);
    }
    void TearDown() override
    {
        StdFileDialog::protectionTest = &file_IsProtected;
        DirectoryList::_Feedback = true;
        os.reset();
    }

    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    static void type(const std::string& text)
    {
        // Going through unsigned char keeps codes above 127 positive. Where char is signed, 0xFF
        // would otherwise be queued as -1, the value get_key gives for an empty queue.
        for (char c : text)
            put_key(int16_t(static_cast<unsigned char>(c)));
    }
    static void erase(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            put_key(Backspace);
    }
    std::string screenText() const
    {
        // All rows come from one snapshot, so they belong to the same moment. Each row ends in a
        // newline, so a search text must fit within a single row.
        const TextScreenCopy copy = thread.textInfo()->snapshot();
        std::string text;
        for (int r = 1; r <= 8; ++r)
            text += copy.rowText(r) + "\n";
        return text;
    }
    std::string row(int r) const { return thread.textInfo()->snapshot().rowText(r); }
    bool wasShown(const std::string& text) const
    {
        for (const std::string& screen : shown)
            if (screen.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the folder outlasts the thread and the OS that
    // use it.
    vell::test::TempFolder fs;
    qel_thread thread;
    std::unique_ptr<QelOS> os;
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(FileDialogTest, TheDefaultExtensionIsAddedUnlessTheNameEndsWithIt)
{
    const struct { const char* start; const char* chosen; } cases[] = {
        {"/User/data", "/User/data.txt"},
        {"/User/data.txt", "/User/data.txt"},
        {"/User/.txt", "/User/.txt.txt"},  // exactly the extension: added again
        {"/User/", "/User/.txt"},          // an empty name: the extension alone
    };
    for (const auto& c : cases) {
        StdFileDialog dialog(os.get(), 6, "e", "e");
        dialog.defaultExtension = ".txt";
        dialog.fileSpec = c.start;
        unsigned char openMode = 0;
        // Queued before Choose, which would otherwise find no key to read. One Enter accepts the
        // start name unchanged.
        keys({Enter});
        EXPECT_TRUE(dialog.Choose("Save", &openMode)) << c.start;
        EXPECT_EQ(dialog.fileSpec, c.chosen) << c.start;
        EXPECT_EQ(openMode, 6) << c.start;
    }
}

TEST_F(FileDialogTest, AnEmptyNameStaysAndRefusedCharactersAreNotTyped)
{
    StdFileDialog dialog(os.get(), 6, "e", "e");
    dialog.fileSpec = "/User/";
    keys({Enter});   // empty: stays
    type("  ");
    keys({Enter});   // all blanks: stays, the blanks removed
    // Of these fifteen characters the seven punctuation marks are dropped and the letters a to h
    // remain. The two blanks typed earlier must be gone too, or they would lead the name.
    type("a/b:c*d\"e;f?g\\h");
    keys({Enter});
    unsigned char openMode = 0;
    EXPECT_TRUE(dialog.Choose("Save", &openMode));
    EXPECT_EQ(dialog.fileSpec, "/User/abcdefgh");
}

TEST_F(FileDialogTest, AProtectedFileIsRefusedWithAMessage)
{
    fs.write("User/locked.txt", "keep");
    // The hook gets the full device path, and a nonzero answer means protected. A lambda without
    // captures converts to the plain function pointer it needs.
    StdFileDialog::protectionTest = [](const char* path) -> short { return std::string(path) == "/User/locked.txt"; };
    WriteFileDialog dialog(os.get(), true);
    dialog.fileSpec = "/User/locked.txt";
    keys({Enter, Enter});  // refused; the message waits for a key
    // Ten is the length of locked.txt, so only the name is erased and the folder /User/ stays.
    erase(10);
    type("free.txt");
    keys({Enter});
    std::unique_ptr<IOPath> file = dialog.Execute("Save");
    ASSERT_TRUE(file);
    EXPECT_EQ(dialog.fileSpec, "/User/free.txt");
    // The message spans two rows, so each half is looked up separately.
    EXPECT_TRUE(wasShown("This file is protected. Please"));
    EXPECT_TRUE(wasShown("modify the name and try again"));
    EXPECT_EQ(fs.read("User/locked.txt"), "keep");
}

TEST_F(FileDialogTest, ReplacingAsksExceptForTheStartFileItself)
{
    fs.write("User/r.txt", "r");
    fs.write("User/s.txt", "s");
    WriteFileDialog dialog(os.get(), false);
    dialog.fileSpec = "/User/r.txt";
    unsigned char openMode = 0;
    // r.txt exists, but accepting the unchanged start name raises no question, so Enter alone is
    // enough.
    keys({Enter});
    EXPECT_TRUE(dialog.Choose("Store", &openMode));
    EXPECT_EQ(openMode, 6);
    EXPECT_FALSE(wasShown("exists"));

    // The next run starts from the name the last one left; another existing
    // file asks, and Y replaces it.
    erase(5);
    type("s.txt");
    keys({Enter, 'y'});
    EXPECT_TRUE(dialog.Choose("Store", &openMode));
    EXPECT_EQ(dialog.fileSpec, "/User/s.txt");
    EXPECT_EQ(openMode, 6);
    EXPECT_TRUE(wasShown("File 's.txt' exists"));
    EXPECT_TRUE(wasShown("Replace it?"));
}

TEST_F(FileDialogTest, AppendKeepsTheFileAndOverwriteEmptiesIt)
{
    fs.write("User/log.txt", "old\n");
    // With true the question appears even for the start file itself, and it is answered by A to
    // append or O to overwrite.
    WriteFileDialog dialog(os.get(), true);
    dialog.fileSpec = "/User/log.txt";
    keys({Enter, 'a'});
    std::unique_ptr<IOPath> file = dialog.Execute("Save");
    ASSERT_TRUE(file);
    output_string(file.get(), "more\n");
    // The file is let go before its contents are read back from the host side.
    file.reset();
    EXPECT_EQ(fs.read("User/log.txt"), "old\nmore\n");

    keys({Enter, Esc, Enter, 'O'});  // Escape at the question: back to the name line
    file = dialog.Execute("Save");
    ASSERT_TRUE(file);
    file.reset();
    // Nothing was written in this run, so the old text was removed by opening for overwrite alone.
    EXPECT_EQ(fs.read("User/log.txt"), "");
}

TEST_F(FileDialogTest, SelectOnAnEmptyListGivesNoFile)
{
    QDir().mkpath(QString::fromStdString(fs.path() + "/User/Empty"));
    ReadFileDialog dialog(os.get());
    dialog.fileSpec = "/User/Empty/x.txt";
    // The folder exists but holds no x.txt, so Enter has no line to pick and Execute returns a
    // null pointer.
    keys({Enter});
    EXPECT_FALSE(dialog.Execute("Open"));
}

TEST_F(FileDialogTest, ACancelledRunLeavesTheStartAndTheFolderAndTheScreen)
{
    fs.write("User/a.txt", "a");
    fs.write("Sys/s.txt", "s");
    FilerDirList(os.get())->Scan();  // before the keys: a scan takes a waiting Escape
    // The current folder differs from both the start folder /User and the visited /Sys, so the
    // later check can tell restoring it from staying where the dialog went.
    file_chdir("/Flash");
    const std::string before = screenText();
    ReadFileDialog dialog(os.get());
    dialog.fileSpec = "/User/a.txt";
    // Dir opens on /User; Up and Enter pick /Sys, then Escape in the list.
    keys({'d', Up, Enter, Esc});
    EXPECT_FALSE(dialog.Execute("Open"));
    EXPECT_TRUE(wasShown("Dir: /Sys"));
    EXPECT_EQ(dialog.fileSpec, "/User/a.txt");
    EXPECT_STREQ(file_getcwd(), "/Flash");
    EXPECT_EQ(screenText(), before);
}

TEST_F(FileDialogTest, EscapeAtTheOrderQuestionSortsDescending)
{
    for (const char* name : {"User/a.txt", "User/b.txt", "User/c.txt"})
        fs.write(name, "x");
    ReadFileDialog dialog(os.get());
    dialog.fileSpec = "/User/a.txt";
    // Escape here answers the order question instead of cancelling: the list becomes c, b, a, and
    // Enter takes its first line.
    keys({'s', 'n', Esc, Enter});
    std::unique_ptr<IOPath> file = dialog.Execute("Open");
    ASSERT_TRUE(file);
    EXPECT_EQ(dialog.fileSpec, "/User/c.txt");  // the cursor goes to the first line
    EXPECT_TRUE(wasShown("Ascending or Descending?"));
}

TEST_F(FileDialogTest, ExcludedNamesAreLeftOutOfEveryFilter)
{
    for (const char* name : {"User/a.txt", "User/b.bak", "User/c.dat"})
        fs.write(name, "x");
    ReadFileDialog dialog(os.get());
    dialog.AddFilter("Text", "*.txt");
    dialog.AddFilter("All", "*");
    dialog.AddExcludeFilter("*.bak");
    dialog.fileSpec = "/User/a.txt";
    // F moves on from Text to All, which lists a.txt and c.dat. Down from a.txt then reaches
    // c.dat; had b.bak not been excluded, it would be the line in between.
    keys({'f', Down, Enter});
    std::unique_ptr<IOPath> file = dialog.Execute("Open");
    ASSERT_TRUE(file);
    EXPECT_EQ(dialog.fileSpec, "/User/c.dat");
    EXPECT_TRUE(wasShown("Filter: Text"));
    EXPECT_TRUE(wasShown("Filter: All"));
    EXPECT_FALSE(wasShown("b.bak"));
}
