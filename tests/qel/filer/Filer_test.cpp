// The filer and its list view driven by queued keys: the list's cursor and
// paging rules, the aux column's texts, the copy log and its policies, the
// trash, sorting, the exit directory and what reaches the programs through
// ARGS. The end-to-end cases in golden/ show the screens.
#include "FilerFixture.h"

#include <QDateTime>
#include <QFile>
#include <QTimer>

#include "FilerKeys.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryList.h"
#include "filer/Filer.h"
#include "filer/FilerList.h"
#include "io/BufferPath.h"

namespace {

using namespace FilerKeys;

constexpr int PgDn = MakeKeyCode(KeyNumber::PageDown);
constexpr int PgUp = MakeKeyCode(KeyNumber::PageUp);
constexpr int End = MakeKeyCode(KeyNumber::End);
constexpr int Idle = '9';  // a key the filer ignores

class FilerRun : public FilerTest {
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
    // Files named in order, each holding its name.
    void files(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            fs.write(name, name);
    }
    // The tree scanned before keys are queued (a scan takes a waiting
    // Escape as its own).
    void scanTree() const
    {
        FilerDirList(os.get())->MarkNotReady();
        FilerDirList(os.get())->Scan();
    }
    // The tags of the list, in list order.
    static std::vector<int> tags(Filer& filer)
    {
        std::vector<int> out;
        for (FileDirectoryInfo* e = filer.List().First(); e; e = filer.List().Next())
            out.push_back(e->tag);
        return out;
    }
    static std::vector<std::string> names(FilerList& list)
    {
        std::vector<std::string> out;
        for (FileDirectoryInfo* e = list.First(); e; e = list.Next())
            out.push_back(e->name);
        return out;
    }
    // The most times the text stood on one screen.
    int mostOnOneScreen(const std::string& text) const
    {
        int most = 0;
        for (const std::string& screen : shown) {
            int here = 0;
            for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1))
                ++here;
            most = std::max(most, here);
        }
        return most;
    }
};

// ---- the list view ----------------------------------------------------------------

class FilerListMoves : public FilerRun {
protected:
    // n files, the list in a 6-row window (P = 5) at columns 18 to 40.
    void list(FilerList& l, int n)
    {
        for (int i = 1; i <= n; ++i)
            fs.write("User/f" + std::string(i < 10 ? "0" : "") + std::to_string(i), "x");
        file_chdir("/User");
        WindInfo window;
        SetMRect(&window.rect, 18, 1, 40, 6);
        l.SetWindow(&window);
        l.Scan(ListFiles, "", 0);
    }
};

struct MoveCase {
    const char* what;
    int entries;
    std::vector<int> keys;
    int top, current, row;  // entries counted from 0
};

TEST_F(FilerListMoves, CursorPagingAndScrollingRules)
{
    const MoveCase cases[] = {
        {"five downs stay on the page", 20, {Down, Down, Down, Down, Down}, 0, 5, 6},
        {"the sixth down scrolls", 20, {Down, Down, Down, Down, Down, Down}, 1, 6, 6},
        {"page down from row 6 re-places the cursor", 20, {Down, Down, Down, Down, Down, PgDn}, 5, 5, 1},
        {"page down from row 3 keeps the row", 20, {Down, Down, PgDn}, 5, 7, 3},
        {"page down stops at the last entry", 20, {End, Up, Up, Up, Up, Up, Up, Down, PgDn}, 18, 19, 2},
        {"page down on three entries", 3, {PgDn}, 2, 2, 1},
        {"page up goes back by five", 20, {PgDn, PgDn, Down, PgUp}, 5, 6, 2},
        {"end shows the last five", 20, {End}, 15, 19, 5},
        {"end on three entries", 3, {End}, 0, 2, 3},
        {"up on row 1 scrolls down", 20, {End, Up, Up, Up, Up, Up}, 14, 14, 1},
        {"up at the first entry", 20, {Up}, 0, 0, 1},
        {"down at the last entry", 2, {Down, Down, Down}, 0, 1, 2},
        // End on a view scrolled past the start shows the start again,
        // so that the cursor stands on its entry.
        {"end after page down on three entries", 3, {PgDn, End}, 0, 2, 3},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QString::fromStdString(fs.path() + "/User")).removeRecursively();
        folder("User");
        FilerList l;
        list(l, c.entries);
        for (int key : c.keys) {
            switch (key) {
            case Up: l.UpArrow(); break;
            case Down: l.DnArrow(); break;
            case PgDn: l.PageDn(); break;
            case PgUp: l.PageUp(); break;
            case End: l.End(); break;
            default: break;
            }
        }
        EXPECT_EQ(l.TopIndex(), c.top);
        EXPECT_EQ(l.CurrentIndex(), c.current);
        EXPECT_EQ(l.CursorRow(), c.row);
        EXPECT_EQ(l.CurrEntry(), l.Entry(c.current));
    }
}

