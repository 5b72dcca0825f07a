#pragma once

#include "values/ValueKinds.h"

// Destroying a path value (type 16): it is closed and deleted (the program
// that destroys it has the transfer manager forget it first). Paths
// are made only by their keywords, so there is no Make and no Clone.
ValueKind PathValueKind();
