/*
 * Counts what a volume's trash holds and asks the user before emptying it. WantToEmpty puts a
 * first question and hands over to EmptyTheTrash, which takes the figures through Stats and its
 * listing callback, asks again and leaves the removal to EmptyTrash.
 */
#include "filer/TrashTool.h"

#include <cstdio>

#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/WindowContent.h"
#include "device/fs/DirInfo.h"
#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryList.h"
#include "filer/Trash.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"

short _TrashCount(void* tool, const char*, dirinfo* entry)
{
    if (tool && entry)
        static_cast<TrashTool*>(tool)->bytes += entry->size;
    return 1;
}

void TrashTool::Stats(const std::string& folder)
{
    // The callback only adds, so the sum has to start from 0 on every call.
    bytes = 0;
    files = file_list(ListFiles, (folder + "/*").c_str(), &_TrashCount, "", this);
}

bool TrashTool::EmptyTheTrash(const std::string& where)
{
    const std::string remembered = file_getcwd();
    const std::string trash = QelTrashSpecifier(where);
    bool emptied = false;
    // Also the test for a trash folder. Being inside it makes EmptyTrash move to the volume's
    // folder after the removal.
    if (file_chdir(trash.c_str()) == 0) {
        Stats(trash);
        char text[160];
        std::snprintf(text, sizeof text,
                      "There are %d files, containing\n %lld bytes in the trash.\n\nOK to empty the trash?", files,
                      static_cast<long long>(bytes));
        WindowContent screen;
        screen.GetContent();
        ConMess(text, "The Trash", ltTopCentre, "(Y/N)", ltBottomRight, 0, nullptr, 0);
        if (yes_no_soft() == 'Y') {
            // Leaves the volume's folder current in place of the removed one.
            emptied = EmptyTrash(trash) == 0;
            InvalidateFilerDirList(os_);
        }
        screen.PutContent();
    }
    // Back to where the user was, unless that was in the trash just removed.
    if (remembered != trash)
        file_chdir(remembered.c_str());
    return emptied;
}

bool TrashTool::IsTrash(const std::string& path, const char* message)
{
    // A trash folder is its own specifier: /User/_Trash gives itself, while /User/_Trash/x gives
    // /User/_Trash and fails.
    if (QelTrashSpecifier(path) != path)
        return false;
    if (message)
        ConsoleMessage(message);
    return true;
}

bool TrashTool::WantToEmpty(const std::string& path)
{
    output_string(os_ ? os_->GetDisplayPath() : nullptr, "Do you want to empty the Trash? (Y/N)");
    if (yes_no_soft() != 'Y')
        return false;
    return EmptyTheTrash(path);
}