TEST_F(FilerListMoves, AnEmptyListMovesNowhereAndPaintsTheSeparatorOnly)
{
    FilerList l;
    list(l, 0);
    l.NextAux(+1);
    for (auto move : {&FilerList::UpArrow, &FilerList::DnArrow, &FilerList::PageDn, &FilerList::PageUp,
                      &FilerList::End, &FilerList::Home})
        (l.*move)();
    EXPECT_EQ(l.CurrEntry(), nullptr);
    EXPECT_EQ(l.CursorRow(), 1);
    const TextScreenCopy copy = thread.textInfo()->snapshot();
    for (int r = 1; r <= 6; ++r) {
        const std::string row = copy.rowText(r);
        EXPECT_EQ(row.substr(17, 13), std::string(13, ' '));
        EXPECT_EQ(row[30], '\xB3');
    }
}

TEST_F(FilerListMoves, AuxTextsFillNineCells)
{
    FileDirectoryInfo e;
    e.size = 1234;
    e.year = 2024;
    e.month = 3;
    e.day = 5;
    e.hour = 9;
    e.minute = 7;
    e.second = 3;
    EXPECT_EQ(FilerList::AuxText(e, 1), "    1234 ");
    EXPECT_EQ(FilerList::AuxText(e, 2), "05 Mar 24");
    EXPECT_EQ(FilerList::AuxText(e, 3), " 09:07:03");
    e.size = 12345678;
    EXPECT_EQ(FilerList::AuxText(e, 1), " 12345678");
    e.size = 1234567890;
    EXPECT_EQ(FilerList::AuxText(e, 1), " 12345678");
    e.month = 0;
    EXPECT_EQ(FilerList::AuxText(e, 2), "05  24   ");

    e.name = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    e.tag = 2;
    EXPECT_EQ(FilerList::RowText(&e, 23, 0), "-abcdef...r" "stuvwxyz0123");
    e.tag = 1;
    EXPECT_EQ(FilerList::RowText(&e, 23, 1), "\x10" "abcdef...rst\xB3 12345678");
    EXPECT_EQ(FilerList::RowText(nullptr, 23, 3), std::string(13, ' ') + "\xB3" + std::string(9, ' '));
}

TEST_F(FilerRun, TheStatusIsShownOnTheDisplayOfTheFilersOS)
{
    // No OS is the global one: the filer writes through the OS it was given.
    files({"User/a", "User/b"});
    watchScreens();
    Filer filer(os.get());
    keys({Esc});
    filer.Execute("/User");
    EXPECT_TRUE(wasShown({"Total: 2", "Tagged: 0"}));
}

// ---- tagging, copy and move ----------------------------------------------------------

