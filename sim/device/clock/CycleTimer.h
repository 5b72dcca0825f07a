#pragma once

#include <QTimer>

// A repeating user timer of the device. It remembers that it fired until it is
// asked; the thread object owns ten of them on the language thread, where they
// fire only while the language thread idles.
class CycleTimer : public QTimer {
    Q_OBJECT
public:
    explicit CycleTimer(QObject* parent = nullptr);

    // The fired flag, cleared by reading it.
    bool isTriggered();
    // Clears the fired flag and (re)starts the timer, repeating every ms.
    void launch(int ms);

public slots:
    void tic();

private:
    bool fired_ = false;
};
