#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/PathTypes.h"
#include "io/XML_Writer.h"

class PathTextCopy;
class StopPoll;

// Reads tag text by narrowing the path's readable range to one element at a
// time. The ranges form a stack, the outermost first: it is the path's read
// position and fill when the reader is made, and it is never dropped. Every
// operation starts by setting the path back to the current range, so
// elements are found wherever they stand in it, in any order; the first of
// a name wins. Names are matched without regard to letter case, and an
// element cannot hold another of the same name (the first end tag closes it).
class XML_Reader : public XML_base {
public:
    // A reader that stays with the path (the tag-text keywords' reader):
    // every operation reads the path as it stands then.
    explicit XML_Reader(IOPath* target);
    // A reader for one read of the path while nothing else uses it (a
    // stability set, graph definitions). A path that stores its bytes (a
    // file, a buffer, a char array), with no read-side chain or the line-end
    // one, is read once into memory when the memory budget has room
    // (PathTextCopy), and the searches go over that copy instead of back
    // over the path; the answers are the same, and when the reader goes the
    // path stands where reading it directly would have left it. The poll is
    // stepped for every element looked for and every byte read, so that a
    // power off ends a long read.
    XML_Reader(IOPath* target, StopPoll& poll);
    ~XML_Reader() override;
    XML_Reader(const XML_Reader&) = delete;
    XML_Reader& operator=(const XML_Reader&) = delete;

    // The poll the searches step from now on (null: none): a reader that
    // stays with a path is lent the poll of each keyword that uses it.
    void SetStopPoll(StopPoll* poll) { poll_ = poll; }

    // Makes the path's current positions the only range.
    void _InitLimits();
    // Sets the path's read position and fill to the current range.
    void _ResetToLimits();

    // Narrows reading to the content of the first element of that name in
    // the current range; false when there is none (the path is then read to
    // the end of the range).
    bool Clip(const std::string& name);
    // Drops the current range (all: every range but the outermost), then
    // resets the path to the range that is current.
    void Unclip(bool all);
    // Moves the start of the current range past the first element of that
    // name; false when there is none.
    bool Skip(const std::string& name);

    // The content of the first element of that name in the current range;
    // false, with the variable untouched, when there is none.
    bool Value(const std::string& name, int32_t& value);
    bool Value(const std::string& name, double& value);
    bool Value(const std::string& name, std::string& value);
    // True when the content's first word is "true" in any letter case.
    bool Value(const std::string& name, bool& value);

    std::size_t Depth() const { return ranges_.size(); }
    // The current range as positions of the path the reader was made on.
    const PathPos& CurrentRange() const { return ranges_.back().inPath; }

private:
    // A range in what the searches read (the copy, or the path itself) and
    // the same range in the path.
    struct Range {
        PathPos read;
        PathPos inPath;
    };
    // Where the path stood once `read` bytes of what the searches read had
    // been read.
    uint64_t InPath(uint64_t read) const;

    std::vector<Range> ranges_;
    IOPath* source_;                    // the path the reader was made on
    std::unique_ptr<PathTextCopy> copy_;  // what the searches read, when not the path
    StopPoll* poll_ = nullptr;
    bool readToEnd_ = false;  // the last search read the current range to its end
};