TEST_F(FilerRun, TagMenuToEndToStartAndRetag)
{
    files({"User/a", "User/b", "User/c", "User/d", "User/e"});
    Filer filer(os.get());
    // to End (soft key 6 is on the second label level: typed E) on the
    // third entry; then toStrt on the same entry; then Enter on a "-".
    keys({Down, Down, 'T', 'E', Esc});
    filer.Execute("/User");
    EXPECT_EQ(tags(filer), (std::vector<int>{0, 0, 1, 1, 1}));

    Filer again(os.get());
    keys({Down, Down, 'T', 'S', Esc});
    again.Execute("/User");
    EXPECT_EQ(tags(again), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(FilerRun, CopyWithPolicyNSkipsClashesAndRetagRestoresThem)
{
    files({"User/a", "User/b", "User/c", "User/Dest/b", "User/Dest/c"});
    fs.write("User/Dest/b", "old b");
    scanTree();
    watchScreens();
    Filer filer(os.get());
    // Tag all; copy; open /User and pick /User/Dest; policy N.
    keys({'T', 'T', 'C', 'O', Down, Enter, 'N', Idle, Esc});
    filer.Execute("/User");
    EXPECT_EQ(tags(filer), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(fs.read("User/Dest/a"), "User/a");
    EXPECT_EQ(fs.read("User/Dest/b"), "old b");
    EXPECT_EQ(mostOnOneScreen("  Copied"), 1);
    EXPECT_EQ(mostOnOneScreen("  skipped"), 2);
    EXPECT_TRUE(wasShown({"Copying.. <esc> quits"}));
    EXPECT_STREQ(file_getcwd(), "/User");
}

TEST_F(FilerRun, PolicyAAsksAtEachClash)
{
    files({"User/a", "User/b", "User/c", "User/Dest/a", "User/Dest/b"});
    scanTree();
    watchScreens();
    Filer filer(os.get());
    // Y at the first clash, N at the second.
    keys({'T', 'T', 'C', 'O', Down, Enter, 'A', 'Y', 'N', Idle, Esc});
    filer.Execute("/User");
    EXPECT_TRUE(wasShown({"a exists.  Overwrite? (Y/N)"}));
    EXPECT_EQ(tags(filer), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(fs.read("User/Dest/a"), "User/a");
    EXPECT_EQ(fs.read("User/Dest/b"), "User/Dest/b");
    EXPECT_EQ(fs.read("User/Dest/c"), "User/c");
}

TEST_F(FilerRun, EscapeWaitingStopsTheCopyBeforeTheNextFile)
{
    files({"User/a", "User/b", "User/Dest/x"});
    scanTree();
    Filer filer(os.get());
    keys({'T', 'T', 'C', 'O', Down, Enter, 'Y', Esc, Idle, Esc});
    filer.Execute("/User");
    EXPECT_EQ(tags(filer), (std::vector<int>{1, 1}));
    EXPECT_FALSE(onHost("User/Dest/a"));
}

TEST_F(FilerRun, MoveOntoAnExistingNameIsAProblemAndTheRestMove)
{
    files({"User/a", "User/b", "User/Dest/a"});
    scanTree();
    watchScreens();
    Filer filer(os.get());
    keys({'T', 'T', 'M', 'O', Down, Enter, 'Y', Idle, Esc});
    filer.Execute("/User");
    EXPECT_TRUE(wasShown({"Moving.. <esc> quits", "a Problem!  skipped"}));
    EXPECT_EQ(fs.read("User/Dest/b"), "User/b");
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"a"}));  // rescanned
    EXPECT_EQ(fs.read("User/Dest/a"), "User/Dest/a");
}

TEST_F(FilerRun, NothingTaggedSaysSoForEveryTaggedAction)
{
    files({"User/a"});
    watchScreens();
    Filer filer(os.get());
    keys({'C', Enter, 'M', Enter, 'P', Enter, 'U', Enter, 'G', Enter, Esc});
    filer.Execute("/User");
    int boxes = 0;
    for (size_t i = 1; i < shown.size(); ++i)
        boxes += shown[i].find("No Tagged Files!") != std::string::npos &&
                 shown[i - 1].find("No Tagged Files!") == std::string::npos;
    EXPECT_EQ(boxes, 5);
}

// ---- the trash -----------------------------------------------------------------------

TEST_F(FilerRun, PurgeMovesTaggedFilesToTheTrash)
{
    files({"User/a", "User/b"});
    Filer filer(os.get());
    keys({Enter, 'G', 'Y', Idle, Esc});
    filer.Execute("/User");
    EXPECT_TRUE(onHost("User/_Trash/a"));
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"b"}));
}

