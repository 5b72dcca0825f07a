#pragma once

// The command shell of KBDEXEC and the opening menu: the program
// "/Sys/Lib/StdShell" when that file exists, else the built-in shell below.
// It reads a line at a time and compiles and calls each line in the program
// that started it; it runs as a program of the OS (QelOS::ExecCommandLine).

// The device file that replaces the built-in shell when present.
inline constexpr const char* kStdShellFile = "/Sys/Lib/StdShell";

// The source text of the built-in shell.
const char* BuiltInShellText();
