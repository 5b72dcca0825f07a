#pragma once

#include <cstdint>

class Module;
class QelApp;

// The program-module keywords of one program: starting another program
// (RUN), linking further modules into a running program and removing them
// again (LINK, UNLINK, ISLINK), the module counter that numbers the modules
// linked next (SETMODNUM, GETMODNUM) and the symbol counts of modules
// (MODSIZE). A program number sys names the running program of that level,
// or the active program when none has it. Every keyword works on the owner's
// operand stack (language thread).
class QelAppMgr {
public:
    explicit QelAppMgr(QelApp* owner) : app_(owner) {}
    QelAppMgr(const QelAppMgr&) = delete;
    QelAppMgr& operator=(const QelAppMgr&) = delete;

    // ( path -- ) or ( file -- ): builds and runs a program from the path or
    // the device file and waits for it to end.
    void RUN();
    // ( file n -- r ), ( name path -- r ), ( sys [errpath] flag file n -- r ),
    // ( sys [errpath] flag name path -- r ): loads a module into a program
    // and compiles it; r is 0 on success.
    void LINK();
    // ( flag n sys -- r ) or ( flag name sys -- r ): removes a module (with
    // the flag, with the modules it brought in); r is 0 when removed, else 1
    // (a missing module leaves the flag on the stack).
    void UNLINK();
    // ( n sys -- flag ) or ( name sys -- flag )
    void ISLINK();
    // ( n sys -- )
    void SETMODNUM();
    // ( sys -- n )
    void GETMODNUM();
    // ( lo hi path [sys] -- ): the symbol counts of the modules numbered lo
    // to hi.
    void MODSIZE();

private:
    // The running program of level sys; this program when there is none.
    QelApp* Target(int16_t sys) const;
    // Pops the module selection of ISLINK and UNLINK (a number, else a name)
    // and finds it in the target's chain; null when there is none.
    Module* PopModule(QelApp* target);

    QelApp* app_;
};