TEST_F(FilerRun, PurgeInsideTheTrashOffersToEmptyIt)
{
    files({"User/_Trash/old"});
    watchScreens();
    Filer filer(os.get());
    keys({'G', 'Y', 'Y', Esc});
    filer.Execute("/User/_Trash");
    // The question stands in the list window, which the console still is.
    EXPECT_TRUE(wasShown({"\xB3" "Do you want to empty th", "\xB3" "e Trash? (Y/N)"}));
    EXPECT_FALSE(onHost("User/_Trash"));
    // The trash shown is gone: the filer shows its volume.
    EXPECT_EQ(filer.CurrentDirectory(), "/User");
}

// ---- sorting, exit directory ----------------------------------------------------------

TEST_F(FilerRun, SortByDateThenEscapeSortsDescending)
{
    files({"User/a", "User/b", "User/c"});
    for (auto [name, secs] : {std::pair{"a", 100}, {"b", 300}, {"c", 200}}) {
        QFile f(QString::fromStdString(fs.path() + "/User/" + name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + secs), QFileDevice::FileModificationTime);
    }
    Filer filer(os.get());
    keys({'S', 'D', Esc, Esc});
    filer.Execute("/User");
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"b", "c", "a"}));

    Filer bySize(os.get());
    fs.write("User/a", "a much longer content");
    keys({'S', 'S', 'A', Esc});
    bySize.Execute("/User");
    EXPECT_EQ(names(bySize.List()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(FilerRun, WorkKeepsTheDirectoryChosenForTheExit)
{
    folder("User/a");
    folder("User/b");
    scanTree();
    Filer filer(os.get());
    // W while /User/a is shown, then D to /User/b (the dialog opens on
    // /User/a: the line below is /User/b).
    keys({'W', 'Y', 'D', Down, Enter, Esc});
    filer.Execute("/User/a");
    EXPECT_EQ(filer.CurrentDirectory(), "/User/b");
    EXPECT_STREQ(file_getcwd(), "/User/a");

    Filer plain(os.get());
    keys({'D', Up, Enter, Esc});
    plain.Execute("/User/b");
    EXPECT_STREQ(file_getcwd(), "/User/a");
}

TEST_F(FilerRun, AnUnusableStartKeepsTheCurrentDirectory)
{
    files({"User/a"});
    file_chdir("/User");
    Filer filer(os.get());
    keys({Esc});
    filer.Execute("/User/missing");
    EXPECT_EQ(filer.CurrentDirectory(), "/User");
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"a"}));
}

TEST_F(FilerRun, ScanMarksTheDirectoryTreeStale)
{
    scanTree();
    ASSERT_TRUE(FilerDirList(os.get())->Ready());
    Filer filer(os.get());
    keys({'N', Esc});
    filer.Execute("/User");
    EXPECT_FALSE(FilerDirList(os.get())->Ready());
}

// ---- rename and filter ------------------------------------------------------------------

TEST_F(FilerRun, RenameKeepsTheFolderAndAClashIsIllegal)
{
    constexpr int DelLn = MakeKeyCode(KeyNumber::F1);
    files({"User/a", "User/b"});
    watchScreens();
    Filer filer(os.get());
    // a becomes c; then b (now first) cannot take the name c; then a name
    // that climbs out of the folder stays inside the file system.
    keys({'R', DelLn, 'c', Enter, 'R', DelLn, 'c', Enter, Enter});
    keys({'R', DelLn});
    for (char ch : std::string("../../../z"))
        keys({ch});
    keys({Enter, Esc});
    filer.Execute("/User");
    EXPECT_TRUE(wasShown({"Illegal Rename"}));
    EXPECT_EQ(fs.read("User/c"), "User/a");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fs.path() + "/../z")));
}

