/*
 * Maps the digital keywords onto the device's port, pin and counter functions. Each keyword that
 * names a port or pin pops that address first and checks it against the counts the device reports,
 * before it takes further operands or touches the hardware. A failed check raises a non-fatal
 * error, so the program goes on and the keyword returns early or pushes its failure value. No
 * state is kept here between calls.
 */
#include "hardware/DioManager.h"

#include "device/instruments/DigitalFunctions.h"
#include "io/IOPath.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

bool DioManager::check_dio_port(int port)
{
    if (port < 0 || port >= DigNumPorts()) {
        QELruntime_error(qeIllegalDigitalPort, rtNotFatal);
        return false;
    }
    return true;
}

bool DioManager::check_dio_pin(int port, int pin)
{
    // The port must already have passed check_dio_port, because the pin limit is looked up for
    // that port and a negative port would wrap in the cast.
    if (pin < 0 || pin >= DigNumPins(uint16_t(port))) {
        QELruntime_error(qeIllegalDigitalPin, rtNotFatal);
        return false;
    }
    return true;
}

bool DioManager::pop_port_pin(Stack& stack, int& port, int& pin)
{
    // The high byte is the port and the low byte the pin: 259 (0x0103) means port 1, pin 3. A
    // negative address gives a negative port, which the port check rejects.
    const int16_t address = stack.PopShortInt();
    port = address >> 8;
    pin = address & 0xFF;
    // The port is tested first, and a bad one ends the check there, so a single address raises at
    // most one error.
    return check_dio_port(port) && check_dio_pin(port, pin);
}

void DioManager::DIONPORTS(Stack& stack)
{
    stack.Push(long(DigNumPorts()));
}

void DioManager::DIONPINS(Stack& stack)
{
    const int port = stack.PopShortInt();
    stack.Push(check_dio_port(port) ? long(DigNumPins(uint16_t(port))) : -1L);
}

void DioManager::DIOSTATUS(Stack& stack)
{
    const int port = stack.PopShortInt();
    stack.Push(check_dio_port(port) ? long(DigPortStatus(uint16_t(port))) : -1L);
}

void DioManager::DIODEFPORT(Stack& stack)
{
    const int port = stack.PopShortInt();
    // On a bad port the definition word below it stays on the stack.
    if (!check_dio_port(port))
        return;
    DigDefPort(uint16_t(port), uint16_t(stack.PopShortInt()));
}

void DioManager::DIOSETPORT(Stack& stack)
{
    const int port = stack.PopShortInt();
    if (!check_dio_port(port))
        return;
    // The mask lies above the bits, so a program pushes bits, mask, then port. The casts keep all
    // 16 bits, so -1 becomes 0xFFFF.
    const uint16_t mask = uint16_t(stack.PopShortInt());
    const uint16_t bits = uint16_t(stack.PopShortInt());
    DigSetPort(uint16_t(port), mask, bits);
}

void DioManager::DIOGETPORT(Stack& stack)
{
    const int port = stack.PopShortInt();
    if (!check_dio_port(port)) {
        // The mask is not popped in this case, so -1 lands on top of it.
        stack.Push(-1L);
        return;
    }
    const uint16_t mask = uint16_t(stack.PopShortInt());
    stack.Push(long(DigGetPort(uint16_t(port), mask)));
}

void DioManager::DIOSET(Stack& stack)
{
    int port = 0;
    int pin = 0;
    if (!pop_port_pin(stack, port, pin))
        return;
    DigSetPin(uint16_t(port), uint16_t(pin), uint16_t(stack.PopShortInt()));
}

void DioManager::DIOGET(Stack& stack)
{
    int port = 0;
    int pin = 0;
    if (pop_port_pin(stack, port, pin))
        stack.Push(long(DigGetPin(uint16_t(port), uint16_t(pin))));
}

void DioManager::DIOCOUNTMS(Stack& stack)
{
    DigCountTime(static_cast<unsigned long>(stack.PopLongInt()));
}

void DioManager::DIODEFCOUNT(Stack& stack)
{
    int port = 0;
    int pin = 0;
    if (!pop_port_pin(stack, port, pin))
        return;
    // The flag is read only once the address is accepted: nonzero defines the counter, zero
    // removes it.
    if (stack.PopShortInt() != 0)
        DigDefineCounter(uint16_t(port), uint16_t(pin));
    else
        DigKillCounter(uint16_t(port), uint16_t(pin));
}

void DioManager::DIOCOUNT(Stack& stack)
{
    int port = 0;
    int pin = 0;
    if (pop_port_pin(stack, port, pin))
        stack.Push(static_cast<long>(DigSampleClear(uint16_t(port), uint16_t(pin))));
}

void DioManager::DIOERR(Stack& stack)
{
    stack.Push(0L);
}

void DioManager::HSCOUNTS(Stack& stack)
{
    stack.Push(static_cast<long>(HSCSampleClear()));
}

void DioManager::Status(IOPath* path) const
{
    if (!path)
        return;
    // Writes one row for each port: its number, its pin count and its reading with all 16 mask
    // bits on.
    for (uint16_t port = 0; port < DigNumPorts(); ++port)
        path->output("%d\t%d\t%d\n", port, DigNumPins(port), DigGetPort(port, 0xFFFF));
}
