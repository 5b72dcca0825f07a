#pragma once

#include <string>

class IOPath;

// Starting programs. Each builds a new program (whose parent is the active
// one), runs it when the build succeeded, and destroys it on every way out,
// the simulator's stop signal included.

// Runs the device file. False (after "Can't open file to run" in a message
// box that waits for a key) when it will not open, or when its build failed.
bool RunQELFile(const char* fileName);
// Builds and runs a program from the path, module name "_main_". The path
// stays open and belongs to the caller.
void RunQEL(IOPath* path);
// The same from source text.
void RunQEL(const std::string& sourceText);
