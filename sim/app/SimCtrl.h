#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class A2DStatus;
class DigitalStatus;
class QCloseEvent;
class QGridLayout;
class QSettings;
class QTabWidget;
class QTableWidget;

// The "Simulation Settings" tool window: the A/D status page, the table of
// the 20 D/A outputs and the five digital ports. It holds no simulation
// state: values arrive from the simulators' signals, and a click on an input
// pin leaves as a toggle request.
class SimCtrl : public QDialog {
    Q_OBJECT
public:
    SimCtrl(QSettings* settings, QWidget* parent = nullptr);

    // Stores the geometry while the window is visible and not minimised.
    void saveLocation();
    static void clearTable(QTableWidget* table);

    A2DStatus* analogInputPage() const { return analogInPage; }
    QTableWidget* analogOutputTable() const { return analogOutTable; }
    DigitalStatus* port(int number) const;

signals:
    void digitalInputToggled(int port, int pin);
    void batteryState(int state);

public slots:
    void updateAnalogOut(int channel, QString value);
    void updateDigital(uint port, uint pin, bool level);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSettings* settings = nullptr;
    QGridLayout* mainLayout = nullptr;
    QTabWidget* tabs = nullptr;
    A2DStatus* analogInPage = nullptr;
    QWidget* analogOutPage = nullptr;
    QGridLayout* analogOutLayout = nullptr;
    QTableWidget* analogOutTable = nullptr;
    QWidget* digitalPage = nullptr;
    QGridLayout* digitalLayout = nullptr;
    std::vector<DigitalStatus*> ports;
};
