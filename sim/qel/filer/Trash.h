#pragma once

#include <string>

class OSServices;

// Every volume (a folder directly below the root: /User, /Sys, /Flash ...)
// has its own trash folder "_Trash" directly inside it, made by the first
// move into it and removed as a whole when the trash is emptied. Files
// directly in the root go to the root's own trash, "/_Trash".

// The name of every trash folder.
extern const char* const QelTrashFileName;

// The trash folder of the volume that holds where (a file or folder path,
// absolute or relative to the current folder; "." and ".." resolved as the
// device does): /User/Data/x.txt, /User and /User/_Trash give /User/_Trash;
// "/", a file directly in the root and the root's trash with what it holds
// give /_Trash.
std::string QelTrashSpecifier(const std::string& where);

// Moves a file into its volume's trash, making the trash folder when it is
// missing (the OS's directory tree is then stale). A name already in the trash
// gets " copy" appended, once. -1: not an existing file (missing, or a
// folder); 1: the trash folder could not be made; 2: the move failed (also
// when the " copy" name is taken too); 0: moved. Shows nothing.
short MoveToTrash(OSServices* os, const std::string& file);

// Removes the trash folder of where's volume with everything in it: 0 done
// (or no trash folder), -1 failed. A current folder that was inside the
// trash becomes the volume's folder.
short EmptyTrash(const std::string& where);
