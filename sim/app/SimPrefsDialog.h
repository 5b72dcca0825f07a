#pragma once

#include <QDialog>
#include <QString>

class Ui_SimPrefsDialog;

// The preferences: the host folder that holds the simulated file system,
// either one of the standard "FileSys*" folders in the simulator's folder or
// any other folder, whether the extended edition is simulated, and what the
// network and the PC exchange allow. The dialog only shows and returns the
// choices; the main window stores them, and they take effect at the next
// power-on.
class SimPrefsDialog : public QDialog {
    Q_OBJECT
public:
    // What the network and the PC exchange allow.
    struct Exchange {
        bool allowOtherHosts = false;          // other computers may connect
        bool refuseAutostartUploads = false;   // a PC may not replace the start-up programs
        bool runReceivedPrograms = true;       // a program sent over the serial exchange runs
        bool allowOutgoing = false;            // programs may connect to other computers
    };

    // base: the folder that holds the standard file systems.
    SimPrefsDialog(const QString& base, QWidget* parent);
    ~SimPrefsDialog() override;

    // The chosen folder: the base folder and the listed name when
    // "Standard" is selected, else the "Other" text as it stands.
    QString fs() const;
    // Selects "Standard" with the listed name when the folder is a listed
    // folder of the base folder, else "Other" with the folder's path.
    void setFS(const QString& folder);
    bool isQx() const;
    void setIsQx(bool on);
    Exchange exchange() const;
    void setExchange(const Exchange& choices);

    // The form, for tests.
    const Ui_SimPrefsDialog& form() const { return *ui; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void browseForFS();

private:
    Ui_SimPrefsDialog* ui;
    const QString base;
};
