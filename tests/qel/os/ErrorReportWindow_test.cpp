/*
 * Runs the runtime error report on the OS thread while the test thread plays the user. runOnOs
 * starts a job that stops in a key wait, waitForKeyWait tells the test that the screen can be
 * read, press answers, and waitDone waits for the job's end. Reading the rows without that wait
 * could catch a screen not yet drawn. A non-fatal report returns to its caller, a fatal one leaves
 * by AppStop.
 */
#include <string>

#include "OsThreadFixture.h"
#include "TestEnvironment.h"
#include "console/KeyCodes.h"
#include "values/AppStop.h"
#include "values/RuntimeError.h"

using vell::test::TempFolder;

namespace {

class ErrorReport : public OsThread {
protected:
    // Makes the temporary folder the root, so /Sys/ErrorMessage in the dialog is Sys/ErrorMessage
    // under fs.
    void SetUp() override { thread.setFileSystemBase(QString::fromStdString(fs.path() + "/")); }

    // Looks at each of the eight rows by itself, so text broken across two rows is not found.
    bool onScreen(const std::string& text)
    {
        for (int r = 1; r <= 8; ++r)
            if (row(r).find(text) != std::string::npos)
                return true;
        return false;
    }

    TempFolder fs;
};

}  // namespace

TEST_F(ErrorReport, ANonFatalReportSavesItsLinesAndReturns)
{
    // The old text lets the test tell replacing from appending.
    fs.write("Sys/ErrorMessage", "an older report that is much longer than the new one\n");
    bool returned = false;
    ASSERT_TRUE(runOnOs([&](QelOS&) {
        QELruntime_error("Something odd", rtNotFatal, "the details");
        returned = true;
    }));
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_NE(std::string::npos, row(1).find("QEL RunTime Error"));
    EXPECT_NE(std::string::npos, row(2).find("ERROR: Something odd"));
    EXPECT_NE(std::string::npos, row(3).find("Details: the details"));
    EXPECT_NE(std::string::npos, row(8).find("Save"));
    EXPECT_NE(std::string::npos, row(8).find("OK"));
    EXPECT_FALSE(onScreen("Abort"));

    // Save asks for the file, offering /Sys/ErrorMessage; it exists, so the
    // dialog asks how to write it, and O replaces it.
    press('s');
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_EQ(row(1).substr(0, 9), "Dir: /Sys");
    EXPECT_EQ(row(2).substr(0, 17), "File:ErrorMessage");
    EXPECT_TRUE(onScreen("Save Error Message"));
    press(13);
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_TRUE(onScreen("Overwrite, Append, or Cancel?"));
    press('o');
    ASSERT_TRUE(waitForKeyWait());
    const std::string saved = fs.read("Sys/ErrorMessage");
    // Position 0 means the file begins with the new report; after an append the older text would
    // come first.
    EXPECT_EQ(0u, saved.find("ERROR: Something odd\nDetails: the details\nCommand: "));
    EXPECT_EQ(std::string::npos, saved.find("older"));
    EXPECT_NE(std::string::npos, saved.find("\nQEL Stack:\n"));
    EXPECT_TRUE(onScreen("QEL RunTime Error"));  // the report is shown again

    // This key closes the report, and only then does the call in the job return.
    press(MakeKeyCode(SoftKeyNumber(5)));
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(returned);
    for (int r = 1; r <= 8; ++r)
        EXPECT_EQ(std::string(40, ' '), row(r)) << r;
}

TEST_F(ErrorReport, AFatalReportOffersAbortAndHalts)
{
    std::string halted;
    ASSERT_TRUE(runOnOs([&](QelOS&) {
        // Caught inside the job, so the halt is recorded there instead of leaving the job as an
        // exception.
        try {
            QELruntime_error("Fatal thing", rtFatal, nullptr);
        } catch (const AppStop&) {
            halted = "halted";
        }
    }));
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_NE(std::string::npos, row(8).find("Abort"));
    EXPECT_NE(std::string::npos, row(2).find("ERROR: Fatal thing"));
    // With null details the Details line is left out.
    EXPECT_EQ(std::string::npos, row(3).find("Details:"));
    press('x');  // any other key: the report stays
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_TRUE(onScreen("QEL RunTime Error"));
    press(27);
    // The report is gone and the halt is said in a message box.
    ASSERT_TRUE(waitForKeyWait());
    EXPECT_FALSE(onScreen("QEL RunTime Error"));
    EXPECT_TRUE(onScreen("QEL Program Halted"));
    // The job is waiting in the halt box, so it needs this Enter before it can finish.
    press(13);
    ASSERT_TRUE(waitDone());
    EXPECT_EQ("halted", halted);
}
