#pragma once

#include <sys/types.h>

// One command run by the host shell ("/bin/sh -c command") in a process
// group of its own, so that everything it starts can be ended with it. The
// shell inherits the host process's standard streams and environment.
//
// A command still running when the object goes (the wait for it was given
// up, say by a stop thrown through it) is ended: its group is asked to
// terminate, and killed after a short grace, so that no host command
// outlives the simulator or runs on behind a program that has stopped.
class HostCommand {
public:
    explicit HostCommand(const char* command);
    ~HostCommand();
    HostCommand(const HostCommand&) = delete;
    HostCommand& operator=(const HostCommand&) = delete;

    // Whether the shell was started; when it was not, status() tells why.
    bool started() const { return pid_ > 0; }
    // Waits at most ms milliseconds for the command to end; true once it has
    // (or it never started).
    bool wait(int ms);
    // The shell's wait status once it has ended, as the host's shell call
    // gives it; 127 << 8 when no shell could be run, -1 when no process
    // could be made.
    int status() const { return status_; }

    // How long the group is given to end on its own once asked to.
    static constexpr int kGraceMs = 500;

private:
    bool running() const { return pid_ > 0 && !collected_; }
    // Ends the group and collects the shell.
    void end();
    // Waits for the ended shell and takes its status.
    void collect();
    // The shell's end without collecting it (so its group cannot be reused
    // meanwhile); true when it has ended within ms.
    bool ended(int ms);

    pid_t pid_ = -1;
    int pidFd_ = -1;  // a descriptor that becomes readable when the shell ends; -1 where the host has none
    int status_ = -1;
    bool collected_ = false;
};
