/*
 * Lets the user pick the file system folder and the simulation options, and hands the choices back
 * through getters. The constructor fills the list of standard folders, which setFS later searches
 * to decide between "Standard" and "Other". The widgets themselves hold the state: setters write
 * to them and getters read them, so nothing is kept twice or stored here.
 */
#include "SimPrefsDialog.h"

#include "ui_SimPrefsDialogForm.h"

#include "os/FrontEnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr char standardPattern[] = "FileSys*";

// The folders of base whose names match the pattern in any letter case,
// hidden ones left out, in name order without regard to case.
QStringList standardFolders(const QString& base)
{
    QFileInfoList folders = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [](const QFileInfo& entry) {
                                     return !wildcardMatch(QString::fromLatin1(standardPattern), entry.fileName());
                                 }),
                  folders.end());
    // The listing was unsorted, so the order comes from this sort alone; being stable, it keeps
    // names it treats as equal in their listed order.
    std::stable_sort(folders.begin(), folders.end(), caseInsensitiveLessThan);
    QStringList names;
    for (const QFileInfo& folder : folders)
        names << folder.fileName();
    return names;
}

}  // namespace

SimPrefsDialog::SimPrefsDialog(const QString& baseFolder, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_SimPrefsDialog)
    , base(baseFolder)
{
    ui->setupUi(this);
    setWindowTitle(tr("VellSim Preferences"));
    connect(ui->browseForFSBtn, &QToolButton::clicked, this, &SimPrefsDialog::browseForFS);
    ui->stdLocLabel->setText(tr("(at %1)").arg(base));
    ui->fsCombo->clear();
    ui->fsCombo->addItems(standardFolders(base));
}

SimPrefsDialog::~SimPrefsDialog()
{
    // Only the form object, a set of pointers, is freed here; the widgets are children of the
    // dialog and go with it.
    delete ui;
}

QString SimPrefsDialog::fs() const
{
    // The two radio buttons share a parent and exclude each other, so testing one is enough.
    if (ui->stdFSBtn->isChecked())
        return base + "/" + ui->fsCombo->currentText();
    return ui->folderEdit->text();
}

void SimPrefsDialog::setFS(const QString& folder)
{
    // A standard folder lies directly in the base folder, and its name is
    // listed exactly, letter case counting.
    const QFileInfo info(QDir::cleanPath(folder));
    const int listed = ui->fsCombo->findText(info.fileName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The parent folder is compared too, because a folder elsewhere may bear a listed name and
    // must then be kept as "Other" with its full path.
    if (!folder.isEmpty() && listed >= 0 && info.path() == QDir::cleanPath(base)) {
        ui->stdFSBtn->setChecked(true);
        ui->fsCombo->setCurrentIndex(listed);
        return;
    }
    ui->altFSBtn->setChecked(true);
    ui->folderEdit->setText(folder);
}

bool SimPrefsDialog::isQx() const
{
    return ui->qxCheckBox->isChecked();
}

void SimPrefsDialog::setIsQx(bool on)
{
    ui->qxCheckBox->setChecked(on);
}

SimPrefsDialog::Exchange SimPrefsDialog::exchange() const
{
    Exchange choices;
    choices.allowOtherHosts = ui->otherHostsCheckBox->isChecked();
    choices.refuseAutostartUploads = ui->refuseAutostartCheckBox->isChecked();
    choices.runReceivedPrograms = ui->runReceivedCheckBox->isChecked();
    choices.allowOutgoing = ui->outgoingCheckBox->isChecked();
    return choices;
}

void SimPrefsDialog::setExchange(const Exchange& choices)
{
    ui->otherHostsCheckBox->setChecked(choices.allowOtherHosts);
    ui->refuseAutostartCheckBox->setChecked(choices.refuseAutostartUploads);
    ui->runReceivedCheckBox->setChecked(choices.runReceivedPrograms);
    ui->outgoingCheckBox->setChecked(choices.allowOutgoing);
}

void SimPrefsDialog::browseForFS()
{
    // A cancelled chooser answers an empty text, which empties the field.
    ui->folderEdit->setText(QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), ui->folderEdit->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));
}

void SimPrefsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only the form's fixed texts are set again; the user's choices stay as they are.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
