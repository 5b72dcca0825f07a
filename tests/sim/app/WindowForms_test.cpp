// The window's forms keep the object names, texts, layout and translation
// context that stored settings, style sheets and translations know them by.
#include "sim/app/CommWidget.h"
#include "sim/app/SimPrefsDialog.h"
#include "ui_CommWidgetForm.h"

#include "FormParts.h"
#include "TestEnvironment.h"

#include <QGridLayout>
#include <QStyle>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace {

using vell::test::FormPart;

TEST(WindowForms, SerialWindowKeepsItsNamesTextsLayoutAndContext)
{
    // An entry gives a part's class, its object name and, where it has one to check, its text. The
    // texts are those the form starts with: the status label reads "inactive" here, before a port
    // button has been clicked.
    const std::vector<FormPart> parts = {
        {"CommWidget", "CommWidget", "Comm Status"},
        {"QGridLayout", "gridLayout"},
        {"QGroupBox", "configBox", "Current Configuration"},
        {"QVBoxLayout", "configLayout"},
        {"QHBoxLayout", "realPortRow"},
        {"QRadioButton", "realPortBtn", "Use:"},
        {"QComboBox", "serialPortBox"},
        {"QLabel", "portStatusLabel", "inactive"},
        {"QRadioButton", "simPortBtn", "Use simulated port"},
        {"QSplitter", "splitter"},
        {"QGroupBox", "groupBox_2", "Input"},
        {"QVBoxLayout", "inputLayout"},
        {"QHBoxLayout", "sendRow"},
        {"QComboBox", "sendModeBox"},
        {"QPushButton", "sendButton", "Send Line"},
        {"QLabel", "label", "Eol:"},
        {"QComboBox", "eolBox"},
        {"QPlainTextEdit", "inputEdit"},
        {"QGroupBox", "outGroupBox", "Log RS-232 output from simulator"},
        {"QVBoxLayout", "outLayout"},
        {"QPlainTextEdit", "outputEdit"},
    };
    // Made as the main window makes it: a child that turns itself into a
    // window, so its top margin is a child's.
    QWidget owner;
    // Declared after owner, so it is destroyed first and takes itself off its parent's list. The
    // other way round, the parent would delete a child that lives on the stack.
    CommWidget window(nullptr, &owner);
    vell::test::expectFormParts(window, parts);
    // A style may give a window and a child different margins, so the expected top margin is asked
    // for with an option that describes a child. The other three sides are a fixed 4.
    const QStyleOption child;   // no State_Window
    const int childMargin = window.style()->pixelMetric(QStyle::PM_LayoutTopMargin, &child);
    EXPECT_EQ(window.form().gridLayout->contentsMargins(), QMargins(4, childMargin, 4, 4));

    // Made after the first pass, which checks the plain texts, and kept alive through the second,
    // which checks the same parts under the translation context named there.
    vell::test::MarkedLanguage marked(window);
    vell::test::expectFormParts(window, parts, "CommWidget");
}

TEST(WindowForms, PreferencesDialogKeepsItsNamesTextsAndContext)
{
    // stdLocLabel has no text here because the dialog fills in the base folder, which differs from
    // run to run. folderEdit has an empty one, so it has to start out empty.
    const std::vector<FormPart> parts = {
        {"SimPrefsDialog", "SimPrefsDialog", "VellSim Preferences"},
        {"QGridLayout", "gridLayout"},
        {"QGroupBox", "fsBox", "QEL File System"},
        {"QVBoxLayout", "fsLayout"},
        {"QHBoxLayout", "stdRow"},
        {"QRadioButton", "stdFSBtn", "Standard"},
        {"QComboBox", "fsCombo"},
        {"QHBoxLayout", "locRow"},
        {"QLabel", "stdLocLabel"},
        {"QHBoxLayout", "altRow"},
        {"QRadioButton", "altFSBtn", "Other"},
        {"QLineEdit", "folderEdit", ""},
        {"QToolButton", "browseForFSBtn", "..."},
        {"QLabel", "disclaimerLabel", "Changes take effect at next simulated power cycle"},
        {"QGroupBox", "exchangeBox", "Network and PC Exchange"},
        {"QVBoxLayout", "exchangeLayout"},
        {"QCheckBox", "otherHostsCheckBox", "Other computers may connect to the exchange"},
        {"QCheckBox", "refuseAutostartCheckBox", "Refuse start-up programs sent by a PC"},
        {"QCheckBox", "runReceivedCheckBox", "Run programs received over the serial exchange"},
        {"QCheckBox", "outgoingCheckBox", "Programs may connect to other computers"},
        {"QCheckBox", "qxCheckBox", "Simulate an VellQx"},
        {"QDialogButtonBox", "buttonBox"},
    };
    // An empty folder of the test's own, so the dialog does not depend on what is installed on the
    // machine. It is declared before the dialog and therefore outlives it.
    vell::test::TempFolder base;
    SimPrefsDialog dialog(QString::fromStdString(base.path()), nullptr);
    vell::test::expectFormParts(dialog, parts);

    // The second pass needs the marked language in place, so this object has to live to the end of
    // the test.
    vell::test::MarkedLanguage marked(dialog);
    vell::test::expectFormParts(dialog, parts, "SimPrefsDialog");
}

}  // namespace
