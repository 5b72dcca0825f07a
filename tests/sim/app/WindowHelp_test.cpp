// vellsim --help answers on standard output before any window is made, so
// that it answers where no window could start.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

TEST(WindowHelp, TheWindowAnswersHelpOnStandardOutputWithoutAWindow)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt cannot start a window application on a platform it has no plugin for, so the program can
    // pass only if it answers before it makes one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELL_BIN_DIR "/vellsim"), {QStringLiteral("--help")});
    // Also false when the program could not be started; errorString then tells why.
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const std::string out = process.readAllStandardOutput().toStdString();
    // A complaint from Qt about the platform would show up here.
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    // rfind from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(out.rfind("usage: vellsim [Qt options]\n", 0), 0u) << out;
    EXPECT_NE(out.find("vellsim-headless --help"), std::string::npos) << out;
}
