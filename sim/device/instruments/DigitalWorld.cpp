/*
 * Holds each port's pin levels as bits of one word, and counts and signals their changes. Level
 * writes from programs and from the window slots all end in SetPortPin, which stores the level,
 * then counts, then emits. Public methods that lock must not call one another, because the lock is
 * not recursive; they share the helpers that expect it held. For the same reason a receiver that
 * runs directly inside a signal must not call back into a locking method.
 */
#include "device/instruments/DigitalWorld.h"

#include <QMutexLocker>

DigitalWorld::DigitalWorld(QObject* parent) : QObject(parent) {}

int DigitalWorld::NumPins(int port) const
{
    // Needs no lock, because the pin counts are not changed after construction.
    return validPort(port) ? pins_[port] : 0;
}

int DigitalWorld::PortStatus(int port) const
{
    if (!validPort(port))
        return 0;
    QMutexLocker lock(&lock_);
    // Port 1 as an input gives 1 + 4 = 5; port 0, an output, gives 2.
    return capabilities_[port] + (direction_[port] == DirInput ? 4 : 0);
}

unsigned DigitalWorld::GetPort(int port, unsigned mask) const
{
    if (!validPort(port))
        return 0;
    QMutexLocker lock(&lock_);
    // A port of 4 pins gives (1 << 4) - 1 = 15, which cuts off mask bits above its last pin.
    const unsigned pinMask = (1u << pins_[port]) - 1u;
    return levels_[port] & mask & pinMask;
}

bool DigitalWorld::GetPin(int port, int pin) const
{
    QMutexLocker lock(&lock_);
    return getPinLocked(port, pin);
}

bool DigitalWorld::getPinLocked(int port, int pin) const
{
    // The validity test must come first: it keeps both the array index and the shift in range.
    return validPin(port, pin) && (levels_[port] & (1u << pin)) != 0;
}

bool DigitalWorld::SetPin(int port, int pin, bool level)
{
    QMutexLocker lock(&lock_);
    return setPinLocked(port, pin, level);
}

bool DigitalWorld::setPinLocked(int port, int pin, bool level)
{
    if (!validPin(port, pin))
        return false;
    SetPortPin(port, pin, level);
    return true;
}

bool DigitalWorld::SetPort(int port, unsigned mask, unsigned bits)
{
    if (!validPort(port))
        return false;
    QMutexLocker lock(&lock_);
    // Only whole-port writes check the direction; single-pin writes do not, which lets the window
    // drive input pins.
    if (direction_[port] == DirInput)
        return false;
    // Pins change one by one in rising order, each with its own signal. With mask 7 and bits 5 on
    // a port that is all low, pins 0 and 2 go high and pin 1 stays silent.
    for (int pin = 0; pin < pins_[port]; ++pin)
        if (mask & (1u << pin))
            SetPortPin(port, pin, (bits & (1u << pin)) != 0);
    return true;
}

void DigitalWorld::SetPortPin(int port, int pin, bool level)
{
    const bool was = (levels_[port] & (1u << pin)) != 0;
    // Leaving here keeps repeated writes out of the counts. Both edges count, so a pulse from low
    // to high and back adds 2.
    if (was == level)
        return;
    BitWrite(&levels_[port], pin, level);
    const auto counter = counters_.find(address(port, pin));
    if (counter != counters_.end())
        ++counter->second;
    emit portPinChanged(uint(port), uint(pin), level);
}

bool DigitalWorld::SetPortDirection(int port, bool input)
{
    if (!validPort(port))
        return false;
    QMutexLocker lock(&lock_);
    const int wanted = input ? DirInput : DirOutput;
    // Tested before anything is stored, so a refused request leaves the direction unchanged and
    // sends no signal.
    if ((capabilities_[port] & (input ? 1 : 2)) == 0)
        return false;
    direction_[port] = wanted;
    emit portDirectionChanged(uint(port), uint(wanted));
    return true;
}

void DigitalWorld::BitWrite(unsigned* word, int bit, bool level)
{
    if (level)
        *word |= 1u << bit;
    else
        *word &= ~(1u << bit);
}

bool DigitalWorld::DefineCounter(int port, int pin, bool on)
{
    if (!validPin(port, pin))
        return false;
    QMutexLocker lock(&lock_);
    if (on)
        counters_.try_emplace(address(port, pin), 0UL);
    else
        counters_.erase(address(port, pin));
    return true;
}

void DigitalWorld::CountInc(int port, int pin)
{
    QMutexLocker lock(&lock_);
    const auto counter = counters_.find(address(port, pin));
    // The pin must be checked as well as the key: port 0, pin 256 would give address 256, which
    // belongs to port 1, pin 0.
    if (validPin(port, pin) && counter != counters_.end())
        ++counter->second;
}

unsigned long DigitalWorld::SampleAndClear(int port, int pin)
{
    QMutexLocker lock(&lock_);
    const auto counter = counters_.find(address(port, pin));
    if (!validPin(port, pin) || counter == counters_.end())
        return 0;
    const unsigned long count = counter->second;
    // Read and cleared under one hold of the lock, so a change made on another thread lands in
    // this sample or the next and is not lost.
    counter->second = 0;
    return count;
}

unsigned long DigitalWorld::CountGet(int port, int pin) const
{
    QMutexLocker lock(&lock_);
    const auto counter = counters_.find(address(port, pin));
    return validPin(port, pin) && counter != counters_.end() ? counter->second : 0;
}

void DigitalWorld::CountSet(int port, int pin, unsigned long count)
{
    QMutexLocker lock(&lock_);
    const auto counter = counters_.find(address(port, pin));
    if (validPin(port, pin) && counter != counters_.end())
        counter->second = count;
}

bool DigitalWorld::IsCounter(int port, int pin) const
{
    QMutexLocker lock(&lock_);
    return validPin(port, pin) && counters_.count(address(port, pin)) != 0;
}

void DigitalWorld::GetCounters(std::vector<unsigned>& addresses) const
{
    QMutexLocker lock(&lock_);
    addresses.clear();
    for (const auto& entry : counters_)
        addresses.push_back(entry.first);
}

void DigitalWorld::SetCountTime(unsigned long ms)
{
    QMutexLocker lock(&lock_);
    countTime_ = ms;
}

unsigned long DigitalWorld::GetCountTime() const
{
    QMutexLocker lock(&lock_);
    return countTime_;
}

void DigitalWorld::inputToggled(int port, int pin)
{
    // One hold of the lock for the read and the write: the lock is not
    // recursive.
    QMutexLocker lock(&lock_);
    setPinLocked(port, pin, !getPinLocked(port, pin));
}

void DigitalWorld::inputIsThis(int port, int pin, bool onoff)
{
    QMutexLocker lock(&lock_);
    // The result is dropped, so a bad port or pin is ignored silently.
    setPinLocked(port, pin, onoff);
}
