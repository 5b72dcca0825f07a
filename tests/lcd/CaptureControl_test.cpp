/*
 * Sets the controls of a capture dialog by hand, clicks its capture button and checks the request
 * it emits and the state it is left in. The fixture gives the dialog a home folder and a settings
 * file of its own, then records the emitted requests, so the tests read results straight after a
 * click. Further tests feed the dialog stored parameter records, written value by value, and check
 * which controls change. The last one connects the dialog to a real LCD in both directions and
 * looks at the PDF files on disk and at the message shown when writing fails.
 */
#include "lcd/CaptureControl.h"
#include "ui_CaptureControlForm.h"
#include "lcd/LCDVell.h"

#include "PanelTestSupport.h"
#include "WhenModal.h"
#include "PdfReader.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVariant>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A dialog with its own settings file and its requests recorded.
class CaptureControlTest : public ::testing::Test {
protected:
    // HOME must point to the temporary folder before the dialog is built, because the dialog's
    // default destination folder follows it.
    void SetUp() override
    {
        oldHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home.path()));
        dialog.emplace(&settings, nullptr);
        // The dialog is also the context object, so the connection ends with it and the lambda
        // cannot run on a fixture whose dialog is gone.
        QObject::connect(&*dialog, &CaptureControl::capture, &*dialog,
                         [this](const CaptureInfo& r) { requests.push_back(r); });
    }
    void TearDown() override
    {
        // The dialog goes first, while the request list its signal writes to still exists and HOME
        // still names the temporary folder. Left to the destructors, the list would go before the
        // dialog, since it is declared after it.
        dialog.reset();
        qputenv("HOME", oldHome);
    }

    const Ui_CaptureControl& ui() const { return dialog->form(); }
    // Ends in a slash, as the dialog's folder label does, so a file name can be appended directly.
    QString homeDir() const { return QString::fromStdString(home.path()) + "/"; }
    // The click emits the signal and runs the recording lambda before it returns, so no waiting is
    // needed. Without a request the expectation fails and an empty one is returned, which keeps
    // the caller from reading the back of an empty vector.
    CaptureInfo captureOnce()
    {
        requests.clear();
        ui().captureButton->click();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? CaptureInfo() : requests.back();
    }

    QByteArray oldHome;
    vell::test::TempFolder home;
    vell::test::TempFolder store;
    // Must stay below the store folder, whose path its initializer uses.
    QSettings settings{QString::fromStdString(store.path()) + "/settings.ini", QSettings::IniFormat};
    // Optional, so that construction can wait until SetUp has changed HOME.
    std::optional<CaptureControl> dialog;
    std::vector<CaptureInfo> requests;
};

TEST_F(CaptureControlTest, StartsWithItsDefaults)
{
    // The settings file is new for each test, so the values here are the dialog's own and not
    // stored ones.
    EXPECT_EQ(dialog->windowTitle(), "Capture LCD display to .PDF file");
    EXPECT_TRUE(dialog->windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog->size(), QSize(428, 289));
    EXPECT_EQ(ui().dirLabel->text(), homeDir());
    EXPECT_EQ(ui().nameEditg->text(), "VellScreen_#.pdf");
    EXPECT_TRUE(ui().incrementBox->isChecked());
    EXPECT_EQ(ui().incVal->value(), 0);
    EXPECT_EQ(ui().incVal->maximum(), 999);
    EXPECT_EQ(ui().prevFile->text(), "<none>");
    EXPECT_TRUE(ui().sizeBox->isChecked());
    EXPECT_EQ(ui().widthEdit->text(), "3");
    EXPECT_EQ(ui().heightEdit->text(), "1");
    EXPECT_EQ(ui().unitsBox->currentText(), "inches");
    EXPECT_TRUE(ui().borderCheck->isChecked());
    EXPECT_EQ(ui().borderBox->value(), 0);
    EXPECT_EQ(ui().borderBox->maximum(), 99);
    EXPECT_TRUE(ui().cursorBox->isChecked());
}

