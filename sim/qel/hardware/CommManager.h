#pragma once

#include <cstdint>
#include <string>

class OSServices;
class Stack;

// The serial keywords: configure and query the RS-232 port, send breaks,
// switch the serial remote echo, enter file-exchange mode and run block
// transfers. One manager belongs to the OS (Service<CommManager>() of the OS),
// so the port chosen outlives program runs; each keyword works on the
// running program's operand stack.
class CommManager {
public:
    explicit CommManager(OSServices& os);

    void COMMPORTCOUNT(Stack& stack);
    void COMMSETPORT(Stack& stack);
    void COMMGETPORT(Stack& stack);
    void COMMGETTYPE(Stack& stack);
    void COMMSETTYPE(Stack& stack);
    void COMMCONFIG(Stack& stack);
    void COMMSTATUS(Stack& stack);
    void COMMBREAK(Stack& stack);
    void COMMUART(Stack& stack);
    void COMMLS(Stack& stack);
    void COMMLC(Stack& stack);
    void BLKSEND(Stack& stack);
    void BLKREC(Stack& stack);
    void FX(Stack& stack);
    void ECHO(Stack& stack);
    void ISECHO(Stack& stack);

    int16_t Port() const { return port_; }

    // The parity letters by parity index: none, even, odd, mark, space.
    static constexpr const char* kParityLetters = "NEO10";
    // The settings as COMMSTATUS writes them: "%ld %d %d %c %c%c", baud,
    // data bits, stop bits, parity letter, 'H' for hardware and 'X' for
    // software handshake (a blank each when off).
    static std::string StatusText(long baud, int data, int stop, int parity, int handshake);

private:
    OSServices& os_;
    int16_t port_ = 1;
};
