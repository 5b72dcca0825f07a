// The families whose subsystems are not built yet: every number of theirs
// ends a program with "Keyword not available: <keyword>". Every family is
// wired today; a family added before its subsystem is built puts its stub
// here, and the subsystem that wires it removes the stub and defines the
// function beside its manager (see KeywordFamilies.h).
#include "program/KeywordFamilies.h"
