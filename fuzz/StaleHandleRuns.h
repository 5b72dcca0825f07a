#pragma once

// Stale handles of every kind of owner, used every way a program uses a
// handle, and functions kept to be called later and freed since, judged by
// results: shared by fuzz_stale_handles (the fuzz build,
// under the sanitizers) and a test of the normal build, where a freed
// address is used again at once, so that a stale handle meets a new value
// in its place.
//
// An input is a list of steps, two bytes each: an owner kind and a use.
// Each step is a program of its own: it makes an owner of the kind, keeps a
// handle of its storage in the PTR k, ends the owner (FREE, a return, a
// shrink, the end of a child program), makes a new owner of the same kind
// and size, which holds the step's marker, so that it may lie where the old
// one lay, then uses the kept handle and reads the new owner back. Every
// number the program keeps goes into the LONG array res: the uses' results
// first, the new owner's value last. A use of a stale handle must give the
// refusal (a read 0, a call nothing, a store refused), never the marker or
// the old value; the new owner must still hold its marker; and both
// interpreter paths must leave the same numbers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace stale_handles {

// The files a step's program needs: main's source and the child programs
// it runs ("/User/c1"...).
struct Program {
    std::string source;
    std::vector<std::pair<std::string, std::string>> files;
    long marker = 0;
    // Keys (Enter) the program needs waiting before it runs: a keyboard
    // path's data, a key for a keyboard hook.
    int keys = 0;
};

inline constexpr int kKinds = 13;
inline constexpr int kUses = 4;
// The value every old owner holds, which a stale use must not give.
inline constexpr long kOld = 4400;
inline constexpr long kFirstMarker = 7700;

// The owners' kinds: how the kept handle is made stale, how the new owner
// is made and named for the read back (`NEW`), and whether the handle names
// a number (read and stored as one) or a whole value.
struct Kind {
    const char* name;
    const char* stale;      // leaves k holding a stale handle
    const char* fresh;      // makes the new owner, holding MARK
    const char* readBack;   // pushes the new owner's number
    bool number;            // k holds a number's handle (else an array's, a STRUCT's, a function's)
};

inline const Kind kKindTable[kKinds] = {
    {"array", "5 4 MAKE DROP &k = k FREE", "5 4 MAKE DROP &n = 4 n SETREADY MARK n =", "n 2 PICK VAL", false},
    {"element", "5 4 MAKE DROP &a = 4 a SETREADY OLD a = a 2 PICK &k PTRSET a FREE",
     "5 4 MAKE DROP &n = 4 n SETREADY MARK n =", "n 2 PICK VAL", true},
    {"local", "keeplocal", "", "", true},
    {"local_array", "keeplocarr", "5 4 MAKE DROP &n = 4 n SETREADY MARK n =", "n 2 PICK VAL", false},
    {"local_element", "keepelem", "5 4 MAKE DROP &n = 4 n SETREADY MARK n =", "n 2 PICK VAL", true},
    {"member", "keepmember", "", "", true},
    {"struct_element", "4 sa SETREADY OLD sa 2 PICK :Rec &s &s.m = sa 2 PICK &k PTRSET 1 sa RESIZE 4 sa RESIZE",
     "MARK sa 2 PICK :Rec &q &q.m =", "sa 2 PICK :Rec &b b.m", false},
    {"function", "src1 COMPILE DROP DUP &k = FREE", "src2 COMPILE DROP &n =", "n", false},
    {"child_variable", "1 STKSHARE \"/User/c1\" RUN &k PTRSET 0 STKSHARE", "", "", true},
    {"child_local", "1 STKSHARE \"/User/c2\" RUN &k PTRSET 0 STKSHARE", "", "", true},
    // Functions kept to be called later, freed and made again (the new one,
    // called through n, appends the marker and halts): the holder that
    // would call the kept one ends the program instead of running the new
    // one. An ON-READY group on a keyboard path, the keyboard hook, and a
    // node's read function bound to the pointer h.
    {"ready_function", "src1 COMPILE DROP DUP OPEN_KBD DROP &h PTRSET h ONREADY FREE", "src3 COMPILE DROP &n =",
     "&n PVAL SAFECALL", false},
    {"key_hook", "src1 COMPILE DROP DUP ONKBD FREE", "src3 COMPILE DROP &n =", "&n PVAL SAFECALL", false},
    {"bound_function",
     "src1 COMPILE DROP DUP &h = xd XMCLEAR xo \"<a><b addr=xv read=h>.</b></a>\" 0 xd XMLOAD DROP FREE",
     "src3 COMPILE DROP &n =", "&n PVAL SAFECALL", false},
};

