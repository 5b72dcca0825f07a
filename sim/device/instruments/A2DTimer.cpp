/*
 * Turns each timeout into a ready signal carrying the timer's group number.
 */
#include "device/instruments/A2DTimer.h"

A2DTimer::A2DTimer(int group, QObject* parent) : QTimer(parent), group_(group)
{
    connect(this, &QTimer::timeout, this, &A2DTimer::triggered);
}

void A2DTimer::triggered()
{
    emit ready(uint(group_));
}
