// The families whose subsystems are not built yet: every number of theirs
// ends a program with "Keyword not available: <keyword>". A subsystem that
// wires its family removes the family's stub here and defines the function
// beside its manager (see KeywordFamilies.h).
#include "interp/KeywordFamilies.h"

// RemoteVariables
KeywordHandler RemoteVariablesHandler(ExecCode)
{
    return &KeywordNotAvailable;
}
