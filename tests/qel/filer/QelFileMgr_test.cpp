// The file-system keywords from programs' own code: what they push, where
// their texts go, and when they mark the directory tree stale. The screens
// of the end-to-end cases in golden/ show the rest.
#include "RunFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryList.h"
#include "filer/QelFileMgr.h"
#include "io/BufferPath.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"

namespace {

// Each test builds a small program from source text, runs it to its end on the test's own thread
// and then looks at what it left: numbers on the operand stack, characters in its named arrays,
// files on the host or the state of the directory tree. SetUp gives the programs two volumes and
// one three-byte file to work on.
class FileKeywords : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        for (const char* volume : {"User", "Sys"})
            QDir().mkpath(QString::fromStdString(fs.path() + "/" + volume));
        fs.write("User/a.txt", "abc");
        // The flag is static and outlives the test, so TearDown has to set it back to true for the
        // tests that follow.
        DirectoryList::_Feedback = false;
    }
    void TearDown() override
    {
        DirectoryList::_Feedback = true;
        RunFixture::TearDown();
    }

    void RunProgram(const std::string& source)
    {
        Build(source);
        app->Run();
        for (const auto& report : reports)
            ADD_FAILURE() << report.front();
        // Cleared so that a second run in the same test does not report these errors again.
        reports.clear();
    }
    // The fatal error that ends the program.
    std::string FatalOf(const std::string& source)
    {
        AnswerMessage();  // the run's message box after the error
        Build(source);
        app->Run();
        const std::string first = reports.empty() ? "<none>" : reports.front().front();
        reports.clear();
        return first;
    }
    std::string Chars(const char* name)
    {
        QelPtr value;
        if (!app->SearchPrivPub(name, value))
            return "<missing>";
        QelArray* array = IsArray(value);
        // The length is the array's ready count, not its declared size: "/User" in dir[40] comes
        // back as 5 characters.
        return std::string(static_cast<const char*>(ArrData(array)), ArrGetReady(array));
    }
    // Runs the program with a freshly scanned tree; whether it left the
    // tree stale.
    bool MarksStale(const std::string& source)
    {
        // The scan makes the tree ready first; otherwise staleness left by an earlier program
        // would be counted against this one.
        FilerDirList(os.get())->Scan();
        RunProgram(source);
        return !FilerDirList(os.get())->Ready();
    }
    std::string host(const std::string& relative) const { return fs.path() + "/" + relative; }
};

}  // namespace

TEST_F(FileKeywords, DevNameGivesTheHostPath)
{
    RunProgram(":CHAR out[300] \"\" :FCT main { \"/User\" DIRSET DROP out \"a.txt\" DEVNAME }");
    EXPECT_EQ(Chars("out"), host("User/a.txt"));
    // Climbing above the root stops there, so both ".." steps are dropped and x lands directly in
    // the temporary folder.
    RunProgram(":CHAR out[300] \"\" :FCT main { out \"/../../x\" DEVNAME }");
    EXPECT_EQ(Chars("out"), host("x"));
}

TEST_F(FileKeywords, TextResultsReplaceACharArraysContent)
{
    // "old text" is longer than "/User", so both appending and a leftover tail would show up in
    // the result.
    RunProgram(":CHAR dir[40] \"old text\" :CHAR merged[40] \"\" "
               ":FCT main { \"/User\" DIRSET DROP dir DIRCURR merged \"\" \"n.txt\" FMERGE }");
    EXPECT_EQ(Chars("dir"), "/User");
    EXPECT_EQ(Chars("merged"), "/User/n.txt");
}

TEST_F(FileKeywords, ResultsOfTheDeviceLayerArePushedAsTheyAre)
{
    // Taken before the run, because the program reads the time with FGETTDS before it calls
    // FSETTDS on the same file.
    const qint64 changed = QFileInfo(QString::fromStdString(host("User/a.txt"))).lastModified().toSecsSinceEpoch();
    RunProgram(":FCT main { \"/User/a.txt\" FGETTDS \"/User/none\" FGETTDS  12 \"/User/a.txt\" FSETTDS "
               "1 \"/User/a.txt\" FSETWP \"/User/a.txt\" FGETWP CFSTATE CFUNMOUNT \"/none\" DIRSET "
               "\"/User\" DIRSET DIRSAVE }");
    EXPECT_EQ(Numbers(), (std::vector<long>{static_cast<long>(changed), -1, 1, -1, 0, -1, -1, -1, 0}));
}

