/*
 * Carries out the file keywords by popping operands from the program's stack, calling a device
 * file function and handing back its result. Operands come off in reverse, so the last one a
 * program pushes is popped first, and the order of the pop statements is the calling convention of
 * each keyword. Numeric results are pushed, while texts go through TextResult to a destination
 * taken from the same stack. Handlers that can change the folder structure also mark the filer's
 * directory tree stale.
 */
#include "filer/QelFileMgr.h"

#include "device/fs/HostFileSystem.h"
#include "device/fs/DevicePathText.h"
#include "editor/Catalog.h"
#include "editor/FileViewing.h"
#include "filer/DirectoryList.h"
#include "filer/Filer.h"
#include "filer/FolderPaths.h"
#include "filer/Trash.h"
#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

IOPath* DisplayPath(const QelApp& program)
{
    return program.OS() ? program.OS()->GetDisplayPath() : nullptr;
}

// The text a popped path holds: all of a text path, else what is left to
// read (as a text operand is taken).
std::string TextOf(IOPath* path)
{
    const PathType kind = PathGetType(path);
    if (kind == ptCharArray || kind == ptBuffer)
        return path->MakeString();
    std::string text;
    // The character is held in a short so that the end mark -1 stays apart from a byte of 0xFF.
    // Reading uses up what is left in the path.
    for (short c; (c = PathGetChar(path)) != -1;)
        text += static_cast<char>(c);
    return text;
}

}  // namespace

Stack& QelFileMgr::stack()
{
    return app.OperandStack();
}

short QelFileMgr::OptionalNumber(short fallback)
{
    // Looks before popping, so an operand that is not a number stays on the stack for the next
    // pop.
    return stack().Numeric() ? stack().PopShortInt() : fallback;
}

void QelFileMgr::TextResult(const std::string& text)
{
    stack().StringToPathOrChar(DisplayPath(app), text);
}

void QelFileMgr::FLIST()
{
    // The optional path has to be taken first, as it lies above the format, the pattern and the
    // kinds.
    IOPath* path = stack().PopPathOptional(DisplayPath(app));
    const std::string format = stack().PopStringFatal();
    const std::string pattern = stack().PopStringFatal();
    const short kinds = stack().PopShortInt();
    stack().Push(static_cast<long>(stdcat(kinds, pattern.c_str(), format.c_str(), path)));
}

void QelFileMgr::FERASE()
{
    stack().Push(static_cast<long>(file_remove(stack().PopStringFatal().c_str())));
}

void QelFileMgr::FRENAME()
{
    const std::string newName = stack().PopStringFatal();
    const std::string oldName = stack().PopStringFatal();
    stack().Push(static_cast<long>(file_rename(oldName.c_str(), newName.c_str())));
    // Only a renamed folder alters the directory tree; 2 is the folder answer of file_exists.
    if (file_exists(newName.c_str()) == 2)
        InvalidateFilerDirList(app.OS());
}

// The operands are pushed as source, destination and an optional flag. Without a number on top the
// flag is 0.
void QelFileMgr::_FromTo(FromTo operation)
{
    const short flag = OptionalNumber(0);
    const std::string destination = stack().PopStringFatal();
    const std::string source = stack().PopStringFatal();
    stack().Push(static_cast<long>(operation(source.c_str(), destination.c_str(), flag)));
}

void QelFileMgr::FCOPY()
{
    _FromTo(&file_copy);
}

void QelFileMgr::FMOVE()
{
    _FromTo(&file_move);
}

void QelFileMgr::FUPDATE()
{
    const std::string name = stack().PopStringFatal();
    const std::string contents = stack().PopStringFatal();
    // The length is passed along, so contents with zero bytes are handed over whole. The answer is
    // turned round for the program: 1 from file_update becomes 0, and anything else becomes 1.
    const short written = file_update(name.c_str(), contents.data(), static_cast<long>(contents.size()));
    stack().Push(written == 1 ? 0L : 1L);
}

void QelFileMgr::FGETTDS()
{
    // A missing file has no time: -1, as FSIZE gives for its size.
    constexpr unsigned long kNone = static_cast<unsigned long>(-1);
    // Starts at the no-time value, so when the call leaves it untouched the program gets -1.
    unsigned long seconds = kNone;
    file_getftime(stack().PopStringFatal().c_str(), &seconds);
    stack().Push(seconds == kNone ? -1L : static_cast<long>(seconds));
}

void QelFileMgr::FSETTDS()
{
    // The name lies above the time, so the time is pushed first.
    const std::string name = stack().PopStringFatal();
    const long seconds = stack().PopLongInt();
    stack().Push(static_cast<long>(file_setftime(name.c_str(), static_cast<unsigned long>(seconds))));
}

