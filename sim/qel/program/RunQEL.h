#pragma once

#include <string>

class IOPath;
class OSServices;

// Starting programs under the OS given (null: none). Each builds a new
// program (whose parent is the OS's active one), runs it when the build succeeded, and destroys it on every way out,
// the simulator's stop signal included.
//
// Every nested program lives on the language thread's stack, so nesting is
// bounded: a start beyond kMaxProgramNesting programs is the fatal run-time
// error "Too much recursion" of the program that asked for it. The language
// thread's stack (qel_thread::kStackBytes) holds this many programs, each at
// its deepest function nesting (QelApp::kMaxCallDepth); a test measures it.
constexpr int kMaxProgramNesting = 100;

// The number of programs started through these functions and not yet ended,
// on the calling thread.
int ProgramNesting();

// Runs the device file. False (after "Can't open file to run" in a message
// box that waits for a key) when it will not open, or when its build failed.
bool RunQELFile(OSServices* os, const char* fileName);
// Builds and runs a program from the path, module name "_main_". The path
// stays open and belongs to the caller.
void RunQEL(OSServices* os, IOPath* path);
// The same from source text.
void RunQEL(OSServices* os, const std::string& sourceText);
