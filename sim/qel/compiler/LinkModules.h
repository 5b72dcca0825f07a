#pragma once

class CompileTarget;
class IOPath;

// Loads the text that remains in source, and every file it includes, into
// modules of the program: the first call on a program without modules makes
// its first module (numbered by the program's module counter) with the
// standard paths; every later call links one more module named moduleName.
// 0 when everything loaded, 1 when loading stopped at an error, whose lines
// went to errors (which may be null). What was loaded before the error
// stays in the program.
short LinkModules(CompileTarget* program, const char* moduleName, IOPath* source, IOPath* errors);
