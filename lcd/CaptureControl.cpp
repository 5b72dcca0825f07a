/*
 * Turns the state of the dialog's widgets into one CaptureInfo request each time Capture is
 * pressed. The widgets themselves hold the working state: getParams reads it from them and
 * setParams writes it back, with CaptureParams doing the byte conversion. The constructor builds
 * the form, fills in defaults and then applies what the store holds; closing the dialog saves it
 * again. The folder label has to end in a separator, because the file name is joined to it as
 * plain text.
 */
#include "CaptureControl.h"

#include "CaptureParams.h"
#include "ui_CaptureControlForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

CaptureControl::CaptureControl(QSettings* store, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_CaptureControl)
    , settings(store)
{
    // Creates the widgets that the rest of the constructor touches, so it has to run first.
    ui->setupUi(this);
    // The entries' first contents; a language change leaves them alone.
    ui->prevFile->setText(tr("<none>"));
    ui->widthEdit->setText(tr("3"));
    ui->heightEdit->setText(tr("1"));
    setWindowTitle(tr("Capture LCD display to .PDF file"));
    // Changing the flags hides a window that is already showing, so this is done here, before the
    // dialog is first shown and before its geometry is restored.
    setWindowFlags(windowFlags() | Qt::Tool);
    ui->dirLabel->setText(QDir::toNativeSeparators(QDir::homePath() + "/"));
    ui->nameEditg->setText(QDir::toNativeSeparators(QStringLiteral("VellScreen_#.pdf")));
    ui->incrementBox->setChecked(true);
    connect(ui->captureButton, &QPushButton::clicked, this, &CaptureControl::triggerCapture);
    connect(ui->browseButton, &QToolButton::clicked, this, &CaptureControl::browse);

    // Stored values go in last, over the defaults above; a key that is absent leaves its default
    // in place.
    if (settings) {
        if (settings->contains(settings_capcon_geometry))
            restoreGeometry(settings->value(settings_capcon_geometry).toByteArray());
        if (settings->contains(settings_capcon_params))
            setParams(settings->value(settings_capcon_params).toByteArray());
    }
}

CaptureControl::~CaptureControl()
{
    // Frees only the struct of pointers. The widgets are children of the dialog and go with it.
    delete ui;
}

// With the pattern VellScreen_#.pdf and the number at 7, this asks for VellScreen_7.pdf in the
// chosen folder and leaves the spin box at 8.
void CaptureControl::triggerCapture()
{
    QString name = ui->nameEditg->text();
    if (ui->incrementBox->isChecked()) {
        // The number advances whether or not the name holds a '#'; the spin
        // box keeps it at its maximum once there.
        const int number = ui->incVal->value();
        // Every '#' is replaced, so a_#_# becomes a_7_7.
        name.replace(QLatin1Char('#'), QString::number(number));
        ui->incVal->setValue(number + 1);
    }
    // The comparison respects case: shot becomes shot.pdf, and shot.PDF becomes shot.PDF.pdf.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseSensitive))
        name += QLatin1String(".pdf");
    name.prepend(ui->dirLabel->text());
    // Set before the request goes out, so it shows the last name asked for, even if captureFailed
    // follows.
    ui->prevFile->setText(name);

    // Zero by zero asks for the LCD's on-screen size, and stays so while the size box is
    // unchecked.
    double width = 0;
    double height = 0;
    if (ui->sizeBox->isChecked()) {
        // A text that is not a number reads as 0.
        width = ui->widthEdit->text().toDouble();
        height = ui->heightEdit->text().toDouble();
        // The request is in inches, so an entry of 7.62 cm is sent as 3.
        if (ui->unitsBox->currentIndex() > 0) {
            width /= 2.54;
            height /= 2.54;
        }
    }

    CaptureInfo request;
    request.fileName = name;
    request.size = QSizeF(width, height);
    request.showCursor = ui->cursorBox->isChecked();
    request.border = ui->borderCheck->isChecked() ? ui->borderBox->value() : 0;
    emit capture(request);
}

void CaptureControl::browse()
{
    QFileDialog dialog(this, tr("Pick destination directory for .pdf screen shots"), ui->dirLabel->text());
    dialog.setNameFilters({tr("PDF files (*.pdf)"), tr("All files (*)")});
    dialog.setFileMode(QFileDialog::Directory);
    dialog.selectFile(QStringLiteral("default"));
    // Cancelling keeps the old folder, and the check for an empty list protects constFirst below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ui->dirLabel->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst() + "/"));
}

void CaptureControl::captureFailed(const QString& fileName, const QString& reason)
{
    QMessageBox box(QMessageBox::Warning, tr("VellSim"), tr("The LCD capture could not be written."),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(reason.isEmpty() ? fileName : fileName + "\n" + reason);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

// Reads the border width and the size texts even while their boxes are unchecked, so that ticking
// a box later brings the old entry back.
QByteArray CaptureControl::getParams() const
{
    CaptureParams params;
    params.sizeChecked = ui->sizeBox->isChecked();
    params.heightText = ui->heightEdit->text();
    params.widthText = ui->widthEdit->text();
    params.showCursor = ui->cursorBox->isChecked();
    params.previousFile = ui->prevFile->text();
    params.increment = ui->incrementBox->isChecked();
    params.nextNumber = ui->incVal->value();
    params.namePattern = ui->nameEditg->text();
    params.folder = ui->dirLabel->text();
    params.border = ui->borderBox->value();
    params.borderChecked = ui->borderCheck->isChecked();
    params.unitsIndex = ui->unitsBox->currentIndex();
    return params.toBytes();
}

void CaptureControl::setParams(const QByteArray& bytes)
{
    // Start from the widgets as they are, so that what an older version
    // does not hold keeps its state.
    CaptureParams params;
    params.border = ui->borderBox->value();
    params.borderChecked = ui->borderCheck->isChecked();
    params.unitsIndex = ui->unitsBox->currentIndex();
    // Bytes without a usable version leave the widgets untouched.
    if (!params.readFrom(bytes))
        return;
    ui->sizeBox->setChecked(params.sizeChecked);
    ui->heightEdit->setText(params.heightText);
    ui->widthEdit->setText(params.widthText);
    ui->cursorBox->setChecked(params.showCursor);
    ui->prevFile->setText(params.previousFile);
    ui->incrementBox->setChecked(params.increment);
    // A spin box limits what it is given to its range: a stored 1500 shows as 999.
    ui->incVal->setValue(params.nextNumber);
    ui->nameEditg->setText(params.namePattern);
    ui->dirLabel->setText(params.folder);
    ui->borderBox->setValue(params.border);
    ui->borderCheck->setChecked(params.borderChecked);
    ui->unitsBox->setCurrentIndex(params.unitsIndex);
}

void CaptureControl::saveLocation()
{
    if (!settings)
        return;
    // While the dialog is hidden or minimised, the geometry stored earlier is kept.
    if (isVisible() && !isMinimized())
        settings->setValue(settings_capcon_geometry, saveGeometry());
    settings->setValue(settings_capcon_params, getParams());
}

void CaptureControl::closeEvent(QCloseEvent* event)
{
    // The dialog is still visible during its close event, so its geometry is saved too.
    saveLocation();
    event->accept();
}

void CaptureControl::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
