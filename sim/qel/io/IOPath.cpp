#include "io/IOPath.h"

#include <algorithm>
#include <mutex>

#include "io/TextPositions.h"
#include "values/AddressTable.h"

namespace {

// Every path alive now. Paths are made and destroyed on the language thread
// and on the link threads, so the set has its own lock. Both are never
// destroyed: a path that is itself a static may go after them.
std::mutex& LivePathsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

constinit AddressTable livePaths;

}  // namespace

IOPath::IOPath(PathType type, bool open) : type(type), open(open) {
    std::lock_guard guard(LivePathsLock());
    livePaths.Set(this, 1);
}

IOPath::IOPath(PathType type, bool open, Unlisted) : type(type), open(open), listed_(false) {}

bool IOPath::IsLive(const IOPath* path) {
    if (!path)
        return false;
    std::lock_guard guard(LivePathsLock());
    return livePaths.Find(path) != nullptr;
}

IOPath::~IOPath() {
    if (listed_) {
        std::lock_guard guard(LivePathsLock());
        livePaths.Erase(this);
    }
    parseTool.reset();
    xmlWriter.reset();
    xmlReader.reset();
}

void IOPath::Close() {
    Reset();
    open = false;
}

bool IOPath::Finish() {
    const bool whole = error != peWriteRefused;
    Close();
    return whole;
}

void IOPath::Reset() {
    ungetStack.clear();
    SetFill(0, srStart);
    SetEmpty(0, srStart, true);
    _reset();
}

void IOPath::SetEmpty(long offset, SeekRef ref, bool reset) {
    if (reset) {
        convertOut.Reset();
        ungetStack.clear();
    }
    _SetEmpty(offset, ref);
}

void IOPath::SetFill(long offset, SeekRef ref) {
    convertIn.Reset();
    _SetFill(offset, ref);
}

bool IOPath::IsEmpty() {
    return ungetStack.empty() && _is_empty();
}

void IOPath::SaveState() {
    savedEmpty = GetEmpty();
    savedUnget = ungetStack;
}

void IOPath::RestoreState() {
    SetEmpty(static_cast<long>(savedEmpty), srStart, true);
    ungetStack = savedUnget;
}

std::string IOPath::MakeString() {
    return MakeString(GetEmpty(), GetFill() - GetEmpty());
}

const char* IOPath::DataAsCStr() {
    return DataAsCStr(GetEmpty());
}

short IOPath::GetChar() {
    if (!open)
        return -1;
    if (!ungetStack.empty()) {
        uint8_t b = ungetStack.back();
        ungetStack.pop_back();
        return b;
    }
    if (!convertOut.HasFilters())
        return _get_char();
    short pending = convertOut.FilterPull();
    if (pending != -1)
        return pending;
    for (;;) {
        short c = _get_char();
        if (c < 0) {
            // The end of the data: a byte the chain still holds comes first.
            short last = convertOut.FilterPull();
            return last != -1 ? last : c;
        }
        short r = convertOut.FilterPush(c);
        if (r != -1)
            return r;
    }
}

bool IOPath::PushRunThroughChain(const char* run, unsigned long count, uint64_t from, std::string& text,
                                 TextPositions* positions) {
    std::vector<uint32_t> ends;
    ends.reserve(count);
    text.reserve(text.size() + count);
    if (!convertOut.PushRun(run, count, text, ends))
        return false;
    // Each character came out at the position after the byte that made it.
    if (positions)
        positions->ReadEach(from, ends.data(), ends.size());
    return true;
}

