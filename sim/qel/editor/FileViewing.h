#pragma once

#include <string>

class OSServices;

// The entry points through which a file name becomes something on the
// screen: the read-only file view, editing a file in memory with the
// full-screen editor, and the hexadecimal view. Language thread only.

// Turns a file name holding "*" into one picked file through a
// menu of the matching files and the folders of its folder (the menu window
// runs from the screen row to the bottom); folders are entered by picking
// them. 1: a file was picked and fileSpec names it; -1: Escape, fileSpec then holds
// the folder last shown, "/" and the pattern; 0: fileSpec holds no "*" and is left
// as it was. The current folder is the same afterwards. A pick ends with a
// form feed on the display path of os (null: no OS).
short file_wild_pick(std::string& fileSpec, short row, OSServices* os);

// True when the name is an existing file; for a missing name the message box
// "File Not Found", for a folder "Can't edit a directory" (each waits for a
// key), and false.
bool OkToView(const std::string& name);
// Shows the text file read-only in the file viewer from the byte offset;
// its Print goes to the serial path of os (null: none).
void DoStdFileView(OSServices* os, const std::string& name, long offset);
// Copies the text file into memory and edits it with the full-screen editor,
// the cursor at the byte offset; an empty name edits an empty text named
// "NoName". Storing the text back is the editor's exit menu's work; running
// it as a program runs it under os (null: none).
void StdFileEdit(OSServices* os, const std::string& name, long offset);
// Shows any file as hexadecimal and raw bytes, screen by screen.
void FileBinaryView(const std::string& name);
