#include "device/HostCommand.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

extern char** environ;

namespace {

// A descriptor that becomes readable when the process ends, or -1 where the
// host's kernel has none (the wait then sleeps in short slices).
int OpenProcessFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HostCommand::HostCommand(const char* command)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, led by the shell; the signals the host process
    // blocks or ignores are the shell's defaults again, as after a fork of
    // the host's shell call.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, "/bin/sh", nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        status_ = (error == ENOENT || error == EACCES || error == ENOEXEC) ? (127 << 8) : -1;
        return;
    }
    pid_ = pid;
    pidFd_ = OpenProcessFd(pid);
}

HostCommand::~HostCommand()
{
    if (running())
        end();
    if (pidFd_ >= 0)
        close(pidFd_);
}

bool HostCommand::ended(int ms)
{
    const long long deadline = NowMs() + std::max(ms, 0);
    int slice = 1;
    for (;;) {
        siginfo_t info{};
        const int result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
        // ECHILD: no such child any more; nothing is left to wait for.
        if ((result == 0 && info.si_pid == pid_) || (result < 0 && errno == ECHILD))
            return true;
        const long long left = deadline - NowMs();
        if (left <= 0)
            return false;
        if (pidFd_ >= 0) {
            pollfd ready{pidFd_, POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left));
        } else {
            const int ms = static_cast<int>(std::min<long long>(left, slice));
            const timespec pause{0, ms * 1000000L};
            nanosleep(&pause, nullptr);
            slice = std::min(slice * 2, 20);
        }
    }
}

void HostCommand::collect()
{
    int status = 0;
    pid_t got = -1;
    do {
        got = waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    status_ = got == pid_ ? status : -1;
    collected_ = true;
}

bool HostCommand::wait(int ms)
{
    if (!running())
        return true;
    if (!ended(ms))
        return false;
    collect();
    return true;
}

void HostCommand::end()
{
    // Everything the command started is in its group: asked to end (a
    // stopped job is woken to hear it), then killed once the grace is over.
    // The shell is collected last, so that its group's number stays taken
    // until then.
    kill(-pid_, SIGTERM);
    kill(-pid_, SIGCONT);
    ended(kGraceMs);
    kill(-pid_, SIGKILL);
    collect();
}
