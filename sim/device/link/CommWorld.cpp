/*
 * Carries bytes between the language thread and, when bridged, a host serial port. Outgoing bytes
 * collect in pendingOut_ until a queued writePending passes them to the port; incoming ones, from
 * Incoming or readPortData, gather in input_ until Get takes them. openPort, closePort and
 * configPort requeue themselves when called from a foreign thread. The mutex is not recursive, so
 * signals are emitted and other locking methods called only outside it.
 */
#include "device/link/CommWorld.h"

#include <QMutexLocker>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

CommWorld::CommWorld(QObject* parent) : QObject(parent), pollTimer_(new QTimer(this))
{
    connect(pollTimer_, &QTimer::timeout, this, &CommWorld::readPortData);
}

CommWorld::~CommWorld()
{
    QMutexLocker lock(&mutex_);
    if (port_) {
        port_->close();
        delete port_;
        port_ = nullptr;
    }
}

bool CommWorld::SetConfig(const CommConfig& config)
{
    QString text;
    {
        // The lock ends before configPort, which takes the same mutex and runs directly when the
        // caller is already on the world's thread.
        QMutexLocker lock(&mutex_);
        config_ = config;
        text = config_.Config();
    }
    emit newConfig(text);
    configPort();
    return true;
}

CommConfig CommWorld::GetConfig() const
{
    QMutexLocker lock(&mutex_);
    return config_;
}

void CommWorld::Send(char c)
{
    emit sending(c);
    QMutexLocker lock(&mutex_);
    if (!port_)
        return;
    // Both stages count towards the limit of 262144: with 200000 bytes pending here and 62144
    // unsent in the port, the next byte is dropped.
    if (pendingOut_.size() + portUnsent_ >= kUnsentBytes) {
        ++dropped_;
        return;
    }
    pendingOut_.append(c);
    // One queued call serves a whole run of bytes; the flag stops each byte from posting its own.
    if (!writePosted_) {
        writePosted_ = true;
        QMetaObject::invokeMethod(this, &CommWorld::writePending, Qt::QueuedConnection);
    }
}

quint64 CommWorld::TakeDropped()
{
    QMutexLocker lock(&mutex_);
    const quint64 count = dropped_;
    dropped_ = 0;
    return count;
}

bool CommWorld::Get(char& c)
{
    QMutexLocker lock(&mutex_);
    if (input_.isEmpty())
        return false;
    c = input_.front();
    input_.remove(0, 1);
    return true;
}

bool CommWorld::InEmpty() const
{
    QMutexLocker lock(&mutex_);
    return input_.isEmpty();
}

bool CommWorld::IsBridged() const
{
    QMutexLocker lock(&mutex_);
    return port_ != nullptr;
}

void CommWorld::openPort(QString name)
{
    // The host port must belong to the world's own thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, name] { openPort(name); }, Qt::QueuedConnection);
        return;
    }
    QString message;
    {
        QMutexLocker lock(&mutex_);
        // A second start replaces the bridge: the old port is closed first.
        releasePortLocked();
        auto* port = new QSerialPort(name, this);
        // port_ is set before the open because applyConfigLocked works through it, and the port
        // then opens with the current settings.
        port_ = port;
        applyConfigLocked();
        if (port->open(QIODevice::ReadWrite)) {
            connect(port, &QSerialPort::readyRead, this, &CommWorld::readPortData);
            connect(port, &QSerialPort::bytesWritten, this, [this] {
                QMutexLocker lock(&mutex_);
                // Send may not ask the port itself from the language thread, so this copy is
                // refreshed as the port drains, which makes room under the limit again.
                portUnsent_ = port_ ? port_->bytesToWrite() : 0;
            });
            pollTimer_->start(PollMs);
            message = QStringLiteral("Active");
        } else {
            // Nothing of a failed open is kept.
            message = QStringLiteral("Cannot open port: ") + port->errorString();
            port_ = nullptr;
            delete port;
            pollTimer_->stop();
        }
    }
    emit portMessage(message);
}

void CommWorld::closePort()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CommWorld::closePort, Qt::QueuedConnection);
        return;
    }
    {
        QMutexLocker lock(&mutex_);
        releasePortLocked();
        pollTimer_->stop();
    }
    emit portMessage(QStringLiteral("Inactive"));
}

void CommWorld::releasePortLocked()
{
    if (!port_)
        return;
    // Disconnected first, so that nothing the port signals while closing can enter a slot that
    // waits for the mutex held here.
    port_->disconnect(this);
    port_->close();
    port_->deleteLater();
    port_ = nullptr;
    // Bytes meant for the old port must not reach the next one. A writePending already queued may
    // still run; it then finds nothing, or only newer bytes.
    pendingOut_.clear();
    portUnsent_ = 0;
}

void CommWorld::Incoming(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    {
        QMutexLocker lock(&mutex_);
        input_.append(bytes);
    }
    emit received();
}

void CommWorld::Incoming(char c)
{
    {
        QMutexLocker lock(&mutex_);
        input_.append(c);
    }
    emit received();
}

void CommWorld::readPortData()
{
    {
        QMutexLocker lock(&mutex_);
        if (!port_)
            return;
        const QByteArray bytes = port_->readAll();
        // Both the timer and readyRead lead here, so an empty read is normal and must not announce
        // received.
        if (bytes.isEmpty())
            return;
        input_.append(bytes);
    }
    emit received();
}

void CommWorld::configPort()
{
    // The host port is touched only on the world's own thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CommWorld::configPort, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&mutex_);
    applyConfigLocked();
}

void CommWorld::applyConfigLocked()
{
    if (!port_)
        return;
    port_->setBaudRate(config_.qextBaud());
    port_->setFlowControl(config_.qextFlow());
    port_->setParity(config_.qextParity());
    port_->setDataBits(config_.qextData());
    port_->setStopBits(config_.qextStop());
}

void CommWorld::writePending()
{
    QMutexLocker lock(&mutex_);
    // Cleared under the same lock that takes the bytes, so a Send that follows posts a new call
    // and its byte is not left behind.
    writePosted_ = false;
    if (port_ && !pendingOut_.isEmpty())
        port_->write(pendingOut_);
    pendingOut_.clear();
    portUnsent_ = port_ ? port_->bytesToWrite() : 0;
}
