#include "xml/spreadsheet/XLWorksheetScan.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "device/fs/HostFileSystem.h"
#include "osapi/StopPoll.h"
#include "xml/spreadsheet/XLRecords.h"

WorksheetScan ScanWorksheet(QFile& file, StopPoll* poll)
{
    WorksheetScan scan;
    scan.size = file.size();
    if (file_seek(&file, 0, srStart) != 0)
        return scan;

    // The BOF this builder writes, or the one with its two words the other
    // way round, which other writers of such files use.
    std::string bof;
    std::string earlierBof;
    LittleEndianWriter(bof).WriteBOF();
    LittleEndianWriter(earlierBof).WriteBOF(xlrecord::kWorksheet, 0x0002);

    // The file is read in chunks; each record's 4-byte header is gathered
    // (it may straddle two chunks) and its payload passed over.
    std::vector<char> chunk(64 * 1024);
    int64_t chunkStart = 0;
    int64_t nextHeader = 0;
    uint8_t header[4];
    int headerBytes = 0;
    long records = 0;
    for (;;) {
        const long n = file_read(&file, chunk.data(), static_cast<long>(chunk.size()));
        if (n < 0)
            return scan;
        if (n == 0)
            break;
        if (poll)
            poll->Step(static_cast<uint32_t>(n));
        if (chunkStart == 0) {
            const bool begins = n >= static_cast<long>(bof.size()) &&
                                (std::memcmp(chunk.data(), bof.data(), bof.size()) == 0 ||
                                 std::memcmp(chunk.data(), earlierBof.data(), earlierBof.size()) == 0);
            if (!begins)
                return scan;
        }
        for (long i = 0; i < n;) {
            const int64_t at = chunkStart + i;
            if (at < nextHeader) {
                i += static_cast<long>(std::min<int64_t>(n - i, nextHeader - at));
                continue;
            }
            header[headerBytes++] = static_cast<uint8_t>(chunk[static_cast<std::size_t>(i++)]);
            if (headerBytes < 4)
                continue;
            const int number = header[0] | (header[1] << 8);
            const int length = header[2] | (header[3] << 8);
            scan.lastRecord = nextHeader;
            scan.endsWithEOF = number == xlrecord::kEOF && length == 0;
            nextHeader += 4 + length;
            headerBytes = 0;
            ++records;
        }
        chunkStart += n;
    }
    scan.whole = records > 0 && headerBytes == 0 && nextHeader == chunkStart && chunkStart == scan.size;
    return scan;
}
