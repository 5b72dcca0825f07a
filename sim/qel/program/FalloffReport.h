#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "compiler/ExecCode.h"

class Fct;

// The fall-off report: what a program's instructions cost the interpreter
// beyond its decoded records. While a program counts (the switch below,
// read when the program is made), the interpreter counts the records it
// dispatches and, per function and code position, the instructions that
// fell off the records: ran as a step of the byte loop or as a call of
// their instruction's generic handler. The report goes to the host's
// standard error or to a host file when the program ends; nothing reaches
// the instrument's display or files.
//
// With VELL_FALLOFF_REPORT unset or empty nothing is counted: the decoded
// loop that counts is a copy of its own (QelApp::DecodedLoop<true>), so the
// loop that runs otherwise has no test on the way.
class FalloffReport {
public:
    // How an instruction fell off the records.
    enum class Kind : uint8_t {
        Step,       // a record of no kind of its own: one step of the byte loop
        Handler,    // a record that calls the instruction's handler (its work is there)
        Declined,   // a record of its own that handed its instruction to the handler
        ByteLoop,   // the rest of a call run by the byte loop (VELL_BYTE_LOOP=1 too)
    };
    static const char* KindName(Kind kind);

    // One function and code position, and what ran there.
    struct Entry {
        std::string function;
        uint16_t position = 0;
        Kind kind = Kind::Step;
        ExecCode code = ecNOOP;
        std::string item;   // the instruction as a code listing shows it
        uint64_t count = 0;
    };

    // Where VELL_FALLOFF_REPORT sends the report: "-" standard error, any
    // other text a host file the report is appended to; nothing when it is
    // unset or empty (nothing is counted).
    static std::optional<std::string> Destination();

    // Counts for a report to the destination ("-" or a file, as above;
    // empty: none, the counts are read here).
    explicit FalloffReport(std::string destination) : destination_(std::move(destination)) {}

    // The interpreter's hooks.
    // A record dispatched, of the kind its number names (DecodedCode::Op).
    void CountRecord(uint8_t kind)
    {
        ++records_;
        CountAsKind(kind);
    }
    // The record dispatched goes on as the work of another kind (a check
    // that hands on to the kind it kept): that kind is counted too, and a
    // decline from here on is its own.
    void CountAsKind(uint8_t kind)
    {
        ++dispatched_[kind];
        current_ = kind;
        declinedNow_ = false;
    }
    // The record's own work declined: it goes on as its plain records, as
    // a more general kind's work or as its instruction's handler. Counted
    // once a dispatch, against the kind that declined first.
    void CountDeclined()
    {
        if (!declinedNow_)
            ++declined_[current_];
        declinedNow_ = true;
    }
    // Also counts a decline (CountDeclined) for Kind::Declined.
    void CountFalloff(const Fct& fct, uint16_t position, Kind kind);
    // An instruction run by the byte loop because the check between
    // instructions had something to do (a key, a tick, a trace): no fall-off.
    void CountCheckStep() { ++checkSteps_; }

    // Whether anything ran: a program that never ran reports nothing.
    bool Ran() const { return records_ != 0 || checkSteps_ != 0 || !entries_.empty(); }
    uint64_t Records() const { return records_; }
    // The records of a kind (DecodedCode::Op's number) dispatched, and those
    // of them whose own work declined: the others ran their kind's work.
    uint64_t Dispatched(uint8_t kind) const { return dispatched_[kind]; }
    uint64_t Declined(uint8_t kind) const { return declined_[kind]; }
    uint64_t CheckSteps() const { return checkSteps_; }
    // The fall-offs by function, position and kind.
    std::vector<Entry> Entries() const;

    // The report of the program named: its totals, then one line a position,
    //   <count> <kind> <function>@<position>: <item>
    std::string Text(const std::string& program) const;
    // Writes the text to the destination, if any; a file that cannot be
    // opened, or a text that cannot be made, is passed over.
    void Write(const std::string& program) const noexcept;

private:
    // A position by function, position, kind and instruction: a function
    // whose code changes meanwhile counts anew (one made where a freed one
    // was, with the same instruction there, counts on under the first's
    // name).
    using Key = std::tuple<const Fct*, uint16_t, Kind, ExecCode>;

    std::string destination_;
    uint64_t records_ = 0;
    uint64_t checkSteps_ = 0;
    std::array<uint64_t, 256> dispatched_{};
    std::array<uint64_t, 256> declined_{};
    uint8_t current_ = 0;
    bool declinedNow_ = false;
    std::map<Key, Entry> entries_;
};
