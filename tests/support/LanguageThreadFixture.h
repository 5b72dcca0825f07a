#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

// A thread object made without any window. The test's own thread plays the
// GUI thread: waitFor keeps its event loop turning, as the wakes need.
class LanguageThread : public ::testing::Test {
protected:
    ~LanguageThread() override
    {
        thread.stopQel(0);
        waitFor([this] { return thread.isFinished() || !thread.isRunning(); }, 5000);
    }

    // Turns the event loop until the condition holds; false after ms. The
    // default leaves room for a busy machine: a wait ends as soon as the
    // condition holds.
    static bool waitFor(const std::function<bool()>& condition, int ms = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(500);
        }
        return true;
    }

    bool powerOnWith(qel_thread::Session session)
    {
        thread.setSession(std::move(session));
        return thread.powerOn();
    }

    bool stopAndWait(int ms = 20000)
    {
        thread.stopQel(0);
        return waitFor([this] { return thread.isFinished(); }, ms);
    }

    qel_thread thread;
};
