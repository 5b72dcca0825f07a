// Copying from one path into another (SendTo): what GetChar would give, as
// AddChar would take it, moved a stored run at a time wherever no chain
// needs the bytes one by one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "io/IOPath.h"

namespace {

// The most bytes moved at once: a file's block, and what a copy holds.
constexpr unsigned long kCopyRun = 64 * 1024;

}  // namespace

short IOPath::SendTo(IOPath* destination) {
    if (!destination)
        return 0;
    short refused = -1;
    if (destination == this) {
        // A path copied into itself would never run dry: then only the
        // bytes waiting when the copy starts are copied.
        const long waiting = BytesReady();
        CopyBytes(destination, static_cast<long>(ungetStack.size()) + (waiting > 0 ? waiting : 0), refused);
    } else {
        CopyRuns(destination, -1, refused);
    }
    return refused;
}

long IOPath::SendTo(IOPath* destination, long start, long count, bool restore) {
    const unsigned long remembered = GetEmpty();
    if (!destination)
        return 0;
    SetEmpty(start, srStart, true);
    short refused = -1;
    long moved = 0;
    if (count > 0)
        moved = destination == this ? CopyBytes(destination, count, refused) : CopyRuns(destination, count, refused);
    if (restore)
        SetEmpty(static_cast<long>(remembered), srStart, true);
    return moved;
}

long IOPath::CopyBytes(IOPath* destination, long most, short& refused) {
    long moved = 0;
    while (most < 0 || moved < most) {
        const short c = GetChar();
        if (c < 0)
            break;
        if (destination->AddChar(c) == -1) {
            refused = UngetChar(c);
            break;
        }
        ++moved;
    }
    return moved;
}

long IOPath::CopyRuns(IOPath* destination, long most, short& refused) {
    if (!open || (convertOut.HasFilters() && !convertOut.Save()))
        return CopyBytes(destination, most, refused);
    long moved = 0;
    std::string out;
    std::vector<uint32_t> ends;
    while (most < 0 || moved < most) {
        const long left = most < 0 ? -1 : most - moved;
        // Bytes pushed back, and kinds that store no run, go one by one.
        unsigned long count = 0;
        const char* run = ungetStack.empty() ? _storedRun(count) : nullptr;
        if (!run || count == 0) {
            const long one = CopyBytes(destination, 1, refused);
            if (one == 0)
                break;
            moved += one;
            continue;
        }
        count = std::min(count, kCopyRun);
        // What GetChar would give for the run, into a copy of the copy's
        // own: the destination may write where the run lies.
        out.clear();
        ends.clear();
        std::unique_ptr<BaseFilter> saved;
        if (convertOut.HasFilters()) {
            saved = convertOut.Save();
            convertOut.PushRun(run, count, out, ends);
            // A copy that ends inside the run must leave the chain, and the
            // bytes after its last character, as GetChar would: the rest
            // goes byte by byte.
            if (left >= 0 && static_cast<long>(out.size()) >= left) {
                convertOut.Restore(std::move(saved));
                return moved + CopyBytes(destination, left, refused);
            }
        } else {
            if (left >= 0)
                count = std::min(count, static_cast<unsigned long>(left));
            out.assign(run, count);
        }
        const size_t accepted = destination->AddText(out.data(), out.size());
        moved += static_cast<long>(accepted);
        if (accepted < out.size()) {
            // The run is read again, as far as the refused character, and
            // that is pushed back, as the copy a byte at a time leaves it.
            if (saved)
                convertOut.Restore(std::move(saved));
            for (size_t i = 0; i < accepted; ++i)
                GetChar();
            refused = UngetChar(GetChar());
            break;
        }
        _passStored(count);
    }
    return moved;
}
