/*
 * Carries out the serial keywords by popping operands, calling the device's comm functions and
 * pushing their results. The configure, status, break, line and file-exchange keywords act on the
 * port held in port_, which COMMSETPORT changes, while the type keywords take their port from the
 * stack. Block transfers and echo go through the OS's remote manager instead and do not use port_.
 */
#include "hardware/CommManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "device/link/CommFunctions.h"
#include "exchange/ExchangeCommChannel.h"
#include "exchange/RemoteManager.h"
#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "io/CommChannel.h"
#include "io/PathAccess.h"
#include "io/XferKinds.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// The parity index of a parity word: its first letter, in either case, among
// the parity letters; any other letter means none.
int16_t ParityIndex(const std::string& word)
{
    // The cast to unsigned char keeps toupper defined for characters above 127.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    // A zero letter is kept away from strchr, which would match the string's terminator and give
    // index 5. For "even" the letter is E and the index 1.
    const char* found = letter ? std::strchr(CommManager::kParityLetters, letter) : nullptr;
    return found ? static_cast<int16_t>(found - CommManager::kParityLetters) : 0;
}

// Handshake bits of a handshake word: 2 for an X (software), 1 for an H
// (hardware); upper case only.
int16_t HandshakeBits(const std::string& word)
{
    // The bits combine, so a word holding both letters, such as "XH", gives 3.
    int16_t bits = 0;
    if (word.find('X') != std::string::npos)
        bits |= 2;
    if (word.find('H') != std::string::npos)
        bits |= 1;
    return bits;
}

// Runs one block transfer over the exchange's comm link, showing progress
// and errors on the OS display; gives the transfer's result.
template <class Run>
long BlockTransfer(OSServices& os, Run run)
{
    // Each object is built on the one before it, and all three live until the transfer returns, so
    // run must finish its work before it gives its result.
    ExchangeCommChannel channel(os.GetRemoteMgr());
    TimedCommLink link(channel, &ExchangeMs);
    PathXfer xfer(link, os.GetDisplayPath());
    return static_cast<long>(run(xfer));
}

}  // namespace

CommManager::CommManager(OSServices& os) : os_(os) {}

std::string CommManager::StatusText(long baud, int data, int stop, int parity, int handshake)
{
    // A parity index outside the letters prints as '?' rather than reading past the string. For
    // example, 9600, 8, 1, parity 2 and handshake 2 give "9600 8 1 O", two blanks and X.
    const char letter = parity >= 0 && parity < static_cast<int>(std::strlen(kParityLetters)) ? kParityLetters[parity] : '?';
    char text[64];
    std::snprintf(text, sizeof text, "%ld %d %d %c %c%c", baud, data, stop, letter, (handshake & 1) ? 'H' : ' ',
                  (handshake & 2) ? 'X' : ' ');
    return text;
}

void CommManager::COMMPORTCOUNT(Stack& stack)
{
    stack.Push(static_cast<long>(NumSerialPorts()));
}

void CommManager::COMMSETPORT(Stack& stack)
{
    const int16_t port = stack.PopShortInt();
    // Ports count from 1. A number out of range is dropped without an error and the earlier choice
    // stays.
    if (port >= 1 && port <= NumSerialPorts())
        port_ = port;
}

void CommManager::COMMGETPORT(Stack& stack)
{
    stack.Push(static_cast<long>(port_));
}

void CommManager::COMMGETTYPE(Stack& stack)
{
    const int16_t port = stack.PopShortInt();
    stack.Push(static_cast<long>(comm_Type(port)));
}

void CommManager::COMMSETTYPE(Stack& stack)
{
    // The port is on top of the stack with the type beneath it, so the order of these two pops
    // matters.
    const int16_t port = stack.PopShortInt();
    const int16_t type = stack.PopShortInt();
    comm_Type(port, type);
}

void CommManager::COMMCONFIG(Stack& stack)
{
    CArrayPath chars;
    IOPath* source = stack.PopPathOrChar(chars);
    if (!source)
        QELfatal_error(qePathOrCharArrayRequired);
    long baud = 0;
    short data = 0;
    short stop = 0;
    std::string parity;
    // The four required fields are scanned in order and the first failure ends the scan. The
    // result is then 1 and the port's settings are not touched.
    if (PathScan(source, &baud) != 0 || PathScan(source, &data) != 0 || PathScan(source, &stop) != 0
        || PathScanString(source, parity) <= 0 || parity.empty()) {
        stack.Push(1L);
        return;
    }
    std::string handshake;
    // The handshake word is optional: when it is absent the bits are 0. The text "9600 8 1 E X"
    // therefore configures parity index 1 with handshake 2.
    if (PathScanString(source, handshake) < 0)
        handshake.clear();
    stack.Push(static_cast<long>(rs232_config(port_, baud, data, stop, ParityIndex(parity), HandshakeBits(handshake))));
}

void CommManager::COMMSTATUS(Stack& stack)
{
    long baud = 0;
    int16_t data = 0;
    int16_t stop = 0;
    int16_t parity = 0;
    int16_t handshake = 0;
    get_rs232_cfg(port_, &baud, &data, &stop, &parity, &handshake);
    stack.StringToPathOrChar(os_.GetDisplayPath(), StatusText(baud, data, stop, parity, handshake));
}

void CommManager::COMMBREAK(Stack&)
{
    comm_setbreak(port_);
}

void CommManager::COMMUART(Stack& stack)
{
    stack.Push(static_cast<long>(comm_uartstatus(port_)));
}

void CommManager::COMMLS(Stack& stack)
{
    stack.Push(static_cast<long>(comm_linestatus(port_)));
}

void CommManager::COMMLC(Stack& stack)
{
    comm_linecontrol(port_, stack.PopShortInt());
}

void CommManager::BLKSEND(Stack& stack)
{
    IOPath* path = stack.PopPathFatal();
    // PopPathFatal runs before the link is set up, so the transfer starts with its path already
    // taken off the stack.
    stack.Push(BlockTransfer(os_, [path](PathXfer& xfer) { return xfer.Send(path); }));
}

void CommManager::BLKREC(Stack& stack)
{
    IOPath* path = stack.PopPathFatal();
    stack.Push(BlockTransfer(os_, [path](PathXfer& xfer) { return xfer.Receive(path); }));
}

void CommManager::FX(Stack&)
{
    os_.GetRemoteMgr().FileExchangeMode(port_);
}

void CommManager::ECHO(Stack& stack)
{
    RemoteManager& exchange = os_.GetRemoteMgr();
    // The operand is optional. A number turns echo on when nonzero and off when zero; with
    // anything else on top, nothing is popped and the current state is flipped.
    const bool on = stack.Numeric() ? stack.PopLongInt() != 0 : !exchange.IsEchoActive();
    if (on)
        exchange.EnableEcho();
    else
        exchange.DisableEcho();
}

void CommManager::ISECHO(Stack& stack)
{
    stack.Push(os_.GetRemoteMgr().IsEchoActive() ? 1L : 0L);
}
