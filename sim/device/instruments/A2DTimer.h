#pragma once

#include <QTimer>

// The repeating timer of one A/D group: each timeout announces the group's
// number. The converter's five timers live on the language thread, so they
// fire only while it idles.
class A2DTimer : public QTimer {
    Q_OBJECT
public:
    explicit A2DTimer(int group, QObject* parent = nullptr);

    int group() const { return group_; }

signals:
    void ready(uint group);

public slots:
    void triggered();

private:
    int group_;
};
