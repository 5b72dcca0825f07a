/*
 * Turns the stored port settings into readable text and into QSerialPort values. Both sides only
 * read the fields and accept whatever number is stored: a name without a match becomes question
 * marks, and a translation falls back to a default. The text can therefore differ from what the
 * host port is given.
 */
#include "device/link/CommConfig.h"

QString CommConfig::Config() const
{
    return QStringLiteral("Baud= %1, DataBits= %2, StopBits= %3, Parity= %4, Handshaking= %5")
        .arg(baud)
        .arg(dataBits)
        .arg(stopBits)
        .arg(ParityName(), HandshakeName());
}

QString CommConfig::ParityName() const
{
    static const char* const names[] = {"None", "Even", "Odd", "Mark", "Space"};
    // The range test guards the array index, since parity may hold any number.
    return parity >= 0 && parity <= 4 ? QString::fromLatin1(names[parity]) : QStringLiteral("???");
}

QString CommConfig::HandshakeName() const
{
    static const char* const names[] = {"None", "Hardware", "Software", "Hardware&Software"};
    return handshake >= 0 && handshake <= 3 ? QString::fromLatin1(names[handshake]) : QStringLiteral("???");
}

qint32 CommConfig::qextBaud() const
{
    switch (baud) {
    case 300:
    case 1200:
    case 2400:
    case 4800:
    case 9600:
    case 19200:
    case 38400:
    case 57600:
        // Only the rates listed above reach this cast, so narrowing from 64 bits loses nothing.
        return static_cast<qint32>(baud);
    default:
        return 115200;
    }
}

QSerialPort::DataBits CommConfig::qextData() const
{
    switch (dataBits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

QSerialPort::StopBits CommConfig::qextStop() const
{
    // Any count other than 1, even 0, becomes two stop bits.
    return stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop;
}

QSerialPort::Parity CommConfig::qextParity() const
{
    switch (parity) {
    case 0:
        return QSerialPort::NoParity;
    case 1:
        return QSerialPort::EvenParity;
    case 2:
        return QSerialPort::OddParity;
    case 3:
        return QSerialPort::MarkParity;
    default:
        return QSerialPort::SpaceParity;
    }
}

QSerialPort::FlowControl CommConfig::qextFlow() const
{
    switch (handshake) {
    case 0:
        return QSerialPort::NoFlowControl;
    case 1:
        return QSerialPort::HardwareControl;
    // The value 3, with both bits set, also ends here, because one flow control mode is returned;
    // HandshakeName still shows both.
    default:
        return QSerialPort::SoftwareControl;
    }
}
