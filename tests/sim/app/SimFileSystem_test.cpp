/*
 * Runs the simulator's start-up check of its file system folder against a temporary directory that
 * holds the seed folders, the documents folder and an ini file for the settings. Each check
 * returns the chosen folder, whether seeding took place and a log of failures, and it stores the
 * folder and a version number in the settings. State passes from one call to the next through
 * those settings and the files on disk, so many tests call the check once to seed and again after
 * changing something. The last test covers the single-file copy by itself.
 */
#include "sim/app/SettingsKeys.h"
#include "sim/app/SimFileSystem.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using vell::test::TempFolder;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

class SeedingTest : public ::testing::Test {
protected:
    SeedingTest()
        : settings(q(root.path()) + "/settings.ini", QSettings::IniFormat)
    {
        root.write("seed/FileSys_6.2.3/Sys/autost", "autostart program");
        root.write("seed/FileSys_6.2.3/User/data.txt", "user data");
        // A dot file, which directory listings leave out unless hidden entries are asked for;
        // seeding must copy it too.
        root.write("seed/FileSys_6.2.3/Flash/.hidden", "flash");
        root.write("seed/FileSys_extra/readme", "extra");
        // Lies beside the FileSys folders, not in one, so it must not be copied.
        root.write("seed/other.txt", "not a seed");
        seed = q(root.path()) + "/seed";
        documents = q(root.path()) + "/Documents";
        appDir = documents + "/VellSim";
    }

    // Declared before settings, whose path is built from it. Destruction runs in reverse, so the
    // settings are written out while the folder still exists.
    TempFolder root;
    QSettings settings;
    QString seed;
    QString documents;
    QString appDir;
};

TEST_F(SeedingTest, FirstStartSeedsEveryFileSysFolder)
{
    // Nothing is stored yet and the documents folder does not exist, so the check must create the
    // whole path.
    const sim_filesys::Choice choice = sim_filesys::checkFileSystem(settings, documents, seed);
    EXPECT_TRUE(choice.seeded);
    EXPECT_TRUE(choice.log.isEmpty()) << choice.log.toStdString();
    EXPECT_EQ(choice.appDir, appDir);
    EXPECT_EQ(choice.fileSys, appDir + "/FileSys_6.2.3");
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_6.2.3/Sys/autost"), "autostart program");
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_6.2.3/Flash/.hidden"), "flash");
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_extra/readme"), "extra");
    EXPECT_FALSE(QFile::exists(appDir + "/other.txt"));
    EXPECT_EQ(settings.value(settings_sim_filesys).toString(), choice.fileSys);
    EXPECT_EQ(settings.value(settings_sim_fsver).toInt(), 4);

    // Current version and default folder present: no second seeding.
    root.write("Documents/VellSim/FileSys_6.2.3/User/data.txt", "changed by the instrument");
    // The edited file would return to "user data" if the folder were seeded again.
    EXPECT_FALSE(sim_filesys::checkFileSystem(settings, documents, seed).seeded);
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_6.2.3/User/data.txt"), "changed by the instrument");
}

TEST_F(SeedingTest, AnOlderVersionSeedsAgainOverTheCopies)
{
    sim_filesys::checkFileSystem(settings, documents, seed);
    root.write("Documents/VellSim/FileSys_6.2.3/User/data.txt", "old");
    // One below the current 4, which is enough to force seeding although the default folder is
    // present.
    settings.setValue(settings_sim_fsver, 3);
    settings.setValue(settings_sim_filesys, "/somewhere/else");
    const sim_filesys::Choice choice = sim_filesys::checkFileSystem(settings, documents, seed);
    EXPECT_TRUE(choice.seeded);
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_6.2.3/User/data.txt"), "user data");
    // Seeding resets the choice to the default FileSys_6.2.3; the stored path is not kept, nor is
    // the FileSys_6.2.1 fallback used.
    EXPECT_EQ(settings.value(settings_sim_filesys).toString(), appDir + "/FileSys_6.2.3");
}