// Whether the kind is a function kept to be called later; its use is the
// call (the use's byte picks nothing).
inline bool IsKeptFunction(const Kind& kind)
{
    const std::string name = kind.name;
    return name == "ready_function" || name == "key_hook" || name == "bound_function";
}

inline std::string Replaced(std::string text, const std::string& what, const std::string& by)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

// The use of the kept handle: its results go into res.
inline std::string Use(const Kind& kind, int use)
{
    if (IsKeptFunction(kind)) {
        // The holder calls the kept function: while the program idles, or
        // as the node is read.
        if (std::string(kind.name) == "bound_function")
            return "xo \"<a><b>?</b></a>\" xd XMEXEC DROP";
        return "IDLE";
    }
    if (kind.number) {
        switch (use) {
        case 0: return "k res APP";                          // read through the pointer
        case 1: return "9 &k =";                             // store through the pointer
        case 2: return "&k PVAL :LONG &r r res APP";         // a reference bound to it
        default: return "&k PVAL &h PTRSET h res APP";       // another pointer pointed at it
        }
    }
    if (std::string(kind.name) == "function")
        // What the call pushed (the count's own push taken off): CALL
        // refuses a gone function (fatal), a pointer to one runs nothing.
        return use == 1 ? "STKSIZE &k PVAL CALL STKSIZE SWAP - 1 - res APP" : "STKSIZE k STKSIZE SWAP - 1 - res APP";
    if (std::string(kind.name) == "struct_element") {
        switch (use) {
        case 0: return "-1 k :Rec &r r.m res APP";
        case 1: return "9 k :Rec &w &w.m =";
        case 2: return "-1 &k PVAL :Rec &t t.m res APP";
        default: return "-1 &k PVAL &h PTRSET h :Rec &u u.m res APP";
        }
    }
    switch (use) {
    case 0: return "k 2 PICK VAL res APP";                  // PICK refuses (fatal)
    case 1: return "9 k =";                                 // the whole array stored into
    case 2: return "&k PVAL :LONG &r[1] r 2 PICK VAL res APP";
    default: return "9 &k PVAL 2 PICK =";
    }
}

// The uses of a handle kept in a child's pointer ck, which the second
// child makes of what the first left on the shared stack.
inline std::string ChildUse(int use)
{
    switch (use) {
    case 0: return "ck";
    case 1: return "9 &ck =";
    case 2: return "&ck PVAL :LONG &r r";
    default: return "&ck PVAL &h PTRSET h";
    }
}

// The number a program that got to its end appends last.
inline constexpr long kEnd = -7;

