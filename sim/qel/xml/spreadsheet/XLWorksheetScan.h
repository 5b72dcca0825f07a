#pragma once

#include <cstdint>

class QFile;
class StopPoll;

// What a worksheet file holds, read from its start before the builder adds
// to it: whole is true when the file begins with a worksheet's BOF record
// (either order of its two words) and holds nothing but whole records. The
// read position is left anywhere. The poll, when given, is stepped for every
// byte read.
struct WorksheetScan {
    int64_t size = 0;
    bool whole = false;
    // Where the last record begins, and whether it is an EOF record.
    int64_t lastRecord = 0;
    bool endsWithEOF = false;
};

WorksheetScan ScanWorksheet(QFile& file, StopPoll* poll = nullptr);
