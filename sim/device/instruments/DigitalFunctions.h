#pragma once

#include <cstdint>

// The digital I/O functions of the device's OS layer (language thread), over
// the thread object's digital world. Without a thread object there are no
// ports: the pin counts are 0 and every call is refused or reads 0.

uint16_t DigNumPorts();
// The pin count; 0 for a bad port.
uint16_t DigNumPins(uint16_t port);
// Capabilities (bit 0 input, bit 1 output) plus 4 for an input port.
uint16_t DigPortStatus(uint16_t port);
uint16_t DigGetPort(uint16_t port, uint16_t mask);
// 1 done, 0 refused (a bad port or an input port).
uint16_t DigSetPort(uint16_t port, uint16_t mask, uint16_t bits);
// 1 high, 0 low or a bad port or pin.
uint16_t DigGetPin(uint16_t port, uint16_t pin);
// 1 done, 0 a bad port or pin.
uint16_t DigSetPin(uint16_t port, uint16_t pin, uint16_t level);
// The directions are fixed: nothing happens.
void DigDefPort(uint16_t port, uint16_t input);
uint16_t DigDefineCounter(uint16_t port, uint16_t pin);
uint16_t DigKillCounter(uint16_t port, uint16_t pin);
// The changes counted since the counter was started or last read, then 0.
unsigned long DigSampleClear(uint16_t port, uint16_t pin);
// Nothing: the counting interval has no use here.
void DigCountTime(unsigned long ms);
uint16_t DigHiccupCount();
// There is no high-speed counter: 0.
unsigned long HSCSampleClear();