TEST_F(FilerRun, TheFilterListsOnlyMatchingFilesAndEscapeKeepsIt)
{
    files({"User/a.txt", "User/b.dat", "User/c.txt"});
    Filer filer(os.get());
    keys({'L', '*', '.', 't', 'x', 't', Enter, 'L', 'x', Esc, Esc});
    filer.Execute("/User");
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"a.txt", "c.txt"}));
}

// ---- search ------------------------------------------------------------------------------

TEST_F(FilerRun, ASearchWithoutMatchesKeepsTheDirectory)
{
    files({"User/A/x", "Sys/y"});
    watchScreens();
    Filer filer(os.get());
    keys({'F', 'z', '*', Enter, Enter, Esc});
    filer.Execute("/Sys");
    EXPECT_TRUE(wasShown({"No files found"}));
    EXPECT_EQ(filer.CurrentDirectory(), "/Sys");
    EXPECT_STREQ(file_getcwd(), "/Sys");

    Filer escaped(os.get());
    // Every file matches the empty pattern; Escape in the list.
    keys({'F', Enter, Esc, Esc});
    escaped.Execute("/Sys");
    EXPECT_STREQ(file_getcwd(), "/Sys");
}

// ---- programs and ARGS ------------------------------------------------------------------

class FilerPrograms : public FilerRun {
protected:
    void SetUp() override
    {
        FilerRun::SetUp();
        os->InstallServices();
        // A program that fails to build says why instead of waiting for a key.
        os->Hooks().viewErrors = [this](IOPath* errors, QelApp*) {
            buildErrors += static_cast<BufferPath*>(errors)->MakeString();
        };
        // The program keeps what it found in ARGS and reports the first
        // file done.
        const std::string keep = ":PTR fp fp\n"
                                 ":FCT main {\n"
                                 "  ::INT c 0\n"
                                 "  \"w\" \"/Sys/args.out\" OPEN_FILE DROP &fp PTRSET\n"
                                 "  LOOP\n"
                                 "    ARGS GETCH &c =\n"
                                 "    c -1 == BREAKIF\n"
                                 "    c \"%c\" fp PRINT\n"
                                 "  ENDLOOP\n"
                                 "  fp CLOSE\n";
        fs.write("Sys/Lib/FPRINT", keep + "  \"0\" ARGS PRINT\n}\n");
        fs.write("Sys/Lib/FGRAPH", keep + "}\n");
    }
    void TearDown() override
    {
        EXPECT_EQ(buildErrors, "");
        FilerRun::TearDown();
    }
    // Escape for the filer once the program has written its file and ended:
    // queued beforehand, it would abort the program's build.
    void escapeAfterProgram()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (onHost("Sys/args.out") && !os->ActiveSys()) {
                poll.stop();
                keys({Esc});
            }
        });
        poll.start(10);
    }
    std::string buildErrors;
    QTimer poll;
};

TEST_F(FilerPrograms, NamesThatWouldBreakTheirLineAreNotPassed)
{
    files({"User/a", "User/b"});
    fs.write("User/c\nd", "two lines");
    fs.write("User/e\"f", "a quote");
    Filer filer(os.get());
    keys({'T', 'T', 'P'});
    escapeAfterProgram();
    filer.Execute("/User");
    EXPECT_EQ(fs.read("Sys/args.out"), "\"/User/a\"\n\"/User/b\"\n");
    // a is reported done; the names left out stay tagged.
    EXPECT_EQ(names(filer.List()), (std::vector<std::string>{"a", "b", "c\nd", "e\"f"}));
    EXPECT_EQ(tags(filer), (std::vector<int>{2, 1, 1, 1}));
}

TEST_F(FilerPrograms, GraphGetsTheBareNameAndNotAnUnsafeOne)
{
    files({"User/a"});
    fs.write("User/z\ny", "two lines");
    Filer filer(os.get());
    keys({Down, 'H', Up, 'H'});
    escapeAfterProgram();
    filer.Execute("/User");
    EXPECT_EQ(fs.read("Sys/args.out"), "a");
}

}  // namespace
