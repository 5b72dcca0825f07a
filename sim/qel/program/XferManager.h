#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "io/BGXfers.h"

class Fct;
class IOPath;
class OSServices;
class QelApp;

// An ON-READY group: the function of a program that runs whenever the path
// has bytes ready while some program idles. Copying a group copies the three
// references; it owns none of them.
struct ReadyGroup {
    QelApp* app = nullptr;
    IOPath* path = nullptr;
    KeptFct fct;   // kept by its handle: one freed since ends the program
};

// The OS's one manager of ON-READY groups (of all programs, in the order they
// were added) and the five services that drive the programs' background
// transfers. Everything here runs on the language thread, nested inside the
// waits of the running program.
class XferManager {
public:
    // How a program runs one of its functions for these services: JumpFct
    // (nested in the middle of another function, for ON-READY groups) and
    // Exec (for transfer and ONCOMM functions). The interpreter installs
    // them; a call without one, or with no function, counts as returning 0.
    // A function freed since it was kept ends the program with "Corrupt
    // function" before either is called.
    struct FunctionCalls {
        std::function<long(QelApp&, Fct*)> jumpFct;
        std::function<long(QelApp&, Fct*)> exec;
    };

    // The OS whose running chain and serial path the services use.
    explicit XferManager(OSServices& os) : os_(os) {}
    XferManager(const XferManager&) = delete;
    XferManager& operator=(const XferManager&) = delete;

    FunctionCalls& Calls() { return calls_; }

    // The group of path (the first found): a function replaces its function
    // (its program stays), no function removes it. Without a group a
    // function adds one; no function does nothing.
    void SetOnReady(QelApp* app, IOPath* path, const KeptFct& fct);
    // Calls the function of every group whose path has bytes ready; 1 when
    // any of them returned nonzero, else 0. Groups added during the pass run
    // from the next pass, a group removed during the pass is not called, and
    // a group whose function is running (it idles, and so re-enters the pass)
    // is not called again until it returns.
    short ServiceOnReady();
    // Forgets a path about to be destroyed: the transfer slots of every
    // program on the running chain and every group that use it.
    void PathGoingAway(IOPath* path);
    // Forgets a program about to be destroyed: its groups, and the groups and
    // transfer slots (of the programs on the chain) that use a path the
    // program holds, since those paths go with it.
    void ProgramGoingAway(QelApp* app);

    // The owner of the transfer of this kind: the first program on the chain
    // from the active one whose slot is active. False when there is none or
    // its slot is busy; otherwise the slot is copied out and the program set.
    bool GetThisXfer(BGXferName name, BGXpack& out, QelApp** app);

    // The transfer services; each gives nonzero when a function it ran asked
    // the waiting code to stop waiting.
    short BGXfer_ToComm();
    short BGXfer_FromComm();
    short BGXfer_FromDisp(short ch);
    short BGXfer_FromKbd(short key);
    short BGXfer_ToKbd();

    const std::vector<ReadyGroup>& Groups() const { return groups_; }

private:
    OSServices& os_;

    // Runs the owner's function through exec; 0 when there is none.
    short _Exec(QelApp& app, const KeptFct& fct);
    // Hands one byte to the destination path of a transfer slot; when the path
    // refuses it, runs the slot's function.
    short _FeedSlot(BGXferName kind, short byte);
    const ReadyGroup* _Find(IOPath* path) const;

    std::vector<ReadyGroup> groups_;
    std::vector<IOPath*> running_;   // groups whose function runs now
    FunctionCalls calls_;
};
