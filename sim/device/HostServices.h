#pragma once

#include <functional>

// Host services of the OS layer.

// Whether a floating-point coprocessor is present: always 1.
short HasCoPro();

// Passes the command text to the host shell, waits for it and returns the
// status the host's shell call reports. With no command: nonzero when a
// shell is available. The language thread is blocked meanwhile; `poll` is
// called every few milliseconds while it waits, and may throw to give the
// wait up (a stop: power off, quitting). The command, with whatever it
// started, is then ended before the throw goes on (HostCommand).
int SystemCall(const char* command, const std::function<void()>& poll = {});

// Off in a host that runs programs it cannot trust (the fuzz targets):
// SystemCall then runs nothing and returns -1. On by default.
void SetHostCommandsAllowed(bool allowed);
