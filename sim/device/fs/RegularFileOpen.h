#pragma once

#include <QString>

// Opens a host file for the device file system without following symbolic
// links and only when it is a regular file (a named pipe, socket or device
// node is refused without waiting on it).
//
// folder is a canonical host folder; relative the file's path below it, its
// components separated by '/' (no "." or ".."), each folder on the way opened
// from the one before without following a link, so a link swapped in after
// the caller's checks is refused instead of followed. flags are open(2)'s:
// the access mode with O_CREAT, O_APPEND and O_TRUNC as wanted (truncation
// happens only once the handle is known to be a regular file). Returns the
// descriptor (close-on-exec, blocking), or -1.
int openRegularFileBelow(const QString& folder, const QString& relative, int flags);
