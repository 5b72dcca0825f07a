#include "filer/Trash.h"

#include <vector>

#include "device/fs/DirInfo.h"
#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryList.h"

const char* const QelTrashFileName = kTrashFolderName;

namespace {

// The components of an absolute path below the root, "." and ".." resolved
// as the device resolves them (".." stops at the root), so that
// /User/../Sys/x lies on /Sys.
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string Joined(const std::string& folder, const char* name)
{
    std::string out;
    filespec_merge(out, folder.c_str(), name);
    return out;
}

struct Contents {
    std::vector<std::string> names;
    std::vector<int> kinds;
};

short Collect(void* context, const char*, dirinfo* entry)
{
    auto* contents = static_cast<Contents*>(context);
    contents->names.emplace_back(entry->name);
    contents->kinds.push_back(entry->type);
    return 1;
}

// Removes what the folder holds, entry by entry, then the folder. A trash
// directly in the root is a folder the device refuses to remove by force as
// a whole (as it refuses every top-level folder), so its content goes first.
short RemoveTrashFolder(const std::string& trash)
{
    Contents contents;
    file_list(ListFiles | ListFolders | ListNoParent, Joined(trash, "*").c_str(), &Collect, "", &contents);
    for (size_t i = 0; i < contents.names.size(); ++i) {
        const std::string entry = Joined(trash, contents.names[i].c_str());
        if (contents.kinds[i] & ListFolders) {
            // A link to a folder is removed as an entry.
            if (file_killdir(entry.c_str(), 1) == 1)
                file_remove(entry.c_str());
        } else {
            file_remove(entry.c_str());
        }
    }
    return file_killdir(trash.c_str(), 1) == 0 ? 0 : -1;
}

}  // namespace

std::string QelTrashSpecifier(const std::string& where)
{
    const std::string rootTrash = Joined("/", QelTrashFileName);
    std::string folder, name;
    filespec_split(where.c_str(), folder, name);
    const std::vector<std::string> parts = Components(Joined(folder, name.c_str()));
    if (parts.empty())
        return rootTrash;
    const std::string top = "/" + parts.front();
    if (parts.size() >= 2)
        return top == rootTrash ? rootTrash : Joined(top, QelTrashFileName);
    // Directly in the root: a folder there is a volume with its trash inside
    // it; a file, and the root's trash itself, go with the root's trash.
    if (parts.front() == QelTrashFileName || file_exists(top.c_str()) == 1)
        return rootTrash;
    return Joined(top, QelTrashFileName);
}

short MoveToTrash(OSServices* os, const std::string& file)
{
    if (file_exists(file.c_str()) != 1)
        return -1;
    std::string folder, name;
    filespec_split(file.c_str(), folder, name);
    const std::string trash = QelTrashSpecifier(file);
    if (file_exists(trash.c_str()) != 2) {
        if (file_makedir(trash.c_str()) != 0)
            return 1;
        InvalidateFilerDirList(os);
    }
    std::string target = Joined(trash, name.c_str());
    if (file_exists(target.c_str()) != 0)
        target += " copy";
    return file_move(file.c_str(), target.c_str(), 0) == 0 ? 0 : 2;
}

short EmptyTrash(const std::string& where)
{
    const std::string trash = QelTrashSpecifier(where);
    if (file_exists(trash.c_str()) != 2)
        return 0;
    const short result = RemoveTrashFolder(trash);
    // A current folder inside the removed trash would name nothing.
    if (file_exists(file_getcwd()) != 2) {
        std::string volume, name;
        filespec_split(trash.c_str(), volume, name);
        file_chdir(volume.c_str());
    }
    return result;
}
