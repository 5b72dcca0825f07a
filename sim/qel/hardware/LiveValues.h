#pragma once

#include "values/QelPtr.h"

class OSServices;

// Whether a handle still designates a value that a program running under
// the OS holds (none without an OS):
// a value on an allocation list of a running program or of one of its
// modules (declared variables, values made at run time), a local of an
// active call, a member of such a STRUCT value, or an element of such a
// FLOAT array. Values that were freed, locals whose call has returned and
// values of programs that have ended are not found.
//
// For keeping handles across keywords (bindings of the A/D keywords): a
// handle that is not found is never written through. Language thread.
bool IsLiveProgramValue(const OSServices* os, const QelPtr& value);
