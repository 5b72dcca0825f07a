#pragma once

#include "values/ValueKinds.h"

// Make, copy and destroy of spreadsheet builders (type 30): Make gives an
// empty builder, Clone another empty builder (nothing of the source is
// copied), Suicide deletes it, which closes its open file with EOF.
ValueKind XLBuilderValueKind();
