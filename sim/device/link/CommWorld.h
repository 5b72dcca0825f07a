#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

#include "device/link/CommConfig.h"

class QSerialPort;
class QTimer;

// The device's one RS-232 port. It keeps the port's settings and a buffer of
// received bytes, reports every sent byte to the RS-232 window, takes bytes
// the window feeds in as if received, and can bridge the port to a serial
// port of the host.
//
// The world lives on the GUI thread, and so does the host port of a bridge:
// a serial port object may only be used from the thread that owns it. The
// language thread sends bytes and changes settings; it hands bytes for the
// host port over under the world's mutex, and the world's own thread writes
// them out and applies settings. One mutex guards the received bytes, the
// settings, the bytes waiting for the host port and the attached port.
class CommWorld : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 300;

    explicit CommWorld(QObject* parent = nullptr);
    ~CommWorld() override;
    CommWorld(const CommWorld&) = delete;
    CommWorld& operator=(const CommWorld&) = delete;

    // ---- Language thread ----
    // Copies the settings, reports them (newConfig) and applies them to a
    // bridged host port. Settings are never refused: true.
    bool SetConfig(const CommConfig& config);
    CommConfig GetConfig() const;
    // Reports the byte to the window (sending) and, while a bridge is in
    // force, hands it to the host port, unless kUnsentBytes wait for the
    // host port already (it takes no more: a device that does not read, or
    // its flow control holds it): then the byte is dropped, as a UART drops
    // what nobody listens to, and counted.
    void Send(char c);
    static constexpr qint64 kUnsentBytes = 256 * 1024;
    // The bytes dropped since the last call.
    quint64 TakeDropped();
    // Takes the oldest received byte; false when none waits.
    bool Get(char& c);
    bool InEmpty() const;

    // Whether a host port is bridged. Any thread.
    bool IsBridged() const;

    // Whether a program a PC sends in the legacy file exchange is run (on
    // by default). Any thread.
    void setRunReceivedPrograms(bool run) { runReceivedPrograms_.store(run); }
    bool runsReceivedPrograms() const { return runReceivedPrograms_.load(); }

signals:
    void newConfig(QString text);
    void sending(char c);
    void portMessage(QString text);
    // Bytes were received: a language thread waiting for them may go on.
    void received();

public slots:
    // openPort and closePort run on the world's thread; called from another
    // thread they are handed to it.
    // Bridges the named host port (a name the host lists, or a device path);
    // an existing bridge is closed first. Reports "Active", or "Cannot open
    // port: " and the host's error text, in which case no bridge is left.
    void openPort(QString name);
    // Ends the bridge, if any, and reports "Inactive".
    void closePort();
    // Bytes received (the window's typed input, the bridged host port).
    void Incoming(QByteArray bytes);
    void Incoming(char c);
    // Moves whatever the bridged host port has into the received bytes.
    void readPortData();
    // Applies the settings to the bridged host port; called from another
    // thread, it asks the world's own thread to do it.
    void configPort();

private slots:
    // Writes the bytes the language thread handed over to the host port.
    void writePending();

private:
    // The mutex must be held, on the world's thread.
    void applyConfigLocked();
    void releasePortLocked();

    mutable QMutex mutex_;
    QTimer* pollTimer_;
    CommConfig config_;
    QByteArray input_;
    QSerialPort* port_ = nullptr;
    QByteArray pendingOut_;
    qint64 portUnsent_ = 0;  // what the host port holds unwritten, as last seen
    quint64 dropped_ = 0;
    bool writePosted_ = false;
    std::atomic<bool> runReceivedPrograms_{true};
};
