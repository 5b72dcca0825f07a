#pragma once

#include <QSerialPort>
#include <QString>

#include <cstdint>

// The settings of the device's RS-232 port, as a program or the exchange sets
// them. Every value is kept as given (settings are never refused); the host
// port a bridge uses gets the nearest setting it supports (the qext...
// translations).
struct CommConfig {
    int64_t baud = 9600;
    int32_t dataBits = 8;
    int32_t stopBits = 1;
    int32_t parity = 0;     // 0 none, 1 even, 2 odd, 3 mark, 4 space
    int32_t handshake = 0;  // bits: 1 hardware, 2 software

    // "Baud= 9600, DataBits= 8, StopBits= 1, Parity= None, Handshaking= None"
    QString Config() const;
    // "None", "Even", "Odd", "Mark", "Space"; "???" for any other index.
    QString ParityName() const;
    // "None", "Hardware", "Software", "Hardware&Software"; "???" otherwise.
    QString HandshakeName() const;

    // The host port's settings: 300 to 57600 at the standard rates as they
    // are, any other rate 115200; 5 to 7 data bits as they are, else 8; one
    // stop bit for 1, else two; parity none, even, odd, mark, any other value
    // space; flow control off for 0, hardware for 1, else software.
    qint32 qextBaud() const;
    QSerialPort::DataBits qextData() const;
    QSerialPort::StopBits qextStop() const;
    QSerialPort::Parity qextParity() const;
    QSerialPort::FlowControl qextFlow() const;

    bool operator==(const CommConfig&) const = default;
};
