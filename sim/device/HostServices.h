#pragma once

// Host services of the OS layer.

// Whether a floating-point coprocessor is present: always 1.
short HasCoPro();

// Passes the command text to the host shell, waits for it and returns the
// status the host's shell call reports. With no command: nonzero when a
// shell is available. The language thread is blocked meanwhile.
int SystemCall(const char* command);

// Off in a host that runs programs it cannot trust (the fuzz targets):
// SystemCall then runs nothing and returns -1. On by default.
void SetHostCommandsAllowed(bool allowed);
