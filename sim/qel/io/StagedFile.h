#pragma once

#include <string>

#include "io/BufferPath.h"

// What a caller writes for a device file, gathered in memory through the
// file's write-side conversion and put in the file's place in one step once
// it is complete: the file is replaced by a whole new one or not at all, so
// a failed write never leaves it cut short. For the commands that save a
// whole text (the error report's Save, the editor's Store as).
class StagedFile : public BufferPath {
public:
    // mode: the open mode the file dialog settled on; with bit 4 the bytes
    // replace the file, without it they go after what it holds.
    StagedFile(std::string target, unsigned char mode, const char* convertIn);

    // Writes the file (made when missing): true when it holds the new
    // content, false (the file as it was) when it cannot be read or written.
    bool Commit();

    const std::string& Target() const { return target_; }

private:
    std::string target_;
    unsigned char mode_;
};
