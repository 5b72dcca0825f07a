// The panel's forms keep the object names, texts and translation context
// that stored settings, style sheets and translations know them by.
#include "lcd/CaptureControl.h"
#include "lcd/LCDColorPicker.h"
#include "lcd/LCDVell.h"

#include "FormParts.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using vell::test::FormPart;

TEST(PanelForms, CaptureDialogKeepsItsNamesTextsAndContext)
{
    // Each row gives the class, the object name and, where the part has one, its text. The four
    // rows ending in false are first contents that a language change must leave alone.
    const std::vector<FormPart> parts = {
        {"CaptureControl", "CaptureControl", "Capture LCD display to .PDF file"},
        {"QGridLayout", "gridLayout"},
        {"QHBoxLayout", "dirRow"},
        {"QLabel", "label_5", "Directory:"},
        {"QLabel", "dirLabel"},
        {"QToolButton", "browseButton", "..."},
        {"QHBoxLayout", "nameRow"},
        {"QLabel", "label", "File name"},
        {"QLineEdit", "nameEditg", "VellScreen_#.pdf", false},
        {"QHBoxLayout", "incrementRow"},
        {"QCheckBox", "incrementBox", "Replace # with increment value"},
        {"QSpinBox", "incVal"},
        {"QHBoxLayout", "prevRow"},
        {"QLabel", "label_2", "Previous file:"},
        {"QLabel", "prevFile", "<none>", false},
        {"QFrame", "line"},
        {"QHBoxLayout", "sizeRow"},
        {"QCheckBox", "sizeBox", "Image width:"},
        {"QLineEdit", "widthEdit", "3", false},
        {"QLabel", "label_4", "height:"},
        {"QLineEdit", "heightEdit", "1", false},
        {"QComboBox", "unitsBox"},
        {"QHBoxLayout", "borderRow"},
        {"QCheckBox", "borderCheck", "Border:"},
        {"QSpinBox", "borderBox"},
        {"QLabel", "label_3", "pixels"},
        {"QHBoxLayout", "captureRow"},
        {"QCheckBox", "cursorBox", "Show Cursor"},
        {"QPushButton", "captureButton", "Capture"},
    };
    // Null arguments are enough because the test only looks at the form and captures nothing.
    CaptureControl dialog(nullptr, nullptr);
    vell::test::expectFormParts(dialog, parts);
    auto* units = dialog.findChild<QComboBox*>("unitsBox");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->count(), 2);
    EXPECT_EQ(units->itemText(1), "cm");

    // A language change sets the form's texts again, the entries' first
    // contents not.
    vell::test::MarkedLanguage marked(dialog);
    vell::test::expectFormParts(dialog, parts, "CaptureControl");
    // The combo box row above has no text, so its entries need their own check. The marked
    // language returns the context, a bar and the source text, so inches becomes
    // CaptureControl|inches once the entry is looked up again.
    EXPECT_EQ(units->itemText(0), "CaptureControl|inches");
}

TEST(PanelForms, ColourDialogKeepsItsNamesTextsAndContext)
{
    // Group boxes count from 0 and their samples from 1, so groupBox0 goes with sample1. The names
    // are compared as they stand, so renumbering either set breaks this test.
    const std::vector<FormPart> parts = {
        {"LCDColorPicker", "LCDColorPicker", "Dialog"},
        {"QGridLayout", "gridLayout"},
        {"QGroupBox", "groupBox0", "Text Color"},
        {"QGridLayout", "gridLayout_2"},
        {"ColorEditWidget", "sample1"},
        {"QGroupBox", "groupBox1", "Background Color"},
        {"QGridLayout", "gridLayout_3"},
        {"ColorEditWidget", "sample2"},
        {"QGroupBox", "groupBox2", "Highlight Color"},
        {"QGridLayout", "gridLayout_4"},
        {"ColorEditWidget", "sample3"},
        {"QLabel", "label", "Click color to edit"},
        {"QDialogButtonBox", "buttonBox"},
    };
    LCDVell lcd;
    // The picker is created through the LCD widget and found among its children, so lcd has to
    // stay alive for the whole test.
    lcd.showColorPicker();
    auto* picker = lcd.findChild<LCDColorPicker*>();
    ASSERT_NE(picker, nullptr);
    vell::test::expectFormParts(*picker, parts);

    // Declared after lcd, so the marked language is destroyed before the dialog it was applied to.
    vell::test::MarkedLanguage marked(*picker);
    vell::test::expectFormParts(*picker, parts, "LCDColorPicker");
}

}  // namespace
