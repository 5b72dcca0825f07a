/*
 * Opens a pseudo-terminal pair and moves bytes through its master end. The constructor stops at
 * the first step that fails and leaves later members at their defaults, so ok() tells whether the
 * pair can be used. Reads wait with a time limit, writes go on until all is handed over or an
 * error ends them.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

PseudoTerminal::PseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return;
    const char* name = ptsname(master_);
    if (!name)
        return;
    // Copied because ptsname returns storage that a later call may overwrite.
    slaveName_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return;
    termios raw{};
    if (tcgetattr(slave_, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

int PseudoTerminal::readByte(int ms)
{
    pollfd waiting{master_, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        // Unsigned, so that 0xFF comes back as 255 and not as the -1 of a time-out.
        unsigned char byte = 0;
        const ssize_t got = ::read(master_, &byte, 1);
        if (got == 1)
            return byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}

void PseudoTerminal::write(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        done += static_cast<size_t>(put);
    }
}