void QelFileMgr::FSIZE()
{
    stack().Push(file_size(stack().PopStringFatal().c_str()));
}

void QelFileMgr::FPARSE()
{
    std::string folder, name;
    filespec_split(stack().PopStringFatal().c_str(), folder, name);
    // The name is written before the folder, so the destination for the name has to lie on top of
    // the one for the folder.
    TextResult(name);
    TextResult(folder);
}

void QelFileMgr::FMERGE()
{
    // Here the name is on top and the folder below it.
    const std::string name = stack().PopStringFatal();
    const std::string folder = stack().PopStringFatal();
    std::string merged;
    filespec_merge(merged, folder.c_str(), name.c_str());
    TextResult(merged);
}

void QelFileMgr::FTRASH()
{
    TextResult(QelTrashSpecifier(stack().PopStringFatal()));
}

void QelFileMgr::FTYPE()
{
    // Gives 1 for a file and 2 for a folder, the values makeFolderIfMissing also tests.
    stack().Push(static_cast<long>(file_exists(stack().PopStringFatal().c_str())));
}

void QelFileMgr::DIRSAVE()
{
    file_workflush();
}

void QelFileMgr::DIRMAKE()
{
    const short alongTheWay = OptionalNumber(0);
    const std::string folder = stack().PopStringFatal();
    // With a nonzero flag the missing parents are made too, counted from the device root, and the
    // result is 0 or -1. No tree update is needed on this path, since makeFolderIfMissing does it
    // for each folder made.
    if (alongTheWay) {
        stack().Push(makeTheseDirs(app.OS(), folder) ? 0L : -1L);
        return;
    }
    stack().Push(static_cast<long>(file_makedir(folder.c_str())));
    InvalidateFilerDirList(app.OS());
}

void QelFileMgr::DIRERASE()
{
    const short force = OptionalNumber(0);
    const std::string folder = stack().PopStringFatal();
    stack().Push(static_cast<long>(file_killdir(folder.c_str(), force)));
    // Done whatever the result was, so the tree is read again even after an erase that failed.
    InvalidateFilerDirList(app.OS());
}

void QelFileMgr::DIRSET()
{
    stack().Push(static_cast<long>(file_chdir(stack().PopStringFatal().c_str())));
}

void QelFileMgr::DIRCURR()
{
    TextResult(file_getcwd());
}

void QelFileMgr::DIRALL()
{
    send_filers_dir_list(app.OS(), stack().PopPathOptional(DisplayPath(app)), true);
}

void QelFileMgr::FWPICK()
{
    const short row = OptionalNumber(1);
    // Declared out here because the popped holder may refer to it and is used until the end of the
    // method.
    CArrayPath chars;
    IOPath* holder = stack().PopPathOrChar(chars);
    if (!holder)
        QELfatal_error(qePathOrCharArrayRequired);
    std::string pattern = TextOf(holder);
    stack().Push(static_cast<long>(file_wild_pick(pattern, row, app.OS())));
    // The holder is both input and output: its text is read first, then it is reset so that the
    // pattern, as file_wild_pick left it, is written afresh.
    PathReset(holder);
    output_string(holder, pattern.c_str());
}

void QelFileMgr::DSKSPACE()
{
    // A text on top names the volume; otherwise an empty name is passed on and the stack is left
    // as it was.
    const std::string volume = stack().IsText() ? stack().PopStringFatal() : std::string();
    double used = 0;
    double available = 0;
    disk_space(volume.c_str(), &used, &available);
    // Two results are pushed, with the available space ending on top. Both start at 0, which is
    // what the program gets if disk_space sets neither.
    stack().Push(used);
    stack().Push(available);
}

void QelFileMgr::FSETWP()
{
    // The name is on top and the on/off number below it.
    const std::string name = stack().PopStringFatal();
    const short on = stack().PopShortInt();
    stack().Push(static_cast<long>(file_WriteProtect(name.c_str(), on)));
}

void QelFileMgr::FGETWP()
{
    stack().Push(static_cast<long>(file_IsProtected(stack().PopStringFatal().c_str())));
}

void QelFileMgr::CFSTATE()
{
    stack().Push(static_cast<long>(flash_state()));
}

void QelFileMgr::CFUNMOUNT()
{
    stack().Push(static_cast<long>(flash_unmount()));
}

void QelFileMgr::DEVNAME()
{
    TextResult(deviceNameOf(disk_DevName(stack().PopStringFatal().c_str())));
}

void QelFileMgr::FILER()
{
    // The start folder is taken only when a text is on top; otherwise Execute gets an empty one.
    const std::string start = stack().IsText() ? stack().PopStringFatal() : std::string();
    Filer filer(app.OS());
    filer.Execute(start.c_str());
}
