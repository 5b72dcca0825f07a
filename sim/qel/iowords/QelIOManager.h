#pragma once

#include "io/BGXfers.h"
#include "io/IOServices.h"
#include "values/PathTypes.h"

class IOPath;
class QelApp;
class Stack;

// The I/O keywords of one program: opening, closing, reading, writing,
// positioning, filtering and searching paths, background transfers, ON-READY
// groups, the default conversion strings and formatted PRINT and ENTER. Each
// handler works on the owner program's operand stack, popping its operands
// top first and pushing its results.
//
// Paths the OPEN_ keywords make belong to the program: they go to its
// allocation list and are destroyed when it ends, unless CLOSE (which also
// finds the paths of the programs down the chain) takes them back first.
class QelIOManager {
public:
    explicit QelIOManager(QelApp& owner);

    // Formatted I/O.
    void PRINT();
    void ENTER();
    void SPRINT();
    void SENTER();
    void READLINE();

    // Opening.
    void OPEN_LCD();
    void OPEN_COMM();
    void OPEN_FILE();
    void OPEN_FILE_ASK();
    void OPEN_CHARS();
    void OPEN_BUFF();
    void OPEN_KBD();
    void OPEN_QUE();
    void OPEN_NET();

    // Searching, closing, state and positions.
    void SEARCH();
    void CLOSE();
    void PATHSTAT();
    void SETEMPTY();
    void SETFILL();
    void ISEMPTY();

    // Transfers.
    void XFER();
    void XFERSTOP();

    // Characters.
    void GETCH();
    void PUTCH();
    void UNGETCH();

    // Conversion chains and the path's own state.
    void CONVERTIN();
    void CONVERTOUT();
    void GETCONVERTOUT();
    void GETCONVERTIN();
    void RESET();
    void IOERR();
    void IOCLEAR();

    // The program's default conversion strings.
    void SETDFCOUT();
    void SETDFCIN();
    void GETDFCOUT();
    void GETDFCIN();

    // Handlers run by the OS.
    void ONCOMM();
    void OFFCOMM();
    void ONREADY();

    // How a (source, destination) pair is transferred: 2 a background
    // transfer (kind set), 1 an immediate copy, 0 not allowed.
    static int Evaluate(IOPath* source, IOPath* destination, BGXferName& kind);

    // The bodies of PRINT/SPRINT and ENTER/SENTER on a given path.
    void _Print(IOPath* output);
    long _Enter(IOPath* input);

private:
    Stack& stack();
    // Pushes an opened path with 0 and gives it to the program; a null or
    // closed path is discarded and 1 pushed.
    void ShowSuccess(IOPath* path);

    QelApp* app_;
};