TEST_F(CaptureControlTest, FileNamesFromThePatternAndTheRunningNumber)
{
    struct Case {
        const char* pattern;
        bool increment;
        int number;
        const char* file;
        // What the number box shows after the capture.
        int next;
    };
    // With the number on, each '#' is replaced: "a#b#" at 5 gives "a5b5"; with it off, the '#'
    // stays in the name. The suffix is compared with case, so "shot.PDF" gets a second one. At 999
    // the number stays put, as that is the box's maximum.
    const Case cases[] = {
        {"VellScreen_#.pdf", true, 0, "VellScreen_0.pdf", 1},
        {"a#b#", true, 5, "a5b5.pdf", 6},
        {"a#b#", false, 5, "a#b#.pdf", 5},
        {"shot.PDF", true, 0, "shot.PDF.pdf", 1},
        {"shot.pdf", false, 0, "shot.pdf", 0},
        {"plain", true, 7, "plain.pdf", 8},   // advances without a '#'
        {"last#", true, 999, "last999.pdf", 999},
    };
    for (const Case& c : cases) {
        ui().nameEditg->setText(c.pattern);
        ui().incrementBox->setChecked(c.increment);
        ui().incVal->setValue(c.number);
        const CaptureInfo request = captureOnce();
        EXPECT_EQ(request.fileName, homeDir() + c.file) << c.pattern;
        EXPECT_EQ(ui().prevFile->text(), homeDir() + c.file) << c.pattern;
        EXPECT_EQ(ui().incVal->value(), c.next) << c.pattern;
        // The pattern itself must survive the capture, or the next one would have no '#' left to
        // fill.
        EXPECT_EQ(ui().nameEditg->text(), c.pattern);
    }
}

TEST_F(CaptureControlTest, SizeBorderAndCursorOfTheRequest)
{
    struct Case {
        const char* name;
        bool sized;
        const char* width;
        const char* height;
        int units;
        bool bordered;
        int border;
        bool cursor;
        // Expected size in inches, whatever unit the controls are set to.
        QSizeF size;
        int expectedBorder;
    };
    // Unit 1 is divided by 2.54, so 10 by 2 becomes about 3.94 by 0.79 inches. A size switched off
    // is sent as 0 by 0, and a border switched off as 0 even though its box still holds 50.
    const Case cases[] = {
        {"defaults", true, "3", "1", 0, true, 0, true, {3, 1}, 0},
        {"centimetres", true, "10", "2", 1, true, 10, false, {10 / 2.54, 2 / 2.54}, 10},
        {"size off", false, "3", "1", 0, true, 4, true, {0, 0}, 4},
        {"not a number reads as 0", true, "wide", " 2.5 ", 0, true, 0, true, {0, 2.5}, 0},
        {"negatives pass through", true, "-3", "1e3", 0, true, 0, true, {-3, 1000}, 0},
        {"border off", true, "3", "1", 0, false, 50, true, {3, 1}, 0},
    };
    for (const Case& c : cases) {
        ui().sizeBox->setChecked(c.sized);
        ui().widthEdit->setText(c.width);
        ui().heightEdit->setText(c.height);
        ui().unitsBox->setCurrentIndex(c.units);
        ui().borderCheck->setChecked(c.bordered);
        ui().borderBox->setValue(c.border);
        ui().cursorBox->setChecked(c.cursor);
        const CaptureInfo request = captureOnce();
        EXPECT_DOUBLE_EQ(request.size.width(), c.size.width()) << c.name;
        EXPECT_DOUBLE_EQ(request.size.height(), c.size.height()) << c.name;
        EXPECT_EQ(request.border, c.expectedBorder) << c.name;
        EXPECT_EQ(request.showCursor, c.cursor) << c.name;
    }
}

// The stored form written by hand: the version, then the given values.
QByteArray storedParams(const QVariantList& values)
{
    // The values follow one another without a count, so a record that is too short shows itself
    // only when a read fails.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QVariant& v : values)
        out << v;
    return bytes;
}

