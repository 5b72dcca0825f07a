#pragma once

// Answers modal dialogs in widget tests: a modal exec blocks the test, so
// the answer is given from the event loop that exec runs.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vell::test {

// Hands the next modal dialog of the given type to act once it is shown
// (from inside its exec). The returned flag turns true once act has run;
// after ms without such a dialog the watch ends.
template <class Dialog>
std::shared_ptr<bool> whenModal(std::function<void(Dialog*)> act, int ms = 10000)
{
    auto done = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    *poll = [done, poll, act, timer, ms] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (timer->elapsed() < ms)
                QTimer::singleShot(10, *poll);
            else
                *poll = nullptr;
            return;
        }
        act(dialog);
        *done = true;
        *poll = nullptr;   // ends the cycle between the poll and itself
    };
    QTimer::singleShot(0, *poll);
    return done;
}

}  // namespace vell::test
