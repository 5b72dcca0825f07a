/*
 * Creates folders one level at a time and marks the filer's directory tree stale after each one
 * made, so callers need not do it themselves.
 */
#include "filer/FolderPaths.h"

#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryList.h"
#include "values/JParseTool.h"

bool makeFolderIfMissing(OSServices* os, const std::string& path)
{
    // 1 means a file has the name, 2 a folder.
    switch (file_exists(path.c_str())) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        if (file_makedir(path.c_str()) != 0)
            return false;
        InvalidateFilerDirList(os);
        return true;
    }
}

bool makeTheseDirs(OSServices* os, const std::string& path)
{
    ParseString items;
    items.delimiters = "/\\";
    if (!items.NextLine(path))
        return true;
    std::string made = "/";
    for (unsigned i = 0; i < items.Count(); ++i) {
        const std::string item = items.ItemString(i);
        // Doubled separators give empty items, which add no level.
        if (item.empty())
            continue;
        // For "User\Data" this tries /User, then /User/Data; each parent must exist before its
        // child.
        made += item;
        if (!makeFolderIfMissing(os, made))
            return false;
        made += "/";
    }
    return true;
}

const char* find_path_delim(const char* text)
{
    if (!text)
        return nullptr;
    for (; *text; ++text)
        if (*text == '/' || *text == '\\')
            return text;
    return nullptr;
}
