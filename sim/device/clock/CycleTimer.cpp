/*
 * Latches a timeout in a flag, so several firings between two isTriggered() calls read as one.
 */
#include "device/clock/CycleTimer.h"

CycleTimer::CycleTimer(QObject* parent) : QTimer(parent)
{
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &CycleTimer::tic);
}

bool CycleTimer::isTriggered()
{
    const bool fired = fired_;
    fired_ = false;
    return fired;
}

void CycleTimer::launch(int ms)
{
    fired_ = false;
    start(ms);
}

void CycleTimer::tic()
{
    fired_ = true;
}
