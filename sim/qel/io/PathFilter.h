#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/BaseFilter.h"

// A chain of conversion filters defined by a string of letters, one filter
// per letter (for example "e" line ends to LF, "E" to CR LF, "K" text to key
// codes). A path keeps one chain for the bytes it delivers and one for the
// bytes it receives; an empty chain passes everything.
class PathFilter {
public:
    // The most filters one chain holds; letters beyond them are ignored.
    // Chains come from programs, and each filter costs a call level per
    // character.
    static constexpr size_t kMaxFilters = 256;
    // The most times longer a chain makes a text. Each lengthening filter
    // multiplies the worst case (E and K by 2, k by 3, S by 4, T by its
    // width); one that would take the chain past this is left out, as an
    // unknown letter is. Without the bound a few letters from a program
    // ("kkkkkkkkkkkk") would turn every byte into millions.
    static constexpr long kMaxGrowth = 1024;

    PathFilter() = default;
    explicit PathFilter(const char* letters) { Define(letters); }
    PathFilter(const PathFilter&) = delete;
    PathFilter& operator=(const PathFilter&) = delete;

    // Replaces the chain by the one the letters define; null is "".
    void Define(const char* letters);
    // Brings every filter back to its starting state.
    void Reset();
    bool HasFilters() const { return !filters_.empty(); }
    const std::string& GetDef() const { return definition_; }
    // The chain's worst-case lengthening (1 for none).
    long Growth() const { return growth_; }

    // Feeds one character in at the first filter; the first character that
    // comes out at the end of the chain, or -1.
    short FilterPush(short ch);
    // The next character still waiting anywhere in the chain, passed through
    // the rest of it, or -1.
    short FilterPull();
    // Whether the chain, having just given out c, goes on as after Reset:
    // always for an empty chain; for one filter that holds nothing, when
    // the filter says so.
    bool FreshAfter(uint8_t c) const;
    // A run of bytes through the chain, as FilterPush and FilterPull would
    // take them one by one, when the chain is one filter that holds nothing
    // (BaseFilter::ProcessRun); false, doing nothing, for any other chain.
    bool PushRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends);
    // A chain that PushRun takes, as it stands, to go back to with Restore
    // (a run pushed too far is taken back so); null for any other chain,
    // which then has to be fed byte by byte.
    std::unique_ptr<BaseFilter> Save() const;
    void Restore(std::unique_ptr<BaseFilter> saved);

    // Line conversion: false for an empty chain. Otherwise out receives what
    // ch (or, for -1, the data still buffered) makes.
    bool Add(short ch, std::string& out);
    // The whole text through the chain, then whatever is still buffered.
    void AddLine(const std::string& text, std::string& out);
    void AddLine(const char* text, std::string& out);

private:
    short _FilterPush(short ch, size_t depth);
    void _CollectBufferedData(std::string& out);

    std::vector<std::unique_ptr<BaseFilter>> filters_;
    std::string definition_;
    long growth_ = 1;
    // Some filter of the chain may keep characters waiting.
    bool mayHold_ = false;
};

// The language's backslash escapes: ExpandEscapes writes a text in its quoted
// form (letter S), CondenseEscapes reads it back (letter s).
std::string ExpandEscapes(const std::string& text);
std::string CondenseEscapes(const std::string& text);
