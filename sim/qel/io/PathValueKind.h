#pragma once

#include "values/ValueKinds.h"

// Destroying a path value (type 16): the transfer manager forgets the path,
// then it is closed and deleted. Paths
// are made only by their keywords, so there is no Make and no Clone.
ValueKind PathValueKind();