size_t IOPath::ReadInto(std::string& text, unsigned long most, TextPositions* positions) {
    if (!open)
        return 0;
    const size_t before = text.size();
    for (;;) {
        unsigned long count = 0;
        const char* run = ungetStack.empty() ? _storedRun(count) : nullptr;
        if (!run) {
            const short c = GetChar();
            if (c < 0)
                return 0;
            text.push_back(static_cast<char>(c));
            if (positions)
                positions->Read(GetEmpty());
            return 1;
        }
        count = std::min(count, std::max(most, 1ul));
        const uint64_t from = GetEmpty();
        if (!convertOut.HasFilters()) {
            text.append(run, count);
            if (positions)
                positions->ReadRun(from, count);
        } else if (!PushRunThroughChain(run, count, from, text, positions)) {
            // As GetChar takes them: a byte pushed into the chain, and what
            // comes out then, all at the position after that byte. What the
            // chain still holds at the end of the data comes out through
            // GetChar, once no run is left.
            for (unsigned long i = 0; i < count; ++i) {
                for (short r = convertOut.FilterPush(static_cast<uint8_t>(run[i])); r != -1;
                     r = convertOut.FilterPull()) {
                    text.push_back(static_cast<char>(r));
                    if (positions)
                        positions->Read(from + i + 1);
                }
            }
        }
        _passStored(count);
        if (text.size() > before)
            return text.size() - before;
    }
}

short IOPath::AddChar(short c) {
    if (!open)
        return -1;
    if (!convertIn.HasFilters())
        return _add_char(static_cast<char>(c & 0xFF));
    if (c == -1) {
        // A flush: whatever the chain still holds goes out.
        short last = -1;
        for (short p = convertIn.FilterPull(); p != -1; p = convertIn.FilterPull()) {
            last = _add_char(static_cast<char>(p));
            if (last == -1)
                break;
        }
        return last;
    }
    bool wrote = false;
    short last = 0;
    short r = convertIn.FilterPush(static_cast<short>(c & 0xFF));
    if (r != -1) {
        last = _add_char(static_cast<char>(r));
        if (last == -1)
            return -1;
        wrote = true;
    }
    for (short p = convertIn.FilterPull(); p != -1; p = convertIn.FilterPull()) {
        last = _add_char(static_cast<char>(p));
        if (last == -1)
            return -1;
        wrote = true;
    }
    return wrote ? last : 0;
}

size_t IOPath::_add_run(const char* bytes, size_t count) {
    size_t written = 0;
    while (written < count && _add_char(bytes[written]) != -1)
        ++written;
    return written;
}

size_t IOPath::AddText(const char* text, size_t count) {
    if (!open)
        return 0;
    if (!convertIn.HasFilters())
        return _add_run(text, count);
    std::unique_ptr<BaseFilter> saved = convertIn.Save();
    if (!saved) {
        size_t accepted = 0;
        for (; accepted < count; ++accepted)
            if (AddChar(static_cast<unsigned char>(text[accepted])) == -1)
                break;
        return accepted;
    }
    std::string out;
    std::vector<uint32_t> ends;
    convertIn.PushRun(text, count, out, ends);
    const size_t written = _add_run(out.data(), out.size());
    if (written == out.size())
        return count;
    // AddChar pushes a byte into the chain before the kind refuses what it
    // made: the chain is taken back to stand just after the refused byte,
    // and the bytes before it count as accepted.
    const size_t refused = ends[written] - 1;
    convertIn.Restore(std::move(saved));
    for (size_t i = 0; i <= refused; ++i)
        convertIn.FilterPush(static_cast<unsigned char>(text[i]));
    return refused;
}

short IOPath::UngetChar(short c) {
    if (!open)
        return -1;
    if (c != -1)
        ungetStack.push_back(static_cast<uint8_t>(c & 0xFF));
    return c;
}

long IOPath::BinWrite(const char* bytes, long count) {
    if (!open)
        return -1;
    long moved = 0;
    while (bytes && moved < count) {
        if (_add_char(bytes[moved]) == -1)
            break;
        ++moved;
    }
    return moved;
}

long IOPath::BinRead(char* buffer, long count) {
    if (!open)
        return -1;
    long moved = 0;
    while (buffer && moved < count) {
        short c = _get_char();
        if (c < 0)
            break;
        buffer[moved++] = static_cast<char>(c);
    }
    return moved;
}

void IOPath::SetPP(PathPos pos) {
    SetEmpty(static_cast<long>(pos.empty), srStart, true);
    SetFill(static_cast<long>(pos.fill), srStart);
}

PathPos IOPath::GetPP() {
    return PathPos{GetEmpty(), GetFill()};
}