// In stored order: size switch, height, width, cursor switch, previous file, number switch,
// number, name pattern, folder. Height comes before width.
const QVariantList versionOneValues{false, "2", "5", false, "/x/prev.pdf", false, 42, "n#", "/x/"};

TEST_F(CaptureControlTest, StoredVersionsOneToThree)
{
    // All three differ from the defaults (0, inches, on), so a control left alone can be told from
    // one reset to its default.
    ui().borderBox->setValue(7);
    ui().unitsBox->setCurrentIndex(1);
    ui().borderCheck->setChecked(false);

    // Version 1: border value, border switch and units stay as they are.
    dialog->setParams(storedParams(QVariantList{1} + versionOneValues));
    EXPECT_FALSE(ui().sizeBox->isChecked());
    EXPECT_EQ(ui().heightEdit->text(), "2");
    EXPECT_EQ(ui().widthEdit->text(), "5");
    EXPECT_FALSE(ui().cursorBox->isChecked());
    EXPECT_EQ(ui().prevFile->text(), "/x/prev.pdf");
    EXPECT_FALSE(ui().incrementBox->isChecked());
    EXPECT_EQ(ui().incVal->value(), 42);
    EXPECT_EQ(ui().nameEditg->text(), "n#");
    EXPECT_EQ(ui().dirLabel->text(), "/x/");
    EXPECT_EQ(ui().borderBox->value(), 7);
    EXPECT_FALSE(ui().borderCheck->isChecked());
    EXPECT_EQ(ui().unitsBox->currentIndex(), 1);

    // Version 2 adds the border value; values of other types are converted.
    dialog->setParams(storedParams(QVariantList{2, "true", 2.5, "5", 1, "p", 1, "43", "m", "/y/", "9"}));
    // The text "true" and the number 1 both switch a box on, the number 2.5 becomes the text
    // "2.5", and "43" and "9" become numbers.
    EXPECT_TRUE(ui().sizeBox->isChecked());
    EXPECT_EQ(ui().heightEdit->text(), "2.5");
    EXPECT_TRUE(ui().cursorBox->isChecked());
    EXPECT_EQ(ui().incVal->value(), 43);
    EXPECT_EQ(ui().borderBox->value(), 9);
    EXPECT_FALSE(ui().borderCheck->isChecked());
    EXPECT_EQ(ui().unitsBox->currentIndex(), 1);

    // Version 3 and anything later: all thirteen.
    for (int version : {3, 17}) {
        // The three added values are border value, border switch and units. Version 17 is read as
        // version 3 is, with no refusal of newer records.
        dialog->setParams(storedParams(QVariantList{version} + versionOneValues + QVariantList{11, true, 0}));
        EXPECT_EQ(ui().borderBox->value(), 11) << version;
        EXPECT_TRUE(ui().borderCheck->isChecked()) << version;
        EXPECT_EQ(ui().unitsBox->currentIndex(), 0) << version;
        // Switched off again so that the second round has to set it anew instead of finding what
        // the first left.
        ui().borderCheck->setChecked(false);
    }
}

