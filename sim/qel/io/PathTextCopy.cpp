#include "io/PathTextCopy.h"

#include <string>

#include "io/IOPath.h"
#include "osapi/StopPoll.h"

namespace {

// The copy is made in pieces of about this size, each charged to the memory
// budget before it is kept.
constexpr size_t kPieceBytes = 64 * 1024;

bool StoresItsBytes(PathType type)
{
    return type == ptBuffer || type == ptCharArray || type == ptFileRead || type == ptFileRW;
}

}  // namespace

bool PathTextCopy::Take(IOPath& path, StopPoll& poll)
{
    // A reader starts every range right after a ">" with the chain reset;
    // the copy passes the whole text through the chain at once, which is the
    // same only for a chain that, after a ">", goes on as a reset one.
    if (!StoresItsBytes(path.Type()) || !path.ReadsAfreshAfter('>'))
        return false;
    const PathPos range = path.GetPP();
    path.SetFill(static_cast<long>(range.fill), srStart);
    path.SetEmpty(static_cast<long>(range.empty), srStart, true);
    // Room for as many bytes as the path holds there, charged first; a
    // chain that makes more grows the copy as it goes.
    const uint64_t stored = range.fill > range.empty ? range.fill - range.empty : 0;
    if (stored > BufferPath::kMaxStore || !charge_.TrySet(stored))
        return false;
    text_.Open(static_cast<unsigned>(stored));
    positions_.Start(range.empty);

    std::string piece;
    for (;;) {
        piece.clear();
        while (piece.size() < kPieceBytes && path.ReadInto(piece, kPieceBytes - piece.size(), &positions_) > 0) {
        }
        if (piece.empty())
            return true;
        const uint64_t length = positions_.Count();
        if ((length > stored && !charge_.TrySet(length)) || text_.AddText(piece.data(), piece.size()) != piece.size())
            return false;
        poll.Step(static_cast<uint32_t>(piece.size()));
    }
}
