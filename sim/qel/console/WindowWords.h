#pragma once

#include "compiler/ExecCode.h"

class QelApp;
class Stack;

// The window keywords: the text console's cursor, attribute and scrolling,
// windows with frames and labels, saved displays, text blocks read, written
// and moved, and the message box. Rectangles and points come in the forms of
// WindowArguments.h; coordinates are bounded, never an error. CLEAR and
// CLREOL are the interpreter's own.

void exec_setcursor(Stack& stack);    // SETCURSOR ( type -- )
void exec_setattr(Stack& stack);      // SETATTR ( attribute -- )
// BLKATTR ( rect attribute -- ): a window-relative block gets the attribute.
void exec_blkattr(Stack& stack);
void exec_scrlock(Stack& stack);      // SCRLOCK ( flag -- ): non-zero locks scrolling
void exec_posxy(Stack& stack);        // POSXY ( point -- ): window-relative, clamped
// GETTEXT ( rect text [attribute] -- ): the display cells' characters, row
// after row, into the char array (emptied first) or onto the path.
// PUTTEXT ( rect text [attribute] -- ): the cells blanked and filled from the
// text, their attributes set when one is given.
void getputtext(Stack& stack, ExecCode code);
// WINDOW ( rect border [label2] [label1] -- ): opens a window with its frame
// and labels and makes its inside the console window.
void do_window(Stack& stack);
// GETWINDOW ( array -- ): left, top, right, bottom, cursor column and row,
// attribute, cursor type. PUTWINDOW ( array -- ) sets them.
void getputwindow(Stack& stack, ExecCode code);
// GETDISP ( rect -- saved ): a saved display owned by the program.
void ExecGetDisp(QelApp& program);
// PUTDISP ( saved -- ): draws it back, puts the console state back, frees it.
void ExecPutDisp(Stack& stack);
// MOVETEXT ( point rect -- ): a window-relative block moved to the point.
void exec_movetext(Stack& stack);
void exec_dispwidth(Stack& stack);    // DISPWIDTH ( -- 40 ): the display's, not the window's
void exec_dispheight(Stack& stack);   // DISPHEIGHT ( -- 8 )
// MESSBOX ( [seconds] [keys] flags [label2] [label1] message -- key ): the
// centred message box; non-zero flags wait for a key and take the box away.
void exec_messbox(Stack& stack);