TEST_F(CaptureControlTest, UnusableStoredParamsChangeNothingAndShortOnesEmptyTheRest)
{
    // The stored form covers the dialog's parameters, so comparing it before and after shows a
    // change in any of them.
    const QByteArray before = dialog->getParams();
    for (const QByteArray& bytes : {QByteArray(), storedParams({0, true}), storedParams({-2, true}),
                                    storedParams({"many", true}), QByteArray("\xff\xff\xff\xff garbage")}) {
        dialog->setParams(bytes);
        EXPECT_EQ(dialog->getParams(), before) << bytes.toHex().toStdString();
    }

    // A stored list that claims half a billion entries (found by fuzzing:
    // Qt's reader reserves room for them all) is refused as corrupt.
    const QByteArray hugeList = QByteArray::fromHex("00000009" "00" "1f010000" "0000000000");
    // Here the list stands where the version belongs, so the whole record is refused.
    dialog->setParams(hugeList);
    EXPECT_EQ(dialog->getParams(), before);
    // Now the list stands in the width's place. The switch and height before it are taken, and
    // reading ends there: the true after it must not be picked up as the cursor switch.
    dialog->setParams(storedParams({3, true, "4"}) + hugeList + storedParams({true}));
    EXPECT_EQ(ui().widthEdit->text(), "");
    EXPECT_FALSE(ui().cursorBox->isChecked());
    EXPECT_EQ(ui().heightEdit->text(), "4");

    // A version 3 record that ends after its fourth value.
    dialog->setParams(storedParams({3, true, "4", "6", true}));
    EXPECT_EQ(ui().widthEdit->text(), "6");
    EXPECT_TRUE(ui().cursorBox->isChecked());
    EXPECT_EQ(ui().prevFile->text(), "");
    // Missing values are read as empty, not as defaults: this box and the border switch start out
    // checked, yet end up off.
    EXPECT_FALSE(ui().incrementBox->isChecked());
    EXPECT_EQ(ui().incVal->value(), 0);
    EXPECT_EQ(ui().nameEditg->text(), "");
    EXPECT_EQ(ui().dirLabel->text(), "");
    // Version 3 includes the border and units, so their absence empties them, whereas a version 1
    // record leaves them alone.
    EXPECT_EQ(ui().borderBox->value(), 0);
    EXPECT_FALSE(ui().borderCheck->isChecked());
    EXPECT_EQ(ui().unitsBox->currentIndex(), 0);
}

TEST_F(CaptureControlTest, SettingsKeptBetweenRuns)
{
    ui().nameEditg->setText("run_#");
    ui().incVal->setValue(12);
    ui().widthEdit->setText("4.5");
    ui().unitsBox->setCurrentIndex(1);
    ui().borderBox->setValue(3);
    ui().cursorBox->setChecked(false);
    // Moves the number from 12 to 13 and records run_12.pdf as the previous file, both of which
    // must be stored too.
    captureOnce();

    // Hidden: the parameters are stored, the geometry is not.
    dialog->saveLocation();
    EXPECT_TRUE(settings.contains(settings_capcon_params));
    EXPECT_FALSE(settings.contains(settings_capcon_geometry));
    // Closing a shown dialog stores both and hides it.
    dialog->show();
    dialog->resize(500, 300);
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(settings.contains(settings_capcon_geometry));
    // The stored form starts with the current version.
    QDataStream in(settings.value(settings_capcon_params).toByteArray());
    QVariant version;
    in >> version;
    EXPECT_EQ(version, QVariant(3));

    const QByteArray params = dialog->getParams();
    // A second dialog on the same settings object stands in for the next run; it loads the
    // parameters and size while being constructed.
    CaptureControl next(&settings, nullptr);
    EXPECT_EQ(next.getParams(), params);
    EXPECT_EQ(next.form().incVal->value(), 13);
    EXPECT_EQ(next.form().prevFile->text(), homeDir() + "run_12.pdf");
    EXPECT_EQ(next.size(), QSize(500, 300));

    // Without a store nothing is read or written.
    CaptureControl unstored(nullptr, nullptr);
    // The store holds 13 by now, so 0 shows that it was not consulted.
    EXPECT_EQ(unstored.form().incVal->value(), 0);
    unstored.saveLocation();
}

