#pragma once

#include <cstdint>

// What a folder listing reports (bits, combined): 1 files, 2 folders, 4 leave
// out the parent entry "..". Callers use 1, 2 and 6.
enum QelFileType : int {
    ListFiles = 1,
    ListFolders = 2,
    ListNoParent = 4,
};

// One entry of a folder listing, handed to the listing's callback.
struct dirinfo {
    const char* name = nullptr;  // valid only during the callback
    int32_t type = 0;            // 1 file, 2 folder
    int64_t size = 0;            // bytes, as the host reports them (folders too)
    uint16_t attributes = 0;     // always 0
    // Last modification, local time.
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
};

// Called once per listed entry with the context and text given to the
// listing; a result of 0 stops the listing.
using FileListCallback = short (*)(void* context, const char* text, dirinfo* entry);
