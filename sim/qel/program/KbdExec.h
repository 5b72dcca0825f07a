#pragma once

class QelApp;

// KBDEXEC: runs the command shell in the middle of the program's current
// function, which is resumed where it was afterwards.
void ExecKbdExec(QelApp& app);