TEST_F(CaptureControlTest, BrowseChoosesTheFolder)
{
    vell::test::TempFolder chosen;
    const QString path = QString::fromStdString(chosen.path());
    // Set up before the click, because the modal chooser keeps click() from returning until it is
    // closed. The flag is checked afterwards, so a chooser that never appeared fails the test.
    auto accepted = vell::test::whenModal<QFileDialog>([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Pick destination directory for .pdf screen shots");
        EXPECT_EQ(chooser->nameFilters(), (QStringList{"PDF files (*.pdf)", "All files (*)"}));
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(QDir(chooser->directory()).absolutePath() + "/", homeDir());
        chooser->selectFile(path);
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the override.
        static_cast<QDialog*>(chooser)->accept();   // the file dialog's own accept
    });
    ui().browseButton->click();
    ASSERT_TRUE(*accepted);
    EXPECT_EQ(ui().dirLabel->text(), path + "/");

    auto cancelled = vell::test::whenModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    ui().browseButton->click();
    ASSERT_TRUE(*cancelled);
    // Cancelling keeps the folder chosen before, not the home folder.
    EXPECT_EQ(ui().dirLabel->text(), path + "/");
}

// The dialog driving a real LCD.
TEST_F(CaptureControlTest, CapturesNumberedFilesIntoTheFolder)
{
    LCDVell lcd;
    lcd.resize(480, 256);
    QObject::connect(&*dialog, &CaptureControl::capture, &lcd, &LCDVell::capture);
    QObject::connect(&lcd, &LCDVell::captureFailed, &*dialog, &CaptureControl::captureFailed);
    lcd.clearDisplay();
    // The captures wait until the LCD has a text picture to draw.
    ASSERT_TRUE(panel_test::waitFor([&] { return !lcd.textPicture().isNull(); }));

    ui().captureButton->click();
    ui().captureButton->click();
    EXPECT_TRUE(QFileInfo(homeDir() + "VellScreen_0.pdf").isFile());
    EXPECT_TRUE(QFileInfo(homeDir() + "VellScreen_1.pdf").isFile());
    EXPECT_EQ(ui().prevFile->text(), homeDir() + "VellScreen_1.pdf");
    EXPECT_EQ(ui().incVal->value(), 2);

    // Without the running number the same file is written again each time.
    ui().incrementBox->setChecked(false);
    ui().nameEditg->setText("again");
    ui().captureButton->click();
    // The width changes between two captures to the same name, so the page size read below tells
    // whether the second replaced the first.
    ui().widthEdit->setText("5");
    ui().captureButton->click();
    // Inches become dots and then points of 1/72 inch: at 96 dpi, 5 inches are 480 dots and 360
    // points, and the height of 1 inch is 72 points.
    const int dpi = lcd.logicalDpiY();
    EXPECT_EQ(panel_test::readPdfInfo(homeDir() + "again.pdf").pageSize,
              QSizeF(std::ceil(5 * dpi * 72.0 / dpi), std::ceil(dpi * 72.0 / dpi)));
    EXPECT_EQ(QDir(homeDir()).entryList({"*.pdf"}, QDir::Files, QDir::Name).join(' ').toStdString(),
              "VellScreen_0.pdf VellScreen_1.pdf again.pdf");

    // A folder that is gone: the failure is shown, the number still advances.
    ui().incrementBox->setChecked(true);
    ui().nameEditg->setText("VellScreen_#.pdf");
    // The label's text is used as the folder, so setting it directly is enough; the slash at its
    // end is needed.
    ui().dirLabel->setText(homeDir() + "gone/");
    QString told;
    // The failure comes back from the LCD to the dialog during the click, so the answer to the
    // message box has to be ready beforehand.
    auto answered = vell::test::whenModal<QMessageBox>([&](QMessageBox* box) {
        told = box->text() + "|" + box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    ui().captureButton->click();
    ASSERT_TRUE(*answered);
    // The number was still 2, as the captures without it did not move it. Just the start is
    // compared, which leaves open what follows the path.
    EXPECT_TRUE(told.startsWith("The LCD capture could not be written.|" + homeDir() + "gone/VellScreen_2.pdf"))
        << told.toStdString();
    EXPECT_EQ(ui().incVal->value(), 3);
    // The previous file names the attempted path even though nothing was written there.
    EXPECT_EQ(ui().prevFile->text().toStdString(), (homeDir() + "gone/VellScreen_2.pdf").toStdString());
}

}  // namespace
