/*
 * Runs the file views, the file editor, the hex view, the wildcard pick and the catalog line
 * against small files in a test file system, then reads the screen rows, return values or stored
 * bytes. Keys are queued before a call, because the called function reads them itself and comes
 * back once they end it. Names given to fs have no leading slash, while the same file is
 * "/User/..." to the functions under test.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "EditorFixture.h"
#include "editor/PathViewer.h"
#include "io/FilePath.h"
#include "device/fs/DirInfo.h"
#include "device/fs/HostFileSystem.h"
#include "editor/Catalog.h"
#include "editor/FileViewing.h"

namespace {

class FileViewingTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Ten bytes fill one hex row of eight and leave two for a second row; the five bytes below
        // do not fill even the first.
        fs.write("User/ten.bin", "0123456789");
        fs.write("User/five.bin", "abcde");
    }
    static constexpr int PageUp = MakeKeyCode(KeyNumber::PageUp);
};

}  // namespace

TEST_F(FileViewingTest, OnlyExistingFilesAreViewed)
{
    // One Enter for each of the two refusals, which wait in a box. The accepted file needs no key.
    keys({Enter, Enter});
    EXPECT_FALSE(OkToView("/User/none.txt"));
    EXPECT_FALSE(OkToView("/User"));
    EXPECT_TRUE(OkToView("/User/ten.bin"));
    EXPECT_EQ(row(4).find("File Not Found"), std::string::npos);  // each box is taken away again
}

TEST_F(FileViewingTest, EditingANamelessTextCallsItNoName)
{
    // Esc leaves text entry and 'Q' then quits. Without both keys the editor would still be
    // waiting for input.
    keys({Esc, 'Q'});
    StdFileEdit(nullptr, "", 0);
    EXPECT_NE(row(1).find("NoName"), std::string::npos);
}

TEST_F(FileViewingTest, AnEditedFileIsReadWithLineFeedsAndUpdated)
{
    fs.write("User/crlf.txt", "one\r\ntwo\r\n");
    // 'U' writes the text back before 'Q' leaves. Nothing is typed, so the two CRs missing from
    // the file afterwards were dropped by reading it for the edit.
    keys({Esc, 'U', 'Q'});
    StdFileEdit(nullptr, "/User/crlf.txt", 5);
    EXPECT_EQ(fs.read("User/crlf.txt"), "one\ntwo\n");
}

TEST_F(FileViewingTest, TheFileViewShowsTheNameAboveTheText)
{
    fs.write("User/view.txt", "ab\ncd\n");
    keys({Esc});
    // Offset 3 is the start of "cd", yet the view still begins with "ab" on row 2, since row 1
    // holds the name.
    DoStdFileView(nullptr, "/User/view.txt", 3);
    EXPECT_NE(row(1).find("/User/view.txt"), std::string::npos);
    EXPECT_EQ(row(2).substr(0, 2), "ab");
    EXPECT_EQ(row(3).substr(0, 2), "cd");
}

TEST_F(FileViewingTest, AnOffsetPastTheEndOfAnEmptyFileShowsItsStart)
{
    fs.write("User/empty.txt", "");
    fs.write("User/one.txt", "xy\n");
    for (const char* name : {"/User/empty.txt", "/User/one.txt"}) {
        SCOPED_TRACE(name);
        keys({Esc});
        // The largest long is the harshest offset, as adding even 1 to it would overflow. It has
        // to be brought back into the file, and the first line must still be on row 2.
        DoStdFileView(nullptr, name, std::numeric_limits<long>::max());
        EXPECT_NE(row(1).find(name), std::string::npos);
        EXPECT_EQ(row(2).substr(0, 2), name == std::string("/User/one.txt") ? "xy" : "  ");
        keys({Esc, 'Q'});
        StdFileEdit(nullptr, name, std::numeric_limits<long>::max());
        EXPECT_EQ(row(2).substr(0, 2), name == std::string("/User/one.txt") ? "xy" : "  ");
    }
}

TEST_F(FileViewingTest, TheHexViewPagesThroughTheBytes)
{
    struct Case {
        std::string file;
        std::vector<int> keys;
        std::string firstRow;
    };
    // Eight bytes make a row. In ten.bin, Down moves to offset 8, where two bytes remain and the
    // rest is blank. A jump to 1000 is held at 10 - 8 = 2, the last offset that still fills a row.
    // In five.bin there is no second row, so Down stays at 0, as PageUp does at the start.
    const std::vector<Case> cases = {
        {"/User/ten.bin", {}, "     0:30 31 32 33 34 35 36 37  01234567"},
        {"/User/ten.bin", {Down}, "     8:38 39                    89      "},
        {"/User/ten.bin", {'J', '1', '0', '0', '0', Enter}, "     2:32 33 34 35 36 37 38 39  23456789"},
        {"/User/five.bin", {Down}, "     0:61 62 63 64 65           abcde   "},
        {"/User/ten.bin", {PageUp}, "     0:30 31 32 33 34 35 36 37  01234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstRow);
        for (int k : c.keys)
            keys({k});
        // Queued after the case's own keys, so the view acts on those first and then ends.
        keys({Esc});
        FileBinaryView(c.file);
        EXPECT_EQ(row(1).substr(0, 6), "FILE: ");
        EXPECT_EQ(row(2), c.firstRow);
        EXPECT_EQ(row(8).substr(0, 13), "Press Any Key");
    }
}

TEST_F(FileViewingTest, TheWildcardPickListsFilesThenFoldersAndWalksThem)
{
    fs.write("Sys/Lib/FPRINT", "p");
    fs.write("Sys/Lib/FGRAPH", "gg");
    fs.write("Sys/Lib/Other", "o");
    fs.write("Sys/Lib/Sub/x", "x");
    // A current folder other than the one being picked from shows whether the pick puts it back.
    ASSERT_EQ(file_chdir("/User"), 0);

    std::string fileSpec = "/Sys/Lib/F*";
    // FGRAPH and FPRINT match F* and Other does not. FPRINT was written first but is listed
    // second, so one Down reaches it.
    keys({Down, Enter});  // the second file
    EXPECT_EQ(file_wild_pick(fileSpec, 1, nullptr), 1);
    EXPECT_EQ(fileSpec, "/Sys/Lib/FPRINT");
    EXPECT_STREQ(file_getcwd(), "/User");

    fileSpec = "/Sys/Lib/F*";
    // Two steps pass both files and land on "..". Choosing it keeps the pattern and moves up, from
    // /Sys/Lib/F* to /Sys/F*; Esc then gives -1, but the walked path stays in fileSpec.
    keys({Down, Down, Enter, Esc});  // "..", then leave
    EXPECT_EQ(file_wild_pick(fileSpec, 1, nullptr), -1);
    EXPECT_EQ(fileSpec, "/Sys/F*");
    EXPECT_STREQ(file_getcwd(), "/User");

    fileSpec = "/Sys/Lib/FPRINT";
    // A name without a wildcard returns 0 at once and stays as it was, so no keys are queued.
    EXPECT_EQ(file_wild_pick(fileSpec, 1, nullptr), 0);
    EXPECT_EQ(fileSpec, "/Sys/Lib/FPRINT");
}

TEST_F(FileViewingTest, TheCatalogLineHasOneFieldPerLetter)
{
    dirinfo entry;
    entry.name = "DATA.TXT";
    entry.type = 1;
    entry.size = 1234;
    entry.year = 2012;
    entry.month = 4;
    entry.day = 15;
    entry.hour = 13;
    entry.minute = 5;
    entry.second = 9;
    BufferPath out(0u);
    // The letters set which fields appear and in what order: quoted name, size, date as yymmdd and
    // time. 15 April 2012 comes out as 120415.
    _stdcat(&out, "nsdt", &entry);
    EXPECT_EQ(out.MakeString(), " \"DATA.TXT\"   1234 120415 13:05:09\n");
    out.Reset();
    entry.name = "Lib";
    entry.type = 2;
    // Capital letters select the same fields, and an entry of type 2 shows <DIR> where the size
    // would be. The three calls together leave just two line ends.
    _stdcat(&out, "NS", &entry);
    _stdcat(&out, "", &entry);
    _stdcat(&out, "x", &entry);
    EXPECT_EQ(out.MakeString(), " \"Lib\" <DIR> \n\n");
}

TEST_F(FileViewingTest, AViewedFileIsSearchedPieceByPiece)
{
    // A file is read a piece at a time; line ends around the pieces' edges
    // are found as in the whole text, forwards and backwards.
    std::string text(10000, 'x');
    // Line ends sit just before, on and just after offset 4096, just before 8192, and on the last
    // byte, 9999.
    for (size_t at : {0u, 4095u, 4096u, 4097u, 8191u, 9999u})
        text[at] = '\n';
    fs.write("User/long.txt", text);
    std::unique_ptr<FilePath> file(PathOpenFile("/User/long.txt", 1, "", ""));
    ASSERT_TRUE(file);
    PathViewer viewer;
    ASSERT_TRUE(viewer.Prep(file.get()));
    for (long at : {0L, 1L, 4094L, 4095L, 4096L, 4097L, 4098L, 8190L, 8191L, 8192L, 9998L, 9999L, 10000L}) {
        // The plain scans below give the expected answers. Both count the starting offset itself,
        // so from 4096 both give 4096, and -1 stands for no line end found.
        long next = -1, previous = -1;
        for (long i = at; i < 10000 && next < 0; ++i)
            if (text[size_t(i)] == '\n')
                next = i;
        // Offset 10000 is one past the last byte, so the backward scan starts at 9999.
        for (long i = std::min(at, 9999L); i >= 0 && previous < 0; --i)
            if (text[size_t(i)] == '\n')
                previous = i;
        // The bound of 20000 lies beyond the 10000 bytes, so the search has to stop at the end of
        // the file by itself.
        EXPECT_EQ(next, viewer.FindNext(at, 20000, EolTest)) << "from " << at;
        EXPECT_EQ(previous, viewer.FindPrev(at, EolTest)) << "at " << at;
    }
}
