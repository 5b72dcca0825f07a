/*
 * Lays out one row per pin, name in column 0 and level in column 1, and turns clicks on a level
 * into toggled signals. Both label lists are indexed by pin number, so makePair must run in pin
 * order.
 */
#include "DigitalStatus.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

DigitalStatus::DigitalStatus(int port, int direction, const QString& title, int pins, QWidget* parent)
    : QGroupBox(title, parent), port(port), direction(direction)
{
    pinLayout = new QGridLayout(this);
    for (int pin = 0; pin < pins; ++pin)
        makePair(pin);
}

void DigitalStatus::makePair(int pin)
{
    auto* value = new QLabel(this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pinLayout->addWidget(value, pin, 1);
    auto* name = new QLabel(QString::asprintf("%d:", pin), this);
    pinLayout->addWidget(name, pin, 0);
    nameLabels.append(name);
    valueLabels.append(value);
    // The label must already be in valueLabels, or the range check in setPinValue would drop this
    // first level.
    setPinValue(unsigned(pin), false);
    connect(value, &QLabel::linkActivated, this, &DigitalStatus::pinClicked);
}

void DigitalStatus::setLabels(const QStringList& names, bool numbered)
{
    // Surplus names are ignored, and pins without a name keep their text.
    const int n = std::min<int>(int(names.size()), int(nameLabels.size()));
    for (int pin = 0; pin < n; ++pin) {
        const QString number = numbered ? QString::asprintf("%d:", pin) : QString();
        nameLabels[pin]->setText(number + names[pin]);
    }
}

void DigitalStatus::setPinValue(unsigned int pin, bool level)
{
    if (pin >= unsigned(valueLabels.size()))
        return;
    QString text = level ? QStringLiteral("1") : QStringLiteral("0");
    // Bit 0 of direction marks an input, whose level becomes a link: pin 3 at high shows 1 with
    // href 3, which pinClicked reads back.
    if (direction & 1)
        text = QStringLiteral("<html><p><a href=\"%1\"><u>%2</u></a></p></html>").arg(pin).arg(text);
    valueLabels[int(pin)]->setText(text);
}

void DigitalStatus::pinClicked(const QString& ref)
{
    emit toggled(port, ref.toInt());
}
