#pragma once

#include <string>

class OSServices;

// Makes every missing folder along the path, always from the device root
// ("User/Data" makes /User/Data); '/' and backslash both separate. False
// when a file stands in the way or a folder cannot be made; the folders
// made before stay. An empty path is done at once. A folder made leaves the
// OS's directory tree stale.
bool makeTheseDirs(OSServices* os, const std::string& path);

// Makes the one folder at the device path unless it is there (the OS's
// directory tree is then stale); false when a file stands there or the
// folder cannot be made.
bool makeFolderIfMissing(OSServices* os, const std::string& path);

// The first '/' or backslash of a text, or null.
const char* find_path_delim(const char* text);
