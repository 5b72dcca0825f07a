/*
 * Checks the calibration file dev/.vcal inside a temporary folder that serves as the device's file
 * system: the exact text written, how values are found when it is read, and what happens when it
 * is missing or cannot be used. Reading changes only the members whose values are found, so the
 * tests fill the record with known numbers first. A last test covers the two host services.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <sys/wait.h>

#include "TestEnvironment.h"
#include "hardware/DeviceCalibration.h"
#include "device/HostServices.h"
#include "device/QelThread.h"

using vell::test::TempFolder;

namespace {

class CalibrationTest : public testing::Test {
protected:
    // Declared before the thread, so the folder is removed only after the thread that uses it as
    // its base is gone.
    TempFolder fs;
    qel_thread thread;
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
        fs.write("dev/keep", "");
    }
    // Each member gets its own position as its value, so a preset that was kept can be recognised
    // in a result.
    static vcal_params_t preset() { return {1, 2, 3, 4, 5, 6, 7}; }
    // The order matches the members' order in the record; a vector can be compared and printed
    // whole.
    static std::vector<double> values(const vcal_params_t& p)
    {
        return {p.v5ref, p.v12max, p.v12min, p.v8_1max, p.v8_1min, p.v8_2max, p.v8_2min};
    }
};

// Values have four decimals. The date has no dash between month and day: March 3 is 2024-0303.
const char* const kWritten =
    "\n<vcal>\n\t<v5\n\t\tref=\"5.0000\"/>"
    "\n\t<v12bit\n\t\tmax=\"4095.0000\"\n\t\tmin=\"0.0000\"/>"
    "\n\t<v8bit1\n\t\tmax=\"255.0000\"\n\t\tmin=\"0.0000\"/>"
    "\n\t<v8bit2\n\t\tmax=\"255.0000\"\n\t\tmin=\"0.0000\"/>"
    "\n\t<date>\n\t\t2024-0303 09:05:07\n\t</date>\n</vcal>";

}  // namespace

TEST_F(CalibrationTest, WritesTheRecordByteForByteAndReadsItBack)
{
    fs.write("dev/.vcal", std::string(500, 'x'));  // an older, longer file is replaced whole
    const vcal_params_t written{5, 4095, 0, 255, 0, 255, 0};
    EXPECT_EQ(vcal_params_write(&written, 2024, 3, 3, 9, 5, 7), 0);
    EXPECT_EQ(fs.read("dev/.vcal"), kWritten);

    vcal_params_t read = preset();
    vcal_params_get(&read);
    EXPECT_EQ(values(read), values(written));

    // Negative values, a fraction and the smallest step that four decimals can hold must all come
    // back exactly.
    const vcal_params_t odd{-1.25, 1e3, -0.5, 0.0001, 2, 3, 4};
    EXPECT_EQ(vcal_params_write(&odd, 2024, 12, 31, 23, 59, 59), 0);
    read = preset();
    vcal_params_get(&read);
    EXPECT_EQ(values(read), values(odd));
}

TEST_F(CalibrationTest, EachValueIsSearchedFromTheStart)
{
    // A number from 1 to 7 in its own position is the preset left alone. Names match in either
    // case: <V5 REF="5"/> sets the first value.
    const struct { const char* text; std::vector<double> expected; } cases[] = {
        // min before max; tags in another order
        {"<vcal><v8bit1 min=\"10\" max=\"20\"/><v12bit min=\"1.5\" max=\"2.5\"/><v5 ref=\"4.9\"/></vcal>",
         {4.9, 2.5, 1.5, 20, 10, 6, 7}},
        // no v8bit2 tag: the last two keep the preset
        {"<V5 REF=\"5\"/><v12bit max=\"1\" min=\"0\"/><v8bit1 max=\"2\" min=\"0\"/>", {5, 1, 0, 2, 0, 6, 7}},
        // the attribute search runs past its tag: v12bit takes v8bit1's max
        {"<v12bit\n min=\"3\"/>\n<v8bit1 max=\"99\" min=\"8\"/>", {1, 99, 3, 99, 8, 6, 7}},
        // CR LF line ends and a value that is not a number
        {"<v5\r\n ref=\"abc\"/>\r\n<v8bit2 max=\"-7e1\" min=\"+3\"/>", {1, 2, 3, 4, 5, -70, 3}},
        {"", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        fs.write("dev/.vcal", c.text);
        // Filled again for each case, or values from the case before would pass for ones that were
        // kept.
        vcal_params_t read = preset();
        vcal_params_get(&read);
        EXPECT_EQ(values(read), c.expected) << c.text;
    }
}

TEST_F(CalibrationTest, MissingOrUnwritableFiles)
{
    vcal_params_t read = preset();
    vcal_params_get(&read);  // no file: nothing changes
    EXPECT_EQ(values(read), values(preset()));
    // A null record is accepted: the call only has to return.
    vcal_params_get(nullptr);

    const vcal_params_t any = preset();
    EXPECT_EQ(vcal_params_write(nullptr, 2024, 1, 1, 0, 0, 0), 1);
    // Writing does not create the folder, so without it the call fails with 1.
    ASSERT_TRUE(QDir(QString::fromStdString(fs.path() + "/dev")).removeRecursively());
    EXPECT_EQ(vcal_params_write(&any, 2024, 1, 1, 0, 0, 0), 1);  // no /dev folder

    // A calibration file that is a link to a file outside is neither read
    // nor written.
    TempFolder outside;
    outside.write("target", "<v5 ref=\"42\"/>");
    // Brings the dev folder back, so that the link can be placed in it.
    fs.write("dev/keep", "");
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside.path() + "/target"),
                            QString::fromStdString(fs.path() + "/dev/.vcal")));
    // The record still holds the preset from above; 42 here would mean that the link was followed.
    vcal_params_get(&read);
    EXPECT_EQ(read.v5ref, 1);
    EXPECT_EQ(vcal_params_write(&any, 2024, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(outside.read("target"), "<v5 ref=\"42\"/>");
}

TEST(HostServices, CoprocessorAndShell)
{
    EXPECT_EQ(HasCoPro(), 1);
    // As with the C library's system, a null command asks whether a shell is available, and
    // non-zero means yes.
    EXPECT_NE(SystemCall(nullptr), 0);
    // The result is a wait status and not the exit code itself, so it has to be taken apart with
    // the macros.
    const int status = SystemCall("exit 3");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}
