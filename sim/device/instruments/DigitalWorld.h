#pragma once

#include <QMutex>
#include <QObject>

#include <array>
#include <map>
#include <vector>

// The instrument's digital I/O: five ports of a few pins each with fixed
// directions, and change counters on any pin. Programs reach it through the
// OS layer's Dig functions (language thread); the Digital I/O page of the
// simulation-settings window flips the input pins (GUI thread). One lock
// guards the levels and the counters; every public operation holds it for
// its whole run, and the private helpers expect it held.
//
// A pin address is port * 256 + pin; the counters are keyed by it.
class DigitalWorld : public QObject {
    Q_OBJECT
public:
    static constexpr int PortCount = 5;
    // Port directions.
    static constexpr int DirInput = 1;
    static constexpr int DirOutput = 2;

    explicit DigitalWorld(QObject* parent = nullptr);
    DigitalWorld(const DigitalWorld&) = delete;
    DigitalWorld& operator=(const DigitalWorld&) = delete;

    static int NumPorts() { return PortCount; }
    // The pin count; 0 for a bad port.
    int NumPins(int port) const;
    // The capabilities (bit 0 may be an input, bit 1 may be an output), plus
    // 4 while the port is an input; 0 for a bad port.
    int PortStatus(int port) const;
    // The level bits under the mask, limited to the port's pins; 0 for a bad
    // port.
    unsigned GetPort(int port, unsigned mask) const;
    bool GetPin(int port, int pin) const;
    // Sets a pin whatever the port's direction; false for a bad port or pin.
    bool SetPin(int port, int pin, bool level);
    // Sets the pins under the mask to the bits; false for a bad port or an
    // input port.
    bool SetPort(int port, unsigned mask, unsigned bits);
    // Makes the port an input or an output when its capabilities allow;
    // announces the new direction. The OS layer never calls it.
    bool SetPortDirection(int port, bool input);

    static void BitWrite(unsigned* word, int bit, bool level);

    // Counters. DefineCounter with on adds a counter at 0 unless the pin has
    // one (which keeps its count); off removes it. False for a bad port or pin.
    bool DefineCounter(int port, int pin, bool on);
    void CountInc(int port, int pin);
    // The count, then 0; 0 for a pin without a counter.
    unsigned long SampleAndClear(int port, int pin);
    unsigned long CountGet(int port, int pin) const;
    void CountSet(int port, int pin, unsigned long count);
    bool IsCounter(int port, int pin) const;
    // The addresses of the pins with counters, in address order.
    void GetCounters(std::vector<unsigned>& addresses) const;
    // The counting interval is stored only.
    void SetCountTime(unsigned long ms);
    unsigned long GetCountTime() const;
    void NotifyCounters() {}

signals:
    // A pin's level really changed (after it was stored and counted). Emitted
    // on the thread that made the change, with the lock held.
    void portPinChanged(uint port, uint pin, bool state);
    void portDirectionChanged(uint port, uint dir);

public slots:
    // For the window (GUI thread): inverts a pin, or sets it to a level.
    void inputToggled(int port, int pin);
    void inputIsThis(int port, int pin, bool onoff);

private:
    bool validPort(int port) const { return port >= 0 && port < PortCount; }
    bool validPin(int port, int pin) const { return validPort(port) && pin >= 0 && pin < pins_[port]; }
    static unsigned address(int port, int pin) { return unsigned(port) * 256u + unsigned(pin); }
    // The lock is held by the caller.
    bool getPinLocked(int port, int pin) const;
    bool setPinLocked(int port, int pin, bool level);
    void SetPortPin(int port, int pin, bool level);

    std::array<int, PortCount> direction_{DirOutput, DirInput, DirInput, DirOutput, DirOutput};
    std::array<unsigned, PortCount> levels_{};
    std::array<int, PortCount> capabilities_{2, 1, 1, 2, 2};
    std::array<int, PortCount> pins_{8, 8, 4, 4, 8};
    unsigned long countTime_ = 0;
    std::map<unsigned, unsigned long> counters_;
    mutable QMutex lock_;
};
