#pragma once

class QelApp;
class SoftKeys;
class Stack;
struct QelPtr;

// The keywords that give programs the system's ready-made editors. Each pops
// its operands from the program's operand stack (top first), runs the editor
// or viewer as a local object and pushes its result.

// text -> 1 when the line was accepted with Enter or line feed, else 0.
void STDLINE(Stack& stack);
// [width rows] [format] label variable n -> 1 when a value was entered and
// stored into the variable, else 0. The variable's value is edited in the
// framed prompt of the dialog toolkit; with n > 0 a format (when not a
// number) and with n > 1 the rows and the width follow.
void STDLINE2(Stack& stack);
// text [name] -> nothing. With a name: banner, exit menu, and the final file
// name written back into the name. Run as a program, the text runs under
// the program's OS.
void STDEDIT(QelApp& program);
// text [keys [keys]] flags [title] [soft keys] -> the key that ended the menu.
// The soft keys are a soft-key value or a real-time graph, whose bar graphBar
// finds (null for a graph that is gone).
using GraphBarOf = SoftKeys* (*)(const QelPtr& graph);
void STDMENU(QelApp& program, GraphBarOf graphBar);
// string -> nothing: the search target of all editors.
void SETTARGET(Stack& stack);
// [char array or path] -> nothing: the search target written there, or on
// the display.
void GETTARGET(QelApp& program);

// The file-system keywords that open a file in the editors: FEDIT (the
// full-screen editor on a copy in memory) and FVIEW (the read-only view),
// each popping the file name as a text argument.
void ExecFEDIT(QelApp& program);
void ExecFVIEW(QelApp& program);