TEST_F(SeedingTest, StoredFolderIsKeptOrReplacedByTheFallback)
{
    // Seeds first, so that the calls below find the current version and the default folder and
    // only have to judge the stored path.
    sim_filesys::checkFileSystem(settings, documents, seed);
    // Inside the simulator's folder: kept.
    settings.setValue(settings_sim_filesys, appDir + "/FileSys_extra");
    EXPECT_EQ(sim_filesys::checkFileSystem(settings, documents, seed).fileSys, appDir + "/FileSys_extra");
    // Writable folder elsewhere: kept.
    const QString elsewhere = q(root.path()) + "/seed";
    settings.setValue(settings_sim_filesys, elsewhere);
    EXPECT_EQ(sim_filesys::checkFileSystem(settings, documents, seed).fileSys, elsewhere);
    // Deleted folder: the fallback, stored.
    settings.setValue(settings_sim_filesys, q(root.path()) + "/gone");
    // Not the same name as the seeded default, and not among the seed folders.
    const QString fallback = appDir + "/FileSys_6.2.1";
    EXPECT_EQ(sim_filesys::checkFileSystem(settings, documents, seed).fileSys, fallback);
    EXPECT_EQ(settings.value(settings_sim_filesys).toString(), fallback);
}

TEST_F(SeedingTest, NoSeedFolderCreatesTheEmptySimulatorFolder)
{
    const sim_filesys::Choice choice =
        sim_filesys::checkFileSystem(settings, documents, q(root.path()) + "/nothing-here");
    // A missing seed folder is no failure: nothing is logged and the version is stored all the
    // same.
    EXPECT_TRUE(choice.log.isEmpty());
    EXPECT_TRUE(QDir(appDir).exists());
    EXPECT_EQ(settings.value(settings_sim_fsver).toInt(), 4);
    // The default folder is missing, so the next start seeds again.
    EXPECT_TRUE(sim_filesys::checkFileSystem(settings, documents, seed).seeded);
}

TEST_F(SeedingTest, FailuresAreLoggedAndTheRestIsCopied)
{
    // A folder where a seed file must go cannot be replaced by the file.
    QDir().mkpath(appDir + "/FileSys_6.2.3/Sys/autost");
    const sim_filesys::Choice choice = sim_filesys::checkFileSystem(settings, documents, seed);
    // A failure takes two lines, the full path of the source file and then the folder it was meant
    // for, without the file name.
    const QString expected = "Failed to copy file " + seed + "/FileSys_6.2.3/Sys/autost\n"
        + "  to: " + appDir + "/FileSys_6.2.3/Sys\n";
    // Comparing the whole log also proves that no other file failed.
    EXPECT_EQ(choice.log, expected);
    EXPECT_EQ(root.read("Documents/VellSim/FileSys_6.2.3/User/data.txt"), "user data");
    // A failed copy does not keep the version from being stored.
    EXPECT_EQ(settings.value(settings_sim_fsver).toInt(), 4);
}

TEST_F(SeedingTest, UncreatableFolderIsLogged)
{
    root.write("Documents/VellSim", "a file in the way");
    const sim_filesys::Choice choice = sim_filesys::checkFileSystem(settings, documents, seed);
    // The log ends after this one line, so no copy failures for the single files follow it.
    EXPECT_EQ(choice.log, "Failed to create directory " + appDir + "\n");
}

TEST(CopyFile, ReplacesTheDestinationAndKeepsItWhenTheCopyFails)
{
    TempFolder root;
    const QString dir = q(root.path());
    root.write("source", "new content");
    root.write("target", "old content");
    // QFile::copy by itself refuses an existing destination, so replacing one is a promise that
    // copyfile has to keep.
    EXPECT_TRUE(sim_filesys::copyfile(dir + "/source", dir + "/target"));
    EXPECT_EQ(root.read("target"), "new content");

    // A missing source fails and leaves the destination alone.
    EXPECT_FALSE(sim_filesys::copyfile(dir + "/missing", dir + "/target"));
    EXPECT_EQ(root.read("target"), "new content");
    // A folder is not a file to copy.
    QDir().mkpath(dir + "/folder");
    EXPECT_FALSE(sim_filesys::copyfile(dir + "/folder", dir + "/target"));
    EXPECT_EQ(root.read("target"), "new content");
    // Nothing but the files themselves is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
}

}  // namespace