TEST_F(FileKeywords, ChangesToFoldersMarkTheTreeStale)
{
    QDir().mkpath(QString::fromStdString(host("User/Data")));
    // The rows share one file tree and depend on their order: Data becomes Moved, then Back, then
    // Again, and the second DIRMAKE of One/Two finds the folders already there.
    const struct { const char* program; bool stale; } cases[] = {
        {"\"/User/New\" DIRMAKE DROP", true},
        {"\"/User/a.txt/x\" DIRMAKE DROP", true},          // even when it fails
        {"\"/User/Gone\" DIRERASE DROP", true},            // missing: 1, and stale
        {"\"/User/Data\" \"/User/Moved\" FRENAME DROP", true},
        {"\"/User/Moved\" \"Back\" FRENAME DROP", false},  // no folder Back in the current folder
        {"\"/User\" DIRSET DROP \"/User/Back\" \"Again\" FRENAME DROP", true},
        {"\"/User/a.txt\" \"b.txt\" FRENAME DROP", false},
        {"\"User/One/Two\" 1 DIRMAKE DROP", true},
        {"\"User/One/Two\" 1 DIRMAKE DROP", false},        // nothing made
        {"\"/User/b.txt\" \"/User/c.txt\" FCOPY DROP", false},
    };
    for (const auto& c : cases) {
        // Relative names such as "User/One/Two" count from the root, and the sixth row moves to
        // /User.
        file_chdir("/");
        EXPECT_EQ(MarksStale(std::string(":FCT main { ") + c.program + " }"), c.stale) << c.program;
    }
    // Again can exist only if the rename to Back took place too, although that row leaves the tree
    // ready.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(host("User/Again"))).isDir());
}

TEST_F(FileKeywords, WildPickLeavesAPatternWithoutAStarAlone)
{
    RunProgram(":CHAR pattern[40] \"/User/a.txt\" :FCT main { pattern FWPICK }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Chars("pattern"), "/User/a.txt");

    // A path holds the pattern too; it is emptied and refilled.
    BufferPath holder(std::string("/User/a.txt"));
    // Empties the stack so that Numbers sees only what the direct call below pushes.
    app->OperandStack().Flush();
    app->OperandStack().Push(qtIOPath, &holder);
    app->OperandStack().Push(3L);
    app->Manager<QelFileMgr>().FWPICK();
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(holder.MakeString(), "/User/a.txt");
}

TEST_F(FileKeywords, OperandsOfTheWrongKindEndTheProgram)
{
    // A number stands where a path belongs, as first or second operand; FWPICK, which also takes a
    // row number, still finds no pattern.
    EXPECT_EQ(FatalOf(":FCT main { 5 FSIZE }"), "ERROR: IOPATH or CHAR array required");
    EXPECT_EQ(FatalOf(":FCT main { 1 FWPICK }"), "ERROR: IOPATH or CHAR array required");
    EXPECT_EQ(FatalOf(":FCT main { \"/User\" 5 FRENAME }"), "ERROR: IOPATH or CHAR array required");
    EXPECT_EQ(FatalOf(":FCT main { 1 \"*\" FLIST }"), "ERROR: IOPATH or CHAR array required");
}

TEST_F(FileKeywords, AnyMenuRowIsShownOnTheScreen)
{
    for (const char* row : {"0", "-5", "8", "100", "32767"}) {
        Build(std::string(":CHAR pattern[40] \"/User/*\" :FCT main { pattern ") + row + " FWPICK }");
        // The Escape goes in between Build and Run: a waiting Escape can abort a build, and Run
        // would otherwise wait for a key that this thread could not send.
        thread.keyPress(27);
        app->Run();
        EXPECT_EQ(Numbers(), (std::vector<long>{-1})) << row;
        EXPECT_EQ(Chars("pattern"), "/User/*") << row;
    }
}
