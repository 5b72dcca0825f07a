/*
 * Turns a folder listing into text: stdcat gives file_list a callback with the target path as
 * context, and the callback has _stdcat write one line per entry.
 */
#include "editor/Catalog.h"

#include <cctype>

#include "device/fs/DirInfo.h"
#include "device/fs/HostFileSystem.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"

int TwoDigitYear(int year)
{
    return year % 100;
}

short _stdcat(IOPath* path, const char* format, const dirinfo* entry)
{
    if (!format || !*format || !entry)
        return 1;
    for (const char* f = format; *f; ++f) {
        // The cast keeps bytes above 127 from reaching toupper as negative values, which it does
        // not accept.
        switch (std::toupper(static_cast<unsigned char>(*f))) {
        case 'D':
            output(path, " %02d%02d%02d", TwoDigitYear(entry->year), entry->month, entry->day);
            break;
        case 'N':
            output(path, " \"%s\"", entry->name ? entry->name : "");
            break;
        case 'R':
            output(path, " %3d", int(entry->attributes));
            break;
        case 'S':
            // Both forms are seven characters wide for sizes up to six digits, so later fields
            // stay aligned.
            if (entry->type & 2)
                output(path, " <DIR> ");
            else
                output(path, " %6ld", long(entry->size));
            break;
        case 'T':
            output(path, " %02d:%02d:%02d", entry->hour, entry->minute, entry->second);
            break;
        default:
            break;
        }
    }
    PathAddChar('\n', path);
    return 1;
}

namespace {

short CatalogLine(void* context, const char* format, dirinfo* entry)
{
    // The context must be the IOPath* that stdcat passed in.
    return _stdcat(static_cast<IOPath*>(context), format, entry);
}

}  // namespace

short stdcat(int type, const char* pattern, const char* format, IOPath* path)
{
    // A null format becomes empty: no lines are written, but the listing still runs and its result
    // is returned.
    return file_list(type, pattern ? pattern : "", &CatalogLine, format ? format : "", path);
}
