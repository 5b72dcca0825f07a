#pragma once

#include "values/JParseTool.h"

class IOPath;

// A JParseTool that reads its lines from an I/O path. The PR keywords attach
// one to a path, which owns it from then on.
class ParsePath : public JParseTool {
public:
    int16_t NextChar() override;
    void Unget() override;
    // Reads and splits the path's next line.
    bool NextLine(IOPath* source);

private:
    IOPath* path = nullptr;
    int16_t lastChar = -1;
};