// The program of one step: kind and use picked by two bytes, the marker
// by the step's number.
inline Program Write(uint8_t kindByte, uint8_t useByte, int step)
{
    const Kind& kind = kKindTable[kindByte % kKinds];
    const int use = useByte % kUses;
    Program program;
    program.marker = kFirstMarker + step;
    const std::string mark = std::to_string(program.marker);
    const std::string old = std::to_string(kOld);
    const std::string usage = Use(kind, use);
    const std::string name = kind.name;
    std::string functions;
    std::string body;
    if (name == "local") {
        // The new owner is the local of a call in the old one's place.
        body = "keeplocal fresh";
        functions = ":FCT fresh { MARK :LONG w USE w res APP }\n";
    } else if (name == "member") {
        body = "keepmember fresh";
        functions = ":FCT fresh { ::Rec o2 {} MARK &o2.m = USE o2.m res APP }\n";
    } else if (name == "child_variable" || name == "child_local") {
        // The new owner is a variable of a second child, which uses the kept
        // handle, left on the shared stack, while it runs: the use's
        // number (if any), then the child's variable, come back on it.
        body = std::string(kind.stale) + " -1 &k PDRF 1 STKSHARE \"/User/c3\" RUN 0 STKSHARE SWAP res APP res APP";
        program.files.emplace_back("/User/c1", ":LONG bv OLD :FCT main { &bv }\n");
        program.files.emplace_back("/User/c2", ":FCT main { OLD :LONG lv &lv }\n");
        program.files.emplace_back("/User/c3", ":LONG bw MARK :PTR ck 0 :PTR h 0 :FCT main { &ck PTRSET " + ChildUse(use)
                                                   + " bw }\n");
    } else if (IsKeptFunction(kind)) {
        // The new function appends the marker itself.
        body = std::string(kind.stale) + " " + kind.fresh + " USE " + kind.readBack;
        program.keys = name == "bound_function" ? 0 : 1;
    } else {
        body = std::string(kind.stale) + " " + kind.fresh + " USE " + kind.readBack + " res APP";
    }
    program.source = ":LONG res[16] {} :PTR k 0 :PTR n 0 :PTR a 0 :PTR h 0\n"
                     ":STRUCT Rec { :LONG m 0 :LONG pad 0 }\n"
                     ":Rec sa[4] {}\n"
                     ":CHAR src1[20] \"OLD\" :CHAR src2[20] \"MARK\" :CHAR src3[40] \"MARK res APP HALT\"\n"
                     ":CHAR xv[8] \"5\" :CHAR xo[40] \"\" :XML xd { }\n"
                     ":FCT keeplocal { OLD :LONG lv &lv &k PTRSET }\n"
                     ":FCT keeplocarr { ::LONG la[4] {} 4 la SETREADY OLD la = &la &k PTRSET }\n"
                     ":FCT keepelem { ::LONG le[4] {} 4 le SETREADY OLD le = le 2 PICK &k PTRSET }\n"
                     ":FCT keepmember { ::Rec o {} OLD &o.m = &o.m &k PTRSET }\n"
                     + functions + ":FCT main { 0 res SETREADY " + body + " END res APP }\n";
    program.source = Replaced(program.source, "USE", usage);
    program.source = Replaced(Replaced(Replaced(program.source, "MARK", mark), "OLD", old), "END",
                              std::to_string(kEnd));
    for (auto& file : program.files)
        file.second = Replaced(Replaced(file.second, "MARK", mark), "OLD", old);
    return program;
}

// The steps of an input: two bytes each, at most four.
inline std::vector<Program> Steps(const uint8_t* data, std::size_t size)
{
    std::vector<Program> steps;
    for (std::size_t i = 0; i + 1 < size && steps.size() < 4; i += 2)
        steps.push_back(Write(data[i], data[i + 1], static_cast<int>(steps.size())));
    return steps;
}

// Whether the numbers a step's program left in res are those of refused
// uses. A program that got to its end (its last number kEnd) has the new
// owner's marker before it, and before that only refusals (0, or the -1 a
// member's use pushes first); one that a fatal refusal ended (PICK of a
// gone array, CALL of a gone function) has only refusals. No old value and
// no marker anywhere else. False with the reason otherwise.
inline bool Judge(const Program& program, const std::vector<long>& results, std::string& why)
{
    const bool ended = !results.empty() && results.back() == kEnd;
    const std::size_t uses = ended ? results.size() - 2 : results.size();
    if (ended && (results.size() < 2 || results[results.size() - 2] != program.marker)) {
        why = "the new owner lost its marker: a stale store reached it";
        return false;
    }
    for (std::size_t i = 0; i < uses; ++i) {
        const long v = results[i];
        if (v == kOld) {
            why = "a stale use read the old owner's value";
            return false;
        }
        if (v == program.marker) {
            why = "a stale use reached the new owner";
            return false;
        }
        if (v != 0 && v != -1) {
            why = "a stale use gave " + std::to_string(v) + " instead of the refusal";
            return false;
        }
    }
    return true;
}

}  // namespace stale_handles
