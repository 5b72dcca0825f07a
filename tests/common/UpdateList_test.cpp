/*
 * Checks the text side of the updater: how two versions compare, which lines of a release list are
 * offered, under which name a file is stored and which names count as installers. Plain strings go
 * in and the results are compared directly, without a server or a window on screen.
 */
#include "common/UpdateList.h"
#include "common/UpdateWindow.h"

#include <gtest/gtest.h>

namespace {

// 64 hex digits, the length of a SHA-256 digest.
const QByteArray digestA(64, 'a');

TEST(UpdateVersion, ComparesNumbersThenTexts)
{
    struct Case {
        const char* server;
        unsigned expected;
    };
    // 0 is the same version, 1 a newer one on the server, 2 an older one. Versions read as decimal
    // numbers, so 2012.39 is below 2012.4. With equal numbers a different text counts as 1, as
    // 2012.40 does.
    const Case cases[] = {
        {"2012.4", 0},  {"2012.5", 1}, {"2011.9", 2}, {"2012.40", 1}, {"2012.4a", 1},
        {"2013", 1},    {"", 2},       {"beta", 2},   {"2012.39", 2}, {" 2012.4", 1},
        {"nan", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateWindow::compareVersion("2012.4", QString::fromLatin1(c.server)), c.expected) << c.server;
    // A text that reads as no number is still the same version as itself.
    for (const char* version : {"nan", "NaN2", "-nan(1)"})
        EXPECT_EQ(UpdateWindow::compareVersion(version, version), 0u) << version;
}

TEST(UpdateList, TakesTheLinesOfTheOwnTagWithFourFieldsOrMore)
{
    // Runs of tabs count as one separator and a leading tab is skipped, so the file name is the
    // fourth filled field and the digest the fifth.
    const QByteArray list = "apps_mac64\t2013.1\tx\tVell-mac.dmg\n"
                            "apps_linux64\t\t2012.5\t\tnotes\tVell-2012.5.tar.gz\t" + digestA + "\r\n"
                            "apps_linux64\t2012.6\tnotes\n"        // three fields: ignored
                            "APPS_LINUX64\t2012.7\tx\ty.tar.gz\n"  // the tag is case-sensitive
                            "\tapps_linux64\t2012.8\tx\tz.tar.gz\textra\tmore\n"
                            "\n";
    const QList<UpdateEntry> entries = update_list::matching(list, "apps_linux64");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].version, "2012.5");
    EXPECT_EQ(entries[0].fileName, "Vell-2012.5.tar.gz");
    EXPECT_EQ(entries[0].sha256, digestA);
    EXPECT_EQ(entries[1].version, "2012.8");
    EXPECT_EQ(entries[1].fileName, "z.tar.gz");
    // "extra" is no digest.
    EXPECT_TRUE(entries[1].sha256.isEmpty());
}

TEST(UpdateList, StoresUnderTheLastPartOfTheNameOnly)
{
    struct Case {
        const char* name;
        const char* stored;
    };
    // Both kinds of slash separate. The last literal is split because \x01b would be read as one
    // hex escape.
    const Case cases[] = {
        {"linux/Vell.tar.gz", "Vell.tar.gz"},
        {"../../.bashrc", ".bashrc"},
        {"..\\..\\evil.sh", "evil.sh"},
        {"/etc/passwd", "passwd"},
        {"..", ""},
        {"dir/..", ""},
        {"dir/.", ""},
        {"dir/", ""},
        {"a\x01" "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(update_list::baseName(QString::fromLatin1(c.name)), QString::fromLatin1(c.stored)) << c.name;

    // A line whose name leaves nothing to store under is not offered.
    const QList<UpdateEntry> entries =
        update_list::matching("apps_linux64\t2013\tx\tdir/..\n" "apps_linux64\t2013\tx\tgood/name.tgz\n", "apps_linux64");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].remoteName, "good/name.tgz");
    EXPECT_EQ(entries[0].fileName, "name.tgz");
}

TEST(UpdateList, InstallerNamesAreCaseSensitive)
{
    EXPECT_TRUE(UpdateWindow::isNewTavo("Vell.dmg"));
    EXPECT_TRUE(UpdateWindow::isNewTavo("setup.exe"));
    EXPECT_FALSE(UpdateWindow::isNewTavo("setup.EXE"));
    EXPECT_FALSE(UpdateWindow::isNewTavo("Vell.tar.gz"));
}

}  // namespace
