#pragma once

#include "values/ValueKinds.h"

// Make, copy and destroy of function values (type 15): Make gives an empty
// function named "<QelPtr::Make()>", Clone a copy of the function (code and
// local table, no call state), Suicide deletes it.
ValueKind FctValueKind();
