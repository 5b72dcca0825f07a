/*
 * Checks how device paths are mapped onto a host folder and how file operations behave there, with
 * the current directory handed in by each test instead of kept in a thread object. A test builds
 * its tree in a temporary folder, calls the operations through a HostFolder made for one current
 * directory, and compares the small integer results with what the host then holds. Those results
 * are particular to the operation: 1 means success for one and failure for another. A derived
 * fixture adds a second temporary folder and links leading to it, and checks that this folder
 * keeps its content.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "device/fs/HostFileSystem.h"
#include "device/fs/HostFolder.h"

using vell::test::TempFolder;

namespace {

class HostFolderTest : public testing::Test {
protected:
    TempFolder fs;
    QString base() const { return QString::fromStdString(fs.path()); }
    // Makes a new object on each call, so cases in one test can differ in their current directory
    // without affecting each other.
    HostFolder at(const std::string& cwd = "/") const { return HostFolder(base(), cwd); }
    // Asks the host directly, so a wrong mapping cannot hide itself. Links are followed, which
    // makes a dangling link count as absent.
    bool onHost(const std::string& relative) const
    {
        return QFileInfo::exists(QString::fromStdString(fs.path() + "/" + relative));
    }
};

// Reads from the current position, not from the start, and keeps NUL bytes because the length is
// passed along.
std::string readAll(QFile* f)
{
    const QByteArray bytes = f->readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Names and types grow in step, one pair for each entry. A stopAfter of -1 equals no size, so the
// listing runs to its end.
struct Listed {
    std::vector<std::string> names;
    std::vector<int> types;
    int stopAfter = -1;
};

// Works as the listing callback: 1 asks for the next entry and 0 stops. The context must point to
// a Listed whenever an entry can be reported, and the text must arrive as "tag", which shows that
// list passes it through.
short collect(void* context, const char* text, dirinfo* entry)
{
    auto* listed = static_cast<Listed*>(context);
    EXPECT_STREQ(text, "tag");
    listed->names.emplace_back(entry->name);
    listed->types.push_back(entry->type);
    return static_cast<int>(listed->names.size()) == listed->stopAfter ? 0 : 1;
}

// The types value is a set of bits: 1 for files, 2 for folders, and 4 to leave out "..". So 3
// gives both with "..", 6 gives folders without it and 7 gives both without it.
Listed listOf(const HostFolder& folder, int types, const std::string& fileSpec, short* count = nullptr)
{
    Listed listed;
    const short n = folder.list(types, fileSpec, collect, "tag", &listed);
    if (count)
        *count = n;
    return listed;
}

}  // namespace

TEST_F(HostFolderTest, MapsDevicePathsInsideTheFolder)
{
    // Climbing stops at the root: "/User" with "../../../etc/passwd" uses up its one level,
    // ignores the other two and gives "/etc/passwd" inside the folder. The path is a std::string
    // so that the case with a NUL can carry all its 10 characters to map.
    const struct { const char* cwd; std::string path; const char* device; } cases[] = {
        {"/", "abc", "/abc"},
        {"/", "", "/"},
        {"/", "..", "/"},
        {"/", "/", "/"},
        {"/", "//", "/"},
        {"/", "/..", "/"},
        {"/", "/../../x", "/x"},
        {"/User", "../../../etc/passwd", "/etc/passwd"},
        {"/", "/User/../Sys", "/Sys"},
        {"/User", "../Sys/./a", "/Sys/a"},
        {"/User", "data", "/User/data"},
        {"/", "/a//b/./c/", "/a/b/c"},
        {"/", "\\User", "/User"},
        {"/User", "..\\x", "/User/..\\x"},          // a backslash is part of the name
        {"/", "\\..\\..\\x", "/..\\..\\x"},
        {"/../..", "x", "/x"},                       // even a bad current directory stays inside
        {"/", std::string("a\0/../../x", 10), "/a"}, // the text ends at a NUL
    };
    for (const auto& c : cases) {
        const MappedPath m = at(c.cwd).map(c.path);
        EXPECT_EQ(m.device(), c.device) << c.cwd << " + " << c.path;
        EXPECT_TRUE(m.host.startsWith(base() + "/")) << m.host.toStdString();
        // The root is the one device path whose host form ends in a slash; the others are the base
        // followed by the device path.
        EXPECT_EQ(m.host, m.isRoot() ? base() + "/" : base() + QString::fromLatin1(c.device));
    }
    EXPECT_EQ(at().absoluteFilename("abc"), base() + "/abc");
    EXPECT_EQ(HostFolder(base() + "/", "/").absoluteFilename("/x"), base() + "/x");
    // An empty base must give an empty result, since joining it with "/etc" would name the host's
    // own /etc.
    EXPECT_TRUE(HostFolder("", "/").absoluteFilename("/etc").isEmpty());
}

TEST_F(HostFolderTest, ChangesDirectory)
{
    fs.write("User/a", "1");
    fs.write("Sys/b", "2");
    const struct { const char* cwd; const char* path; short result; const char* after; } cases[] = {
        {"/", "..", 0, "/"},
        {"/", "/", 0, "/"},
        {"/", "/User/../Sys", 0, "/Sys"},
        {"/User", "../Sys", 0, "/Sys"},
        {"/User", "", 0, "/User"},
        {"/", "/Nope", -1, "/"},
        {"/", "/User/a", -1, "/"},
        {"/Sys", "../../..", 0, "/"},
    };
    for (const auto& c : cases) {
        // Starts out equal to the folder's own current directory, so a failed change must leave
        // exactly this value. A path naming a file, such as "/User/a", fails like a missing one.
        std::string cwd = c.cwd;
        EXPECT_EQ(at(c.cwd).chdir(c.path, cwd), c.result) << c.path;
        EXPECT_EQ(cwd, c.after) << c.path;
    }
}

TEST_F(HostFolderTest, OpenModes)
{
    fs.write("User/f", "abc");
    const HostFolder folder = at("/User");
    {
        // The mode is a set of bits: 1 reads, 2 writes and 4 truncates, so 6 is write with
        // truncate. Each block ends by destroying the QFile, which closes and flushes it before
        // the content is checked.
        std::unique_ptr<QFile> f(folder.open("f", 2));  // write alone appends
        ASSERT_TRUE(f);
        f->write("d");
    }
    EXPECT_EQ(fs.read("User/f"), "abcd");
    {
        std::unique_ptr<QFile> f(folder.open("f", 3));  // read and write from the start
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pos(), 0);
        EXPECT_EQ(readAll(f.get()), "abcd");
    }
    {
        std::unique_ptr<QFile> f(folder.open("f", 6));  // truncates
        ASSERT_TRUE(f);
        f->write("x");
    }
    EXPECT_EQ(fs.read("User/f"), "x");
    EXPECT_EQ(folder.open("f", 4), nullptr);   // truncate alone is refused
    EXPECT_EQ(folder.open("missing", 1), nullptr);
    EXPECT_EQ(folder.open("/", 1), nullptr);
    EXPECT_EQ(folder.open("/User", 1), nullptr);
    // Writing creates a missing file, where reading alone gave a null pointer above.
    std::unique_ptr<QFile> created(folder.open("new", 2));
    ASSERT_TRUE(created);
    EXPECT_TRUE(onHost("User/new"));
}

TEST_F(HostFolderTest, OpenFileFunctions)
{
    std::string bytes(100, 'a');
    // A byte of 255 must come back as 255, so that it stays distinct from the -1 that marks the
    // end.
    bytes[0] = static_cast<char>(255);
    bytes[90] = 'Z';
    fs.write("f", bytes);
    std::unique_ptr<QFile> f(at().open("/f", 3));
    ASSERT_TRUE(f);
    EXPECT_EQ(file_getc(f.get()), 255);
    // Offsets from the end count backwards: 10 from the end of 100 bytes is position 90, where the
    // 'Z' sits.
    EXPECT_EQ(file_seek(f.get(), 10, srEnd), 0);
    EXPECT_EQ(file_tell(f.get()), 90);
    EXPECT_EQ(file_getc(f.get()), 'Z');
    // Reading the 'Z' moved the position to 91, and five back from there is 86.
    EXPECT_EQ(file_seek(f.get(), -5, srCurrent), 0);
    EXPECT_EQ(file_tell(f.get()), 86);
    EXPECT_EQ(file_seek(f.get(), -1, srStart), -1);
    // One more than the size would land at -1, before the start.
    EXPECT_EQ(file_seek(f.get(), 101, srEnd), -1);
    EXPECT_EQ(file_seek(f.get(), 0, static_cast<SeekRef>(7)), -1);
    // The largest 64-bit value added to a position above zero would overflow, so the seek has to
    // refuse it before using the sum.
    EXPECT_EQ(file_seek(f.get(), 0x7fffffffffffffffL, srCurrent), -1);
    EXPECT_EQ(file_seek(f.get(), 0, srEnd), 0);
    EXPECT_EQ(file_getc(f.get()), -1);
    // Only the low byte is written and returned: 0x1FE becomes 0xFE. It goes in at position 100
    // and makes the file 101 bytes long.
    EXPECT_EQ(file_putc(f.get(), 0x1FE), 0xFE);
    char buf[4] = {};
    EXPECT_EQ(file_seek(f.get(), 1, srEnd), 0);
    // Four bytes are asked for but just one lies before the end, so the count is 1. The three
    // bytes written next move the position from 101 to 104.
    EXPECT_EQ(file_read(f.get(), buf, 4), 1);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 0xFE);
    EXPECT_EQ(file_write(f.get(), "xyz", 3), 3);
    EXPECT_EQ(file_tell(f.get()), 104);
    file_close(f.get());
    // The closed QFile object still exists, so the functions can be asked about it; a closed file
    // and a null pointer both give -1.
    EXPECT_EQ(file_getc(f.get()), -1);
    EXPECT_EQ(file_putc(f.get(), 1), -1);
    EXPECT_EQ(file_getc(nullptr), -1);
    EXPECT_EQ(file_seek(nullptr, 0, srStart), -1);
}

TEST_F(HostFolderTest, WholeFiles)
{
    fs.write("User/a", "hello");
    const HostFolder folder = at("/User");
    // The result tells the kind of entry: 0 for none, 1 for a file, 2 for a folder.
    EXPECT_EQ(folder.exists("a"), 1);
    EXPECT_EQ(folder.exists("/User"), 2);
    EXPECT_EQ(folder.exists("/"), 2);
    EXPECT_EQ(folder.exists("b"), 0);
    EXPECT_EQ(folder.size("a"), 5);
    EXPECT_EQ(folder.size("b"), -1);
    int64_t secs = -7;
    // On failure the caller's value stays as it was, here -7.
    EXPECT_FALSE(folder.lastModified("b", secs));
    EXPECT_EQ(secs, -7);
    EXPECT_TRUE(folder.lastModified("a", secs));
    EXPECT_NEAR(static_cast<double>(secs), static_cast<double>(QDateTime::currentSecsSinceEpoch()), 100.0);

    // Here 1 is success, unlike in remove and makedir below, where success is 0. A missing file is
    // created but a missing parent folder is not, as the "/nofolder/u" case shows.
    EXPECT_EQ(folder.update("u", "abc", 3), 1);
    EXPECT_EQ(fs.read("User/u"), "abc");
    EXPECT_EQ(folder.update("u", "", 0), 1);
    EXPECT_EQ(folder.size("u"), 0);
    EXPECT_EQ(folder.update("/User", "x", 1), -1);
    // Null data is refused when the length is not zero.
    EXPECT_EQ(folder.update("u", nullptr, 4), -1);
    EXPECT_EQ(folder.update("/nofolder/u", "x", 1), -1);

    EXPECT_EQ(folder.remove("missing"), 1);
    EXPECT_EQ(folder.remove("/User"), 1);
    EXPECT_EQ(folder.remove("/"), 1);
    EXPECT_EQ(folder.remove("u"), 0);
    EXPECT_FALSE(onHost("User/u"));

    // Missing parents are created on the way, and a folder that already exists counts as success.
    EXPECT_EQ(folder.makedir("/Sys/Lib/deep"), 0);
    EXPECT_EQ(folder.exists("/Sys/Lib/deep"), 2);
    EXPECT_EQ(folder.makedir("/Sys/Lib/deep"), 0);
    EXPECT_EQ(folder.makedir("a/x"), -1);  // a is a file
}

TEST_F(HostFolderTest, MoveAndRename)
{
    fs.write("User/a", "A");
    fs.write("User/c", "C");
    fs.write("Sys/keep", "K");
    const HostFolder folder = at("/");
    // A rename stays in the old name's folder and takes only the last name.
    EXPECT_EQ(folder.rename("/User/a", "/Sys/b"), 0);
    EXPECT_EQ(fs.read("User/b"), "A");
    EXPECT_FALSE(onHost("Sys/b"));
    // The source was renamed above and is gone, which gives 1. A new name that is taken, empty or
    // ".." gives 2, and the root itself gives -1.
    EXPECT_EQ(folder.rename("/User/a", "z"), 1);
    EXPECT_EQ(folder.rename("/User/b", "c"), 2);
    EXPECT_EQ(folder.rename("/User/b", ".."), 2);
    EXPECT_EQ(folder.rename("/User/b", ""), 2);
    EXPECT_EQ(folder.rename("/", "x"), -1);
    EXPECT_EQ(fs.read("User/c"), "C");

    // A move never replaces an existing target, and it reports its failures with the single code
    // -1, whether source or target is the cause.
    EXPECT_EQ(folder.move("/User/b", "/Sys/keep"), -1);
    EXPECT_EQ(fs.read("Sys/keep"), "K");
    EXPECT_EQ(folder.move("/User/b", "/Sys/b"), 0);
    EXPECT_EQ(fs.read("Sys/b"), "A");
    EXPECT_EQ(folder.move("/User/b", "/Sys/x"), -1);
    EXPECT_EQ(folder.move("/", "/Sys/root"), -1);
    EXPECT_EQ(folder.move("/Sys", "/Sys/inside"), -1);  // a folder cannot go into itself
    EXPECT_EQ(fs.read("Sys/keep"), "K");
    EXPECT_EQ(folder.move("/Sys/b", "/"), -1);
}

TEST_F(HostFolderTest, Copy)
{
    fs.write("User/a", "new");
    fs.write("User/t", "old");
    QDir().mkpath(QString::fromStdString(fs.path() + "/User/dir/inner"));
    const HostFolder folder = at("/User");
    // A missing source gives 1, an existing target without leave to replace gives 2, and other
    // failures give -1.
    EXPECT_EQ(folder.copy("missing", "x", true), 1);
    EXPECT_EQ(folder.copy("a", "t", false), 2);
    EXPECT_EQ(fs.read("User/t"), "old");
    EXPECT_EQ(folder.copy("a", "t", true), 0);
    EXPECT_EQ(fs.read("User/t"), "new");
    EXPECT_EQ(folder.copy("a", "/Sys/fresh", false), -1);  // no such folder
    EXPECT_EQ(folder.copy("a", "fresh", false), 0);
    EXPECT_EQ(fs.read("User/fresh"), "new");
    // Copying a file onto itself keeps it.
    EXPECT_EQ(folder.copy("a", "/User/./a", true), 0);
    EXPECT_EQ(fs.read("User/a"), "new");
    // A folder in the way is not replaced.
    EXPECT_EQ(folder.copy("a", "dir", true), -1);
    EXPECT_EQ(folder.exists("dir/inner"), 2);
    EXPECT_EQ(folder.copy("dir", "dir2", true), -1);
}

TEST_F(HostFolderTest, KillDir)
{
    fs.write("User/one/f", "x");
    fs.write("User/tree/sub/.hidden", "x");
    fs.write("User/tree/g", "x");
    QDir().mkpath(QString::fromStdString(fs.path() + "/User/empty"));
    QDir().mkpath(QString::fromStdString(fs.path() + "/Flash"));
    const HostFolder folder = at("/");
    // Without the recursive flag a folder with content stays and the result is 2. A missing folder
    // gives 1, and a refusal gives -1.
    EXPECT_EQ(folder.killdir("/User/one", false), 2);
    EXPECT_EQ(folder.killdir("/User/one", true), 0);
    EXPECT_FALSE(onHost("User/one"));
    // The hidden file one level down must be removed too, or the folders above it could not go.
    EXPECT_EQ(folder.killdir("/User/tree", true), 0);
    EXPECT_FALSE(onHost("User/tree"));
    EXPECT_EQ(folder.killdir("/User/empty", false), 0);
    EXPECT_EQ(folder.killdir("/User/missing", true), 1);
    EXPECT_EQ(folder.killdir("/User/one", true), 1);

    fs.write("User/keep", "x");
    EXPECT_EQ(folder.killdir("/", true), -1);
    EXPECT_EQ(folder.killdir("/", false), -1);
    // The path is resolved before the check, so this names the root and is refused like "/"
    // itself.
    EXPECT_EQ(folder.killdir("/User/..", true), -1);
    EXPECT_EQ(folder.killdir("/User", true), -1);
    EXPECT_EQ(folder.killdir("/User", false), -1);
    EXPECT_EQ(at("/User").killdir("../../User", true), -1);
    EXPECT_EQ(fs.read("User/keep"), "x");
    // A volume stays even when it is empty, and so does one reached through
    // a link; the root's own trash goes once it is empty.
    EXPECT_EQ(folder.killdir("/Flash", false), -1);
    EXPECT_EQ(folder.killdir("/Flash", true), -1);
    // QFile::link takes the existing target first and the name of the new link second; "up"
    // therefore leads from /User back to the root.
    ASSERT_TRUE(QFile::link(QString::fromStdString(fs.path()), QString::fromStdString(fs.path() + "/User/up")));
    EXPECT_EQ(folder.killdir("/User/up/Flash", false), -1);
    EXPECT_TRUE(onHost("Flash"));
    fs.write("_Trash/x.txt", "x");
    // Even the recursive flag does not empty this folder. Once its one file is gone, the plain
    // call removes it.
    EXPECT_EQ(folder.killdir("/_Trash", true), -1);
    QFile::remove(QString::fromStdString(fs.path() + "/_Trash/x.txt"));
    EXPECT_EQ(folder.killdir("/_Trash", false), 0);
    EXPECT_FALSE(onHost("_Trash"));
}

// Every operation that takes an entry away refuses a volume with its own
// failure result: by its name, by a way through a link that names the root,
// and a link directly in the root that names a folder. A link further down
// that names a volume is an entry of its own and goes; so does the root's
// own trash.
TEST_F(HostFolderTest, VolumesStayWhateverAsks)
{
    for (const char* f : {"Flash", "User/Data", "_Trash"})
        QDir().mkpath(base() + "/" + f);
    // Three links with different roles: "up" names the root, "Card" sits in the root and so counts
    // as a volume, and "toFlash" names a volume from further down and so does not.
    ASSERT_TRUE(QFile::link(base(), base() + "/User/up"));
    ASSERT_TRUE(QFile::link(base() + "/User/Data", base() + "/Card"));
    ASSERT_TRUE(QFile::link(base() + "/Flash", base() + "/User/toFlash"));
    const HostFolder folder = at("/User");
    // killdir takes no link for a folder (1) and refuses the others (-1).
    const std::pair<const char*, short> volumes[] = {
        {"/Flash", -1}, {"/User/up/Flash", -1}, {"up/Flash", -1}, {"/Sys/../User", -1}, {"/Card", 1},
    };
    for (const auto& [volume, killdir] : volumes) {
        SCOPED_TRACE(volume);
        EXPECT_TRUE(folder.isVolume(folder.map(volume)));
        EXPECT_EQ(folder.move(volume, "/User/Data/moved"), -1);
        EXPECT_EQ(folder.rename(volume, "renamed"), -1);
        // For remove, 1 is the failure result, where move and rename answer -1.
        EXPECT_EQ(folder.remove(volume), 1);
        EXPECT_EQ(folder.killdir(volume, true), killdir);
    }
    EXPECT_TRUE(QFileInfo(base() + "/Flash").isDir());
    EXPECT_TRUE(QFileInfo(base() + "/Card").isSymLink());
    EXPECT_TRUE(QFileInfo(base() + "/User").isDir());
    EXPECT_FALSE(onHost("User/Data/moved"));

    for (const char* entry : {"/User/toFlash", "/_Trash", "/User/Data", "/"})
        EXPECT_FALSE(folder.isVolume(folder.map(entry))) << entry;
    // Renaming and removing act on the link itself; the check at the end shows that the folder it
    // named is still there.
    EXPECT_EQ(folder.rename("/User/toFlash", "link"), 0);
    EXPECT_EQ(folder.remove("/User/link"), 0);
    EXPECT_EQ(folder.move("/_Trash", "/User/Trash"), 0);
    EXPECT_EQ(folder.move("/User/Data", "/Flash/Data"), 0);
    EXPECT_TRUE(QFileInfo(base() + "/Flash").isDir());
    EXPECT_TRUE(onHost("Flash/Data"));
}

TEST_F(HostFolderTest, ListsInNameOrderWithHiddenNames)
{
    fs.write("d/b.txt", "1");
    fs.write("d/A.TXT", "22");
    fs.write("d/.hidden", "");
    fs.write("d/.DS_Store", "");
    fs.write("d/.svn/x", "");
    fs.write("d/c.dat", "");
    fs.write("d/Sub/x", "");
    const HostFolder folder = at("/d");

    short n = 0;
    Listed all = listOf(folder, 3, "", &n);
    // The order ignores case: by plain byte values "A.TXT" and "Sub" would both come before
    // "b.txt". The names .DS_Store and .svn are left out although .hidden is reported.
    EXPECT_EQ(all.names, (std::vector<std::string>{"..", ".hidden", "A.TXT", "b.txt", "c.dat", "Sub"}));
    EXPECT_EQ(n, 6);
    EXPECT_EQ(all.types, (std::vector<int>{2, 1, 1, 1, 1, 2}));

    EXPECT_EQ(listOf(folder, 1, "*.txt").names, (std::vector<std::string>{"A.TXT", "b.txt"}));
    // The question mark stands for exactly one character and letters match in either case, so
    // "c.dat" fails on its ending alone.
    EXPECT_EQ(listOf(folder, 1, "/d/?.TxT").names, (std::vector<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(listOf(folder, 2, "").names, (std::vector<std::string>{"..", "Sub"}));
    EXPECT_EQ(listOf(folder, 6, "").names, (std::vector<std::string>{"Sub"}));
    // Even the root lists "..", so a callback that walks the tree has to skip it.
    EXPECT_EQ(listOf(at("/"), 2, "/").names, (std::vector<std::string>{"..", "d"}));

    Listed first;
    first.stopAfter = 1;
    // The entry at which the callback stops is included in the count.
    EXPECT_EQ(folder.list(1, "", collect, "tag", &first), 1);
    EXPECT_EQ(first.names.size(), 1u);

    EXPECT_EQ(listOf(folder, 3, "/nothere/*", &n).names.size(), 0u);
    EXPECT_EQ(n, 0);
    // Without a callback the entries are just counted, giving the same 6 as the full listing
    // above.
    EXPECT_EQ(folder.list(3, "", nullptr, nullptr, nullptr), 6);
}

TEST_F(HostFolderTest, ListEntryRecord)
{
    fs.write("f", "12345");
    dirinfo seen;
    std::string name;
    auto keep = [](void* context, const char*, dirinfo* e) -> short {
        auto* out = static_cast<std::pair<dirinfo*, std::string*>*>(context);
        *out->first = *e;
        *out->second = e->name;
        return 1;
    };
    std::pair<dirinfo*, std::string*> out{&seen, &name};
    EXPECT_EQ(at().list(1, "/f", keep, nullptr, &out), 1);
    EXPECT_EQ(name, "f");
    EXPECT_EQ(seen.type, 1);
    EXPECT_EQ(seen.size, 5);
    EXPECT_EQ(seen.attributes, 0);
    EXPECT_GE(seen.month, 1);
    EXPECT_LE(seen.month, 12);
}

TEST_F(HostFolderTest, SplitsAndMergesFilePatterns)
{
    const struct { const char* cwd; const char* fileSpec; const char* folder; const char* name; short wild; } cases[] = {
        {"/User", "data/*.txt", "/User/data", "*.txt", 1},
        {"/User", "/x", "/", "x", 0},
        {"/User", "", "/User", "*", 0},
        {"/User", "abc", "/User", "abc", 0},
        {"/", "a/b", "/a", "b", 0},
        {"/User", "/Sys/Lib/", "/Sys/Lib", "", 0},
        {"/User", "\\x", "\\", "x", 0},
        {"/User", "dir\\*", "/User/dir", "*", 1},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that an output left unwritten would show up. The empty pattern
        // yields the name "*" but still returns 0, because the result reports a wildcard in the
        // given text.
        std::string folderPart = "junk", namePart = "junk";
        EXPECT_EQ(at(c.cwd).split(c.fileSpec, folderPart, namePart), c.wild) << c.fileSpec;
        EXPECT_EQ(folderPart, c.folder) << c.fileSpec;
        EXPECT_EQ(namePart, c.name) << c.fileSpec;
    }
    const struct { const char* cwd; const char* folder; const char* name; const char* out; } merges[] = {
        {"/User", "/Sys", "a", "/Sys/a"},
        {"/User", "/Sys/", "a", "/Sys/a"},
        {"/User", "sub", "a", "/User/sub/a"},
        {"/User", "", "a", "/User/a"},
        {"/", "sub", "a", "/sub/a"},
        {"/", "", "a", "/a"},
        {"/", "\\x\\", "a", "\\x\\a"},
    };
    for (const auto& m : merges) {
        std::string out = "junk";
        // A relative folder is put after the current directory, so "sub" and "a" under "/User"
        // give "/User/sub/a". A folder starting with a backslash is taken as absolute and keeps
        // its backslashes.
        at(m.cwd).merge(out, m.folder, m.name);
        EXPECT_EQ(out, m.out) << m.folder;
    }
}

// Hostile names and links: nothing outside the folder is read, written or
// removed.
class ConfinementTest : public HostFolderTest {
protected:
    TempFolder outside;
    void SetUp() override
    {
        outside.write("secret", "s");
        fs.write("User/a", "A");
        link("User/out", outside.path());
        // The target does not exist, so a host call that followed this link for writing would
        // create a file in the other folder.
        link("User/dangling", outside.path() + "/created");
        link("User/inner", fs.path() + "/User");
    }
    // Takes the link's place first and its target second, the reverse of QFile::link. The place is
    // relative to the folder, the target a full host path.
    void link(const std::string& at, const std::string& target)
    {
        ASSERT_TRUE(QFile::link(QString::fromStdString(target), QString::fromStdString(fs.path() + "/" + at)));
    }
    // Counting the entries, hidden ones included, catches a file created beside the secret as well
    // as a change to the secret itself.
    bool outsideIntact() const
    {
        return outside.read("secret") == "s"
            && QDir(QString::fromStdString(outside.path())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size() == 1;
    }
};

TEST_F(ConfinementTest, ClimbingNamesStayInside)
{
    const std::string outsideName = QFileInfo(QString::fromStdString(outside.path())).fileName().toStdString();
    const HostFolder folder = at("/User");
    for (const std::string& hostile : {"/../../" + outsideName + "/secret", "../../../" + outsideName + "/secret",
                                       outside.path() + "/secret", std::string("..\\..\\secret")}) {
        EXPECT_EQ(folder.exists(hostile), 0) << hostile;
        EXPECT_EQ(folder.open(hostile, 1), nullptr) << hostile;
        EXPECT_EQ(folder.remove(hostile), 1) << hostile;
        EXPECT_EQ(folder.copy(hostile, "copied", true), 1) << hostile;
    }
    // Must come after the loop: the climb stops at the root, so this folder and the file written
    // next lie exactly where the first two names lead, and the loop expects nothing there.
    EXPECT_EQ(folder.makedir("../../" + outsideName), 0);  // lands inside
    EXPECT_EQ(folder.update("/../../../" + outsideName + "/secret", "x", 1), 1);
    EXPECT_EQ(fs.read(outsideName + "/secret"), "x");
    EXPECT_TRUE(outsideIntact());
}

TEST_F(ConfinementTest, LinksLeadingOutsideAreNotFollowed)
{
    const HostFolder folder = at("/User");
    EXPECT_EQ(folder.exists("out"), 0);
    EXPECT_EQ(folder.exists("out/secret"), 0);
    EXPECT_EQ(folder.size("out/secret"), -1);
    EXPECT_EQ(folder.open("out/secret", 1), nullptr);
    EXPECT_EQ(folder.open("out/new", 2), nullptr);
    EXPECT_EQ(folder.open("dangling", 6), nullptr);
    EXPECT_EQ(folder.update("dangling", "x", 1), -1);
    EXPECT_EQ(folder.update("out/secret", "x", 1), -1);
    EXPECT_EQ(folder.makedir("out/d"), -1);
    // A source behind an outside link is reported as missing with 1, while a target behind one
    // fails with -1.
    EXPECT_EQ(folder.copy("out/secret", "stolen", true), 1);
    EXPECT_EQ(folder.copy("a", "out/secret", true), -1);
    EXPECT_EQ(folder.copy("a", "dangling", true), -1);
    EXPECT_EQ(folder.copy("a", "out/x", true), -1);
    EXPECT_EQ(folder.move("a", "out/a"), -1);
    EXPECT_EQ(folder.rename("out/secret", "b"), 1);
    EXPECT_EQ(folder.remove("out/secret"), 1);
    EXPECT_EQ(folder.killdir("out", true), 1);
    std::string cwd = "/User";
    EXPECT_EQ(folder.chdir("out", cwd), -1);
    EXPECT_EQ(cwd, "/User");
    EXPECT_EQ(listOf(folder, 3, "out/*").names.size(), 0u);
    // Links leading out do not appear in a listing, not even the dangling one, but a link staying
    // inside does.
    EXPECT_EQ(listOf(folder, 7, "").names, (std::vector<std::string>{"a", "inner"}));
    EXPECT_TRUE(outsideIntact());

    // Links that go round in a circle lead nowhere.
    link("User/loop1", fs.path() + "/User/loop2");
    link("User/loop2", fs.path() + "/User/loop1");
    EXPECT_EQ(folder.exists("loop1"), 0);
    EXPECT_EQ(folder.open("loop1", 6), nullptr);

    // A link that stays inside works like the folder it names.
    EXPECT_EQ(folder.exists("inner/a"), 1);
    EXPECT_EQ(folder.chdir("inner", cwd), 0);

    // Removing a link removes the link alone.
    EXPECT_EQ(folder.remove("out"), 0);
    EXPECT_EQ(folder.remove("dangling"), 0);
    EXPECT_EQ(folder.exists("out"), 0);
    EXPECT_TRUE(outsideIntact());
}

TEST_F(ConfinementTest, TheTruePlaceOfAnEntryResolvesLinksInside)
{
    fs.write("User/sub/f", "x");
    link("User/sub/up", fs.path() + "/User");
    const HostFolder folder = at("/User");
    // The third case passes two links: "sub/up" is /User, "inner" is /User again, and "sub" below
    // it gives "/User/sub". An entry without a place inside the folder gives an empty string.
    const struct { const char* path; const char* real; } cases[] = {
        {"/", "/"}, {"a", "/User/a"}, {"inner", "/User"}, {"sub/up/inner/sub", "/User/sub"},
        {"out", ""}, {"dangling", ""}, {"missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folder.realPath(c.path), c.real) << c.path;
}

TEST_F(ConfinementTest, RecursiveRemovalNeverDescendsThroughLinks)
{
    fs.write("User/tree/f", "x");
    link("User/tree/out", outside.path());
    // This link names the folder that holds the tree, so descending through it would remove
    // "User/a" as well.
    link("User/tree/up", fs.path() + "/User");
    const HostFolder folder = at("/");
    EXPECT_EQ(folder.killdir("/User/tree", true), 0);
    EXPECT_FALSE(onHost("User/tree"));
    EXPECT_EQ(fs.read("User/a"), "A");
    EXPECT_TRUE(outsideIntact());
    EXPECT_EQ(folder.killdir("/User/inner", true), 1);  // a link is not a folder to empty
    EXPECT_EQ(fs.read("User/a"), "A");

    // A link naming the root gives no way around the refusals.
    link("User/root", fs.path());
    fs.write("Sys/keep", "K");
    // Through the link this is really /Sys, a volume, and the refusal goes by that true place and
    // not by the depth of the path.
    EXPECT_EQ(folder.killdir("/User/root/Sys", true), -1);
    EXPECT_EQ(folder.killdir("/User/root/User/root/User", true), -1);
    EXPECT_EQ(fs.read("Sys/keep"), "K");
    EXPECT_EQ(fs.read("User/a"), "A");
    fs.write("User/sub/f", "x");
    // An ordinary folder reached through the same link can still be removed, so the link alone is
    // no ground for refusal.
    EXPECT_EQ(folder.killdir("/User/root/User/sub", true), 0);
    EXPECT_FALSE(onHost("User/sub"));
}

TEST_F(ConfinementTest, LongNamesAndBadFoldersFailCleanly)
{
    // Far longer than the 255 bytes that Linux file systems commonly allow for one name, so the
    // host calls themselves fail.
    const std::string longName(5000, 'n');
    const HostFolder folder = at("/User");
    EXPECT_EQ(folder.exists(longName), 0);
    EXPECT_EQ(folder.open(longName, 2), nullptr);
    EXPECT_EQ(folder.update(longName, "x", 1), -1);
    EXPECT_EQ(folder.makedir(longName), -1);
    EXPECT_EQ(folder.copy("a", longName, true), -1);
    EXPECT_EQ(folder.rename("a", longName), -1);
    EXPECT_EQ(fs.read("User/a"), "A");

    const HostFolder none("", "/");
    EXPECT_EQ(none.exists("/"), 0);
    EXPECT_EQ(none.open("/etc/passwd", 1), nullptr);
    EXPECT_EQ(none.makedir("/x"), -1);
    // The null context would be dereferenced by collect on the first entry; with no folder there
    // are no entries, so it is not called.
    EXPECT_EQ(none.list(3, "/", collect, "tag", nullptr), 0);
    std::string cwd = "/";
    EXPECT_EQ(none.chdir("/etc", cwd), -1);
}
