// The two manuals the build renders beside the application, read back as
// text: the language manual names every keyword with its number and every
// run-time error with its number; the user guide names the opening menu's
// entries and the tool windows.

#include "sim/app/CommWidget.h"
#include "sim/app/GraphMonitor.h"
#include "sim/app/SimCtrl.h"

#include "compiler/InstructionInfo.h"
#include "os/QelOS.h"
#include "values/RuntimeErrorTexts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The text of a built PDF as pdftotext reads it, every run of white space
// (line and page breaks too) made one blank.
QString ManualText(const QString& name)
{
    const QString pdf = QStringLiteral(VELL_BIN_DIR "/") + name;
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, "-"});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << pdf.toStdString() << ": "
                      << reader.errorString().toStdString() << " " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

TEST(Manuals, TheLanguageManualListsEveryKeywordAndEveryRunTimeError)
{
    const QString text = ManualText(QStringLiteral("Using_the_VellQx-v6.2.pdf"));
    ASSERT_FALSE(text.isEmpty());
    int keywords = 0;
    for (const InstructionInfo& row : kInstructionRows) {
        if (!row.isKeyword)
            continue;
        ++keywords;
        // Both texts of 121 stand with their number.
        const QString entry = QStringLiteral("%1 (%2)").arg(QString::fromLatin1(row.text)).arg(int(row.code));
        EXPECT_TRUE(text.contains(entry)) << entry.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.description).simplified())) << row.text;
    }
    EXPECT_EQ(keywords, 526);
    for (const RuntimeErrorText& error : kRuntimeErrorTexts) {
        const QString entry = QStringLiteral("%1: %2").arg(error.code).arg(QString::fromLatin1(error.text));
        EXPECT_TRUE(text.contains(entry)) << entry.toStdString();
    }
    // The internal instructions are the compiler's, not the programmer's.
    EXPECT_FALSE(text.contains(QStringLiteral("RELSTRUCTADDR")));
}

TEST(Manuals, TheUserGuideNamesTheOpeningMenuAndTheToolWindows)
{
    const QString text = ManualText(QStringLiteral("VellSim_UserGuide.pdf"));
    ASSERT_FALSE(text.isEmpty());
    const QStringList entries = QString::fromLatin1(QelOS::kOpeningMenu).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 7);
    for (const QString& entry : entries) {
        const QRegularExpression word("\\b" + QRegularExpression::escape(entry) + "\\b");
        EXPECT_TRUE(text.contains(word)) << entry.toStdString();
    }

    QSettings settings{QStringLiteral("Nuvaro"), QStringLiteral("simVell")};
    const SimCtrl simulation(&settings);
    const GraphMonitor graphics(10, &settings);
    const CommWidget comm(&settings);
    for (const QWidget* window : {static_cast<const QWidget*>(&simulation), static_cast<const QWidget*>(&graphics),
                                  static_cast<const QWidget*>(&comm)}) {
        ASSERT_FALSE(window->windowTitle().isEmpty());
        EXPECT_TRUE(text.contains(window->windowTitle())) << window->windowTitle().toStdString();
    }
}

}  // namespace
