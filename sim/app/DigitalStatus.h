#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QVector>

class QGridLayout;
class QLabel;

// One digital port on the Digital I/O page: a name and a level per pin. The
// levels of an input port are links; a click asks for that pin to toggle,
// and the label changes only when the simulator reports the new level.
class DigitalStatus : public QGroupBox {
    Q_OBJECT
public:
    DigitalStatus(int port, int direction, const QString& title, int pins, QWidget* parent = nullptr);

    void setLabels(const QStringList& names, bool numbered);
    void setPinValue(unsigned int pin, bool level);

    QLabel* nameLabel(int pin) const { return nameLabels.value(pin); }
    QLabel* valueLabel(int pin) const { return valueLabels.value(pin); }

signals:
    void toggled(int port, int pin);

private slots:
    void pinClicked(const QString& ref);

private:
    void makePair(int pin);

    QGridLayout* pinLayout = nullptr;
    QVector<QLabel*> nameLabels;
    QVector<QLabel*> valueLabels;
    int port = 0;
    int direction = 0;
};
