/*
 * Tallies the instructions that left the decoded records and turns the tallies into a readable
 * text. A fall-off lands in a map entry that is described at its first occurrence and only counted
 * afterwards. The text is made from a sorted copy of those entries under a line of totals, and
 * writing it sends it to standard error or to the end of a file.
 */
#include "program/FalloffReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compiler/CodeListing.h"
#include "compiler/Fct.h"

// Text() pads these names to eight columns, the length of the longest two, "declined" and
// "byteloop".
const char* FalloffReport::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Step: return "step";
    case Kind::Handler: return "handler";
    case Kind::Declined: return "declined";
    case Kind::ByteLoop: return "byteloop";
    }
    return "?";
}

std::optional<std::string> FalloffReport::Destination()
{
    const char* setting = std::getenv("VELL_FALLOFF_REPORT");
    if (!setting || !*setting)
        return std::nullopt;
    return std::string(setting);
}

void FalloffReport::CountFalloff(const Fct& fct, uint16_t position, Kind kind)
{
    if (kind == Kind::Declined)
        CountDeclined();
    ExecCode code = ecNOOP;
    const std::vector<uint8_t>& stream = fct.Code();
    // The sum is made in size_t, so a position near 65535 cannot wrap. With less than a whole code
    // left the key keeps ecNOOP, and nothing past the stream is read.
    if (static_cast<std::size_t>(position) + sizeof code <= stream.size())
        std::memcpy(&code, stream.data() + position, sizeof code);
    const auto [at, added] = entries_.try_emplace(Key(&fct, position, kind, code));
    Entry& entry = at->second;
    if (added) {
        // Named once, as the function is now: it may be gone by the report.
        entry.function = fct.Name();
        entry.position = position;
        entry.kind = kind;
        entry.code = code;
        uint16_t listed = position;
        ListInstructionAt(fct, listed, entry.item);
    }
    ++entry.count;
}

std::vector<FalloffReport::Entry> FalloffReport::Entries() const
{
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        out.push_back(entry);
    // The map is ordered by function address first, which means nothing to a reader, so the copy
    // is ordered by name. Entries that differ only in their code compare equal here and keep the
    // map's order.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.function, a.position, a.kind) < std::tie(b.function, b.position, b.kind);
    });
    return out;
}

std::string FalloffReport::Text(const std::string& program) const
{
    uint64_t fallen = 0;
    for (const auto& [key, entry] : entries_)
        fallen += entry.count;
    std::string text = "fall-off report of " + program + "\n";
    // Long enough for the totals: three numbers of 20 digits and the fixed words make 93
    // characters.
    char line[160];
    std::snprintf(line, sizeof line, "records %llu fall-offs %llu check-steps %llu\n",
                  static_cast<unsigned long long>(records_), static_cast<unsigned long long>(fallen),
                  static_cast<unsigned long long>(checkSteps_));
    text += line;
    for (const Entry& entry : Entries()) {
        std::snprintf(line, sizeof line, "%12llu %-8s ", static_cast<unsigned long long>(entry.count),
                      KindName(entry.kind));
        // Name and item have no fixed length, so they are appended as strings and never pass
        // through the buffer.
        text += line + entry.function + "@" + std::to_string(entry.position) + ": " + entry.item + "\n";
    }
    return text;
}

void FalloffReport::Write(const std::string& program) const noexcept
{
    if (destination_.empty())
        return;
    try {
        const std::string text = Text(program);
        if (destination_ == "-") {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
            return;
        }
        // Append mode keeps earlier reports. The deleter is not run for a null pointer, so a
        // failed open closes nothing.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(destination_.c_str(), "a"), &std::fclose);
        if (file)
            std::fwrite(text.data(), 1, text.size(), file.get());
    } catch (...) {
        // A report that cannot be made (no memory left) is passed over: it
        // is written as the program ends, from its destructor.
    }
}
