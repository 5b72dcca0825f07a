#pragma once

#include <cstdint>

class IOPath;
class Stack;

// The digital I/O keywords, kept by the OS for every program
// (Service<DioManager>() of the OS). Each works on the calling program's operand
// stack through the OS layer's Dig functions. Bad ports and pins raise the
// non-fatal run-time errors 30 and 31; the arguments behind the bad one stay
// on the stack.
class DioManager {
public:
    // Error 30 "Illegal digital port" for a port outside 0 to 4.
    static bool check_dio_port(int port);
    // Error 31 "Illegal digital pin" for a pin outside the port's pins.
    static bool check_dio_pin(int port, int pin);
    // Pops a pin address (port in the high byte, taken with its sign) and
    // checks the port, then the pin.
    static bool pop_port_pin(Stack& stack, int& port, int& pin);

    void DIONPORTS(Stack& stack);
    void DIONPINS(Stack& stack);
    void DIOSTATUS(Stack& stack);
    void DIODEFPORT(Stack& stack);
    void DIOSETPORT(Stack& stack);
    void DIOGETPORT(Stack& stack);
    void DIOSET(Stack& stack);
    void DIOGET(Stack& stack);
    void DIOCOUNTMS(Stack& stack);
    void DIODEFCOUNT(Stack& stack);
    void DIOCOUNT(Stack& stack);
    void DIOERR(Stack& stack);
    void HSCOUNTS(Stack& stack);

    // The digital report of the PC link: "port\tpins\tlevels\n" per port.
    void Status(IOPath* path) const;
};
