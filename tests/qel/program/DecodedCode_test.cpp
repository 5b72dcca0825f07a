// The decoded code path against the byte loop: the same programs, built
// afresh for each path, leave the same stack, reports and ending.
#include "InterpFixture.h"

#include <regex>
#include <set>

#include "program/DecodedCode.h"
#include "program/FalloffReport.h"
#include "io/BufferPath.h"

namespace {

// What a run leaves behind, comparable between the two paths.
// The reports without their time lines (the clock moves between runs).
std::vector<std::vector<std::string>> Timeless(std::vector<std::vector<std::string>> reports)
{
    for (auto& report : reports)
        std::erase_if(report, [](const std::string& line) { return line.rfind("Time:", 0) == 0; });
    return reports;
}

// A record kind's name, as DecodedKinds.def gives it.
const char* KindName(DecodedCode::Op op)
{
    static const char* const kNames[] = {
#define KIND(name) #name,
#include "program/DecodedKinds.def"
#undef KIND
    };
    return kNames[static_cast<std::size_t>(op)];
}

struct Outcome {
    int result = 0;
    std::string stop;
    std::vector<std::string> stack;   // Show's lines, addresses blanked
    std::vector<long> numbers;        // the stack numbers' bits (Show rounds reals)
    std::vector<std::vector<std::string>> reports;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << "result " << o.result << ", stop '" << o.stop << "', stack:";
    for (const std::string& line : o.stack)
        out << " [" << line << "]";
    out << ", bits:";
    for (const long bits : o.numbers)
        out << " " << std::hex << bits << std::dec;
    for (const auto& report : o.reports)
        for (const std::string& line : report)
            out << " {" << line << "}";
    return out;
}

class DecodedPath : public InterpFixture {
protected:
    void TearDown() override
    {
        DecodedCode::SetEnabled(true);
        InterpFixture::TearDown();
    }

    // Builds the source in a fresh program and runs its main function on
    // the chosen path, counting for the fall-off report where asked.
    Outcome RunOn(bool decoded, const std::string& text, bool counting = false)
    {
        DecodedCode::SetEnabled(decoded);
        os->SetActiveSys(nullptr);
        app = std::make_unique<QelApp>(os.get());
        if (counting)
            app->CountFalloffs("");
        reports.clear();
        types.clear();
        Outcome o;
        BufferPath source(text);
        EXPECT_TRUE(app->Build("_main_", &source)) << text;
        if (!app->MainFct())
            return o;
        os->NowRunning(app.get());
        try {
            o.result = app->Exec(app->MainFct());
        } catch (const AppStop& stop) {
            o.stop = stop.Message();
        }
        os->NowStopping(app.get());
        JStrings lines;
        stack().Show(lines);
        for (std::size_t depth = 0; depth < stack().Count(); ++depth) {
            const StackItem& item = stack().Peek(depth);
            if (item.type == qtStkLong || item.type == qtStkDouble)
                o.numbers.push_back(item.l);
        }
        static const std::regex address("0x[0-9a-f]+|\\(nil\\)");
        for (uint32_t i = 0; i < lines.Count(); ++i)
            o.stack.push_back(std::regex_replace(lines.Strings(i), address, "@"));
        o.reports = Timeless(reports);
        for (auto& report : o.reports)
            for (std::string& line : report)
                line = std::regex_replace(line, address, "@");
        return o;
    }

    // Runs the source on both paths; the decoded path's outcome (its run
    // counted where asked: app->Falloffs()).
    Outcome BothPaths(const std::string& text, bool counting = false)
    {
        const Outcome bytes = RunOn(false, text);
        const Outcome decoded = RunOn(true, text, counting);
        EXPECT_EQ(bytes, decoded) << text;
        return decoded;
    }
};

TEST_F(DecodedPath, ProgramsEndAsInTheByteLoop)
{
    const char* const programs[] = {
        // Counted loops over LONG variables, with the fused-looking pattern.
        ":LONG s 0\n:LONG i 0\n:FCT main { 1000 NLOOP s i + &s = i 1 + &i = ENDLOOP s i }",
        // Mixed arithmetic; LONG wraps; a large integer on top passes through a double.
        ":FCT main { 7 2.5 + 3 2 - 2.5 3 * 5 2.0 * 9223372036854775807 1 + -3 4 - 1 9007199254740993 + }",
        ":FCT main { 2.5 7 - 9223372036854775807 2 * 3 -2.0 * }",
        // Comparisons, in both number kinds, with the equality tolerance.
        ":FCT main { 1 2 < 2 1 < 1.5 1.5 == 2 2.0 >= 0.1 0.2 + 0.3 == 3 3 != 2.0 1 <= 1 2.0 > }",
        // Recursion with locals, IF and ELSE.
        ":FCT fib { :LONG n n 2 < IF n ELSE n 1 - fib n 2 - fib + THEN }\n:FCT main { 15 fib }",
        // A local with an initial value starts afresh at every call.
        ":FCT f { ::LONG x 4 x 1 + &x = x ::DOUBLE d 0.5 d }\n:FCT main { f f }",
        // Arrays: PICK, VAL and = on elements, and the stack's values.
        ":DOUBLE a[5] {}\n:LONG i 1\n:FCT main { 5 a SETREADY 5 NLOOP i 2 * a i PICK = i 1 + &i = ENDLOOP "
        "a 3 PICK VAL a 5 PICK VAL + a 2.9 PICK VAL }",
        ":LONG b[3] {}\n:FCT main { 3 b SETREADY 7 b 2 PICK = b 2 PICK VAL b 2 PICK }",
        // A pointer is looked up at every execution.
        ":LONG a 1\n:LONG b 2\n:PTR p a\n:FCT main { 2 NLOOP p &b &p PTRSET ENDLOOP }",
        // Loops that never run, breaks and nesting.
        ":FCT main { 0 NLOOP 7 ENDLOOP -1 NLOOP 8 ENDLOOP 3 NLOOP 9 1 BREAKIF ENDLOOP "
        "2 NLOOP 3 NLOOP 5 ENDLOOP ENDLOOP LOOP 6 BREAK ENDLOOP }",
        // IF on what is not a number, and on a double.
        ":DOUBLE a[2] {}\n:FCT main { a IF 1 ELSE 2 THEN 0.0 IF 3 ELSE 4 THEN 0.5 IF 5 THEN }",
        // Calls that end at THEN, from either branch, or at a RETURN
        // inside a branch; the loop's own call ends the same ways.
        ":FCT f { :LONG n n 0 > IF 1 ELSE 2 THEN }\n:FCT g { :LONG n n IF 5 RETURN THEN 6 }\n"
        ":FCT h { :DOUBLE x x 0.5 < IF 7 ELSE x 1 + THEN }\n:FCT main { 3 f -1 f 0 g 1 g 0.25 h 2.5 h 4 IF 8 ELSE 9 THEN }",
        ":FCT main { 0 IF 1 ELSE 2 THEN }",
        ":FCT main { 1 IF 1 ELSE 2 THEN }",
        // A HALT in a called function ends its callers.
        ":FCT c { 1 HALT 2 }\n:FCT main { c 3 }",
        ":FCT c { 1 HALT 2 }\n:FCT b { c 4 }\n:FCT main { b 3 }",
        // Calls keep their own loop counters and locals; errors deep in
        // calls list the callers; runaway recursion ends the program.
        ":FCT inner { :LONG k 3 NLOOP k 1 + &k = ENDLOOP k }\n:FCT main { 2 NLOOP 4 inner ENDLOOP }",
        ":FCT c { 1 + }\n:FCT b { 7 c 8 }\n:FCT main { b 5 }",
        ":FCT f { :LONG n n 1 + f }\n:FCT main { 0 f }",
        // Non-fatal errors: storing to a stack number, dividing by zero.
        ":FCT main { 1 2 = 5 0 / 4 }",
        // Fatal errors: the report names the instruction.
        ":FCT main { 1 + }",
        ":FCT main { IF 1 THEN }",
        ":DOUBLE a[3] {}\n:FCT main { a 4 PICK }",
        ":FCT main { 3 NLOOP ENDLOOP 1 VAL 2 = }",
        ":LONG v 3\n:FCT main { &v VAL &v 1 + &v VAL }",
        // The stack words on numbers, on addresses and with too few items.
        ":LONG v 3\n:FCT main { 1 2.5 SWAP DUP 7 DROP &v DUP SWAP DROP 4 SWAP }",
        ":FCT main { DROP DUP SWAP 1 SWAP 9 }",
    };
    for (const char* text : programs)
        BothPaths(text);
}

// The fused records and each way they decline: operands that are not
// numbers, targets that are not LONG or DOUBLE, indexes outside the array,
// elements that are not numbers, locals and globals, both number kinds.
TEST_F(DecodedPath, FusedRunsEndAsInTheByteLoop)
{
    const char* const programs[] = {
        // a b op &z = over LONG, DOUBLE and mixed operands, locals included.
        ":LONG s 0\n:DOUBLE d 0.5\n:FCT main { ::LONG k 3 ::DOUBLE e 0.25 "
        "s 2 + &s = d s * &d = s d - &s = k e + &e = e 2.5 * &k = 2.5 s + &d = s d k e }",
        // ... storing into an INT, a CHAR and a stack number declines.
        ":INT n 1\n:CHAR c 1\n:LONG s 4\n:FCT main { s 1 + &n = s 2 * &c = s 1 + 5 = n c s }",
        // ... a text or an array as an operand declines.
        ":CHAR t[8] {}\n:LONG s 4\n:DOUBLE a[2] {}\n:FCT main { t s + &s = s a + &s = s }",
        // a b cmp IF in both outcomes and number kinds, with locals.
        ":FCT main { ::LONG k 2 ::DOUBLE e 2.0 k 3 < IF 1 ELSE 2 THEN e k == IF 3 ELSE 4 THEN "
        "k e > IF 5 ELSE 6 THEN 0.1 0.2 + 0.3 == IF 7 THEN }",
        // ... comparing a text declines.
        ":CHAR t[8] {}\n:FCT main { t 3 < IF 1 THEN }",
        // &arr i PICK VAL inside, at both ends, outside, on LONG, INT and
        // pointer arrays, with a double index.
        ":DOUBLE a[3] {}\n:LONG b[2] {}\n:INT c[2] {}\n:FCT main { 3 a SETREADY 2 b SETREADY 2 c SETREADY "
        "1.5 a 1 PICK = 9 b 2 PICK = a 1 PICK VAL a 3 PICK VAL b 2.7 PICK VAL c 1 PICK VAL a 0 PICK VAL }",
        ":DOUBLE a[3] {}\n:FCT main { 3 a SETREADY a 4 PICK VAL }",
        // PICK VAL on a computed array handle, and on a local array.
        ":DOUBLE a[3] {}\n:FCT main { ::LONG l[2] {} 2 l SETREADY 3 a SETREADY a 1 + 2 a 2 PICK VAL "
        "a 2 PICK VAL l 1 PICK VAL l 3 PICK VAL }",
        // local c op and local c cmp IF on a LONG local: wrapping, a constant
        // beyond 2^53, each comparison both ways; a DOUBLE local, a text
        // local and an array local take the general records.
        ":FCT main { ::LONG k 9223372036854775807 ::LONG j -3 k 1 + j 9007199254740993 - j -2 * j 7 - "
        "k 9223372036854775806 == IF 1 ELSE 2 THEN j -3 == IF 3 ELSE 4 THEN j -3 != IF 5 ELSE 6 THEN "
        "j 0 < IF 7 ELSE 8 THEN j -3 > IF 9 ELSE 10 THEN j -3 >= IF 11 ELSE 12 THEN j -4 <= IF 13 ELSE 14 THEN "
        "k 9007199254740993 > IF 15 ELSE 16 THEN }",
        ":FCT main { ::DOUBLE e 2.5 ::LONG l[2] {} e 1 - e 2 < IF 1 ELSE 2 THEN e 3 * l 1 < IF 3 THEN }",
        ":FCT main { ::CHAR t[4] {} t 1 + }",
        // Arguments taken into LONG and DOUBLE locals from integers, reals
        // and a text.
        ":FCT f { :LONG n :DOUBLE e n e }\n:FCT main { 3 2.5 f 2.75 7 f -9007199254740993 1 f \"x\" 1 f }",
        ":FCT main { ::CHAR t[4] {} t 2 == IF 1 THEN }",
        // A LONG local bound by reference takes the general records, bound
        // to a LONG, to a DOUBLE, and to a number (an error); a LONG local of
        // the call's own beside it takes the typed ones.
        ":LONG g 5\n:FCT f { :LONG &r :LONG n r 1 + r 2 < IF 1 ELSE 2 THEN n 1 - 7 &r = 3 &n = r n }\n"
        ":FCT main { 4 &g f g 1 &g f g }",
        ":DOUBLE h 0.5\n:FCT f { :LONG &r :LONG n r 1 + 7 &r = n 1 - }\n:FCT main { 1 &h f h }",
        ":FCT f { :LONG &r :LONG n r 1 + n 1 - }\n:FCT main { 3 4 f }",
        // a &z = and &z = with numbers, texts and stack numbers.
        ":LONG s 0\n:DOUBLE d 0\n:CHAR t[8] {}\n:FCT main { ::LONG k 0 7 &s = 2.5 &d = d &k = s k d "
        "3 4 * &s = \"x\" &s = s }",
        // a b op left on the stack, then used.
        ":FCT main { ::LONG k 5 k 1 - k 2 * k 0.5 < 2.5 k + }",
        // a b op &z = over globals and constants alone: LONG wraps, a large
        // integer on top passes through a double (below and beyond 2^53),
        // mixed kinds truncate into a LONG, and plain fetches of both kinds.
        ":LONG s 9223372036854775807\n:LONG m -9007199254740993\n:LONG t 0\n:DOUBLE d 2.5\n"
        ":FCT main { s 1 + &t = t 9007199254740993 - &s = 3 m * &t = 5 m - &m = s 2 * &s = "
        "s d * &d = d 0.75 - &t = 7 d + &s = -2.5 d - &d = s t m d }",
        // ... into an INT, and from a text, declines.
        ":INT n 1\n:LONG s 4\n:CHAR c[4] {}\n:FCT main { s 1 + &n = c 1 + &s = n s }",
        // v arr i PICK = into DOUBLE and LONG arrays, from locals, at both
        // ends, outside (an error), with a double index; into an INT array
        // and from a text it declines.
        ":DOUBLE a[3] {}\n:LONG b[2] {}\n:INT c[2] {}\n:LONG i 2\n:FCT main { ::DOUBLE e 0.5 3 a SETREADY "
        "2 b SETREADY 2 c SETREADY i a 1 PICK = e a i PICK = 2.75 b 2 PICK = 9 b 1.9 PICK = 4 c i PICK = "
        "a 1 PICK VAL a 2 PICK VAL b 1 PICK VAL b 2 PICK VAL c 2 PICK VAL }",
        ":DOUBLE a[3] {}\n:FCT main { 3 a SETREADY 7 a 4 PICK = 1 }",
        ":DOUBLE a[3] {}\n:CHAR t[4] {}\n:FCT main { 3 a SETREADY t a 1 PICK = a 1 PICK VAL }",
        // a arr i PICK VAL op &z = over DOUBLE and LONG arrays, a local
        // array and a local target, outside (an error); an INT array or an
        // INT target declines.
        ":DOUBLE a[3] {}\n:LONG b[2] {}\n:INT c[2] {}\n:DOUBLE s 0.5\n:LONG l 1\n:INT n 0\n"
        ":FCT main { ::LONG k 0 ::DOUBLE e[2] {} 3 a SETREADY 2 b SETREADY 2 c SETREADY 2 e SETREADY "
        "1.25 a 3 PICK = 6 b 2 PICK = 5 c 1 PICK = 0.5 e 2 PICK = s a 3 PICK VAL + &s = l b 2 PICK VAL * &l = "
        "l a 3 PICK VAL - &k = k e 2 PICK VAL + &e 1 PICK = s c 1 PICK VAL + &s = l b 1 PICK VAL + &n = "
        "s l k n e 1 PICK VAL }",
        ":DOUBLE a[3] {}\n:DOUBLE s 0\n:FCT main { 3 a SETREADY s a 0 PICK VAL + &s = s }",
        // The sum and fill loops of the benchmark.
        ":DOUBLE a[50] {}\n:DOUBLE s 0\n:LONG i 0\n:FCT main { 50 a SETREADY 2 NLOOP 1 &i = 50 NLOOP "
        "i a i PICK = i 1 + &i = ENDLOOP ENDLOOP 3 NLOOP 1 &i = 50 NLOOP s a i PICK VAL + &s = i 1 + &i = "
        "ENDLOOP ENDLOOP s i }",
    };
    for (const char* text : programs)
        BothPaths(text);
}

// The open loop, its exits, NOT, the integer operations and every numeric
// type, each on its records and where they decline.
TEST_F(DecodedPath, LoopsNumberKindsAndIntegerOperationsEndAsInTheByteLoop)
{
    // A NaN and the infinity it comes from.
    const std::string nan = ":DOUBLE inf 1e308\n:DOUBLE nan 0\n:FCT mk { inf 10 * &inf = inf inf - &nan = }\n";
    const std::string programs[] = {
        // LOOP with BREAKIF on globals and locals, BREAK, nested loops of
        // both kinds, a BREAKIF on a real (truncated: 0.5 stays) and on a
        // text (an error).
        ":LONG i 0\n:LONG s 0\n:FCT main { LOOP i 10 >= BREAKIF i 1 + &i = s i + &s = ENDLOOP s i "
        "::LONG k 0 LOOP k 1 + &k = k 3 == IF BREAK THEN ENDLOOP k k -2 * &k = k 2 - &k = k -5 + &k = k &k = k 9007199254740993 + &k = k k 9007199254741000 - &k = k "
        "3 NLOOP LOOP k 1 - &k = k 0 <= BREAKIF ENDLOOP 2 &k = ENDLOOP k "
        "LOOP 2 NLOOP LOOP 7 BREAK ENDLOOP ENDLOOP 1 BREAKIF ENDLOOP "
        "::DOUBLE e 0 LOOP e 0.25 + &e = e 1.25 < IF 0.5 ELSE 1.5 THEN BREAKIF ENDLOOP e }",
        ":CHAR t[4] {}\n:FCT main { LOOP 1 t BREAKIF 2 ENDLOOP }",
        // RETURN inside loops, in a call and in the loop's own call.
        ":FCT f { :LONG n LOOP 2 NLOOP n 1 + &n = n 5 > IF n RETURN THEN ENDLOOP ENDLOOP }\n"
        ":FCT main { 1 f 4 f 3 NLOOP LOOP 9 RETURN ENDLOOP ENDLOOP }",
        // NOT alone and fused into IF and BREAKIF, on integers, reals, a NaN
        // (NOT gives 0) and a text (an error).
        nan + ":FCT main { mk 0 NOT 3 NOT 0.0 NOT 2.5 NOT nan NOT 0 NOT IF 1 ELSE 2 THEN nan NOT IF 3 ELSE 4 THEN "
              "::LONG k 0 LOOP k 1 + &k = k 4 < NOT BREAKIF ENDLOOP k LOOP 0.0 NOT NOT BREAKIF 5 BREAK ENDLOOP }",
        ":CHAR t[4] {}\n:FCT main { t NOT IF 1 THEN }",
        // Comparisons, AND and OR with the tolerance and NaNs, alone and
        // fused into IF and BREAKIF.
        nan + ":FCT main { mk nan nan == nan nan != nan 1 < nan 0 AND 0 nan OR 0.0 0 OR 2 0.5 AND "
              "1.0 1.0000000000000001 == 1 2 AND IF 1 THEN nan 1 != IF 2 ELSE 3 THEN nan nan == IF 4 ELSE 5 THEN "
              "LOOP nan 0 OR BREAKIF ENDLOOP 6 }",
        // MOD and the integer operations: the remainder truncates with the
        // deeper number's sign, a real below gives a real, a real on top is
        // truncated, by 0 an error, by -1 0; LONGs near 2^63 and 2^53 (an
        // integer on top passes through a double).
        ":LONG m 9223372036854775807\n:LONG h 9007199254740993\n:FCT main { -7 2 MOD 7 -2 MOD 7.5 2 MOD 7 2.5 MOD "
        "-7.5 2 MOD 5 0 MOD 5.5 0 MOD m -1 MOD m 10 MOD m h MOD h m MOD h 10 MOD 10 h MOD m 9223372036854775807 MOD "
        "-1 4 BSHIFT 1 -4 BSHIFT m 70 BSHIFT 12 10 BINAND 12 10 BINIOR 12 10 BINEOR 2.5 3 BINIOR "
        "::LONG k 0 12 NLOOP k 1 + &k = k 3 MOD IF ELSE k THEN ENDLOOP }",
        // ... on named CHAR, INT, FLOAT and DOUBLE numbers, own, static
        // and reference locals: negative operands, a real below giving a
        // real, by 0 (an error) and -1, shifts both ways, an unbound
        // reference (an error).
        ":CHAR c -7\n:INT n -32000\n:FLOAT f -7.75\n:DOUBLE d 1e3\n:INT z 0\n:LONG m -1\n"
        ":FCT g { :INT &r r 7 MOD r -3 BSHIFT }\n"
        ":FCT h { :INT li :CHAR lc ::LONG sl -23 li lc MOD sl lc MOD lc li BINEOR sl li BSHIFT }\n"
        ":FCT main { c 3 MOD n 7 MOD c n MOD n -7 MOD c m MOD f 3 MOD d 7.9 MOD n f MOD c 2.5 MOD n 2 BSHIFT c -2 BSHIFT "
        "f 1 BSHIFT n c BINAND n c BINIOR d n BINEOR c z MOD f z MOD -9 4 h &n g "
        ":INT &u u 2 MOD }",
        // ... with a constant on the stack's top number: an integer, a
        // real (a real result), a real constant truncated, by 0 and -1 (an
        // error, 0), a LONG near 2^63 wrapping below, a text (an error).
        ":INT n -32000\n:FLOAT f -7.75\n:LONG m 9223372036854775807\n"
        ":FCT main { n 1 + 7 MOD f 0.5 + 3 MOD n 1 + 2.9 BINAND n 1 + -3 BSHIFT m 0 + -1 MOD m 1 + 10 MOD "
        "n 1 + 0 MOD \"x\" 3 MOD }",
        // ... with an array or a variable's address as an operand: the
        // general path.
        ":LONG a[3] {}\n:LONG v 7\n:FCT main { 3 a SETREADY 9 a 1 PICK = -5 a 2 PICK = a 4 MOD a 1 PICK VAL a 2 PICK VAL "
        "&v 3 MOD v 100 a MOD 5 &v MOD }",
        // CHAR, INT and FLOAT globals: counters, stores with wrapping and
        // truncation, a FLOAT from a LONG beyond a float's precision (2^60 +
        // 2^36 + 1, which goes through a double), a real beyond 32 bits into
        // an INT, comparisons and branches.
        ":INT n 32760\n:CHAR c 120\n:FLOAT f 0.1\n:LONG l 9007199254740993\n:DOUBLE d 1e10\n"
        ":LONG big 1152921504606846976\n"
        ":FCT main { 20 NLOOP n 1 + &n = c 3 + &c = f 0.1 + &f = ENDLOOP n c f big 68719476737 + &big = "
        "big &f = f 1152921504606846976 == "
        "big 0 + &f = f 1152921504606846976 == "
        "l &f = f d &n = n d &c = c -2.75 &n = n 300 &c = c 3.9 1 + &c = c n c * &n = n "
        "l 1 + &f = f d 0.5 + &f = f n -3 < IF 1 ELSE 2 THEN c f > IF 3 ELSE 4 THEN f 0.1 == IF 5 THEN }",
        // ... as the call's own locals (plain and with initial values) and
        // as reference locals bound to each kind.
        ":INT gi 300\n:CHAR gc 5\n"
        ":FCT f { :INT &r :CHAR &q r 1 + &r = q 2 * &q = r q < IF 1 ELSE 2 THEN r 100000 + &q = r q }\n"
        ":FCT main { ::INT k 7 ::CHAR ch 100 ::FLOAT fl 1.5 ::INT p 0 ::DOUBLE e 0 10 NLOOP k 3 * &k = ch 10 + &ch = "
        "fl 2 * &fl = p k + &p = e fl - &e = ENDLOOP k ch fl p e k 1000 > IF 1 THEN fl 1000 >= IF 2 THEN "
        "&gc &gi f &gc &gi f gi gc }",
        // Element stores into CHAR, INT and FLOAT arrays: at both ends,
        // outside (an error), with a real index and a real value.
        ":INT a[3] {}\n:CHAR b[2] {}\n:FLOAT c[2] {}\n:LONG i 2\n:DOUBLE x 1e10\n:FCT main { 3 a SETREADY "
        "2 b SETREADY 2 c SETREADY 70000 a 1 PICK = -2.5 a i PICK = x a 3 PICK = 300 b 2 PICK = 2.75 c 1.9 PICK = "
        "x c i PICK = a 1 PICK VAL a 2 PICK VAL a 3 PICK VAL b 2 PICK VAL c 1 PICK VAL c 2 PICK VAL a a 3 PICK VAL + "
        "5 a 4 PICK = 1 }",
        ":CHAR b[2] {}\n:FCT main { 2 b SETREADY 1 b 0 PICK = 2 }",
        // Computed stores into and moves out of elements of each kind: a
        // real truncated into CHAR and INT, a LONG near 2^53 into a FLOAT
        // and a DOUBLE, wrapping, a real index, outside (an error), and
        // an array the code does not name (through a local).
        ":CHAR c[2] {}\n:INT n[2] {}\n:LONG l[2] {}\n:FLOAT f[2] {}\n:DOUBLE d[2] {}\n:LONG big 9007199254740993\n"
        ":DOUBLE x 0\n:LONG i 1\n:INT k 0\n"
        ":FCT main { 2 c SETREADY 2 n SETREADY 2 l SETREADY 2 f SETREADY 2 d SETREADY "
        "100 100 + c i PICK = 2.75 1 - c 2 PICK = 40000 1 * n i PICK = -0.5 x - n 1.9 PICK = big 0 + l i PICK = "
        "big 0 + f i PICK = big 0.0 + d 2 PICK = 9223372036854775807 1 + l 2 PICK = "
        "c i PICK VAL &x = x c 2 PICK VAL &k = k n i PICK VAL &x = x f i PICK VAL &big = big d 2 PICK VAL &f 1 PICK = "
        "l 2 PICK VAL &x = x f 1 PICK VAL &k = k 1 2 + c 3 PICK = }",
        ":LONG l[2] {}\n:FCT main { 2 l SETREADY l :LONG &a[] 1 2 + a 1 PICK = a 1 PICK VAL &a 2 PICK = l 0 PICK VAL &l = }",
        // Real runs into every kind: a FLOAT rounding, beyond a float's
        // range, a LONG near 2^53 into a FLOAT, reals truncated into LONG,
        // INT and CHAR, a NaN stored; on globals, own locals and bound
        // references.
        nan + ":FLOAT f 0.1\n:LONG l 9007199254740993\n:INT n 0\n:CHAR c 0\n:LONG m 0\n:FLOAT g 1.5\n"
              ":FCT main { mk 3 NLOOP f 0.1 + &f = ENDLOOP f f 1e39 * &f = f l 0.5 + &f = f 3.5 f + &f = f "
              "inf 0.5 * &m = m 70000.7 f - &n = n -2.75 0.5 - &c = c nan 1.5 + &f = f nan 1 * &m = m "
              "::FLOAT lf 2.5 ::DOUBLE ld 0.25 lf ld + &lf = lf ld lf * &ld = ld &g :FLOAT &r r 2 * &r = r 0.5 + &ld = g ld }",
        // a b cmp NOT IF and a b c op cmp IF on every kind: the tolerance,
        // NaNs, LONGs near 2^63 (b op c wraps) and 2^53 (c through a
        // double), reals in b op c, references.
        nan + ":LONG big 9223372036854775807\n:LONG near 9007199254740992\n:INT n 5\n:FLOAT f 0.5\n:DOUBLE d 0.1\n"
              ":FCT main { mk n 5 == NOT IF 1 ELSE 2 THEN f 0.5 != NOT IF 3 THEN d 0.30000000000000004 d 0.2 + - == NOT IF 4 ELSE 5 THEN "
              "nan nan == NOT IF 6 THEN nan 1 < NOT IF 7 THEN "
              "big big 1 + < IF 8 ELSE 9 THEN near near 1 + >= IF 10 ELSE 11 THEN -5 n 10 - == IF 12 THEN "
              "f n f * > IF 13 ELSE 14 THEN d 0.05 0.05 + == IF 15 THEN nan nan 1 + <= IF 16 ELSE 17 THEN "
              "&n :INT &r r r 2 * < IF 18 THEN r r 0 + == NOT IF 19 ELSE 20 THEN }",
    };
    for (const std::string& text : programs)
        BothPaths(text);
}

// The records the decoder chooses for the loops and number kinds above:
// each form runs on its own record, not on the general ones.
// Every kind of number through every typed operation, as the typed
// records' kernels have one for each: + - * into every kind, the
// comparisons under IF (of two numbers, and of a number and a computed
// one), MOD and the bit operations, and element stores and
// moves on an array of every kind; with ordinary numbers and with numbers
// at the kinds' edges (a LONG beyond 2^53, a FLOAT near its largest, reals
// beyond the integers' range, a NaN), locals against globals both ways.
TEST_F(DecodedPath, EveryKindThroughEveryOperationEndsAsInTheByteLoop)
{
    const char* const kinds[] = {"CHAR", "INT", "LONG", "FLOAT", "DOUBLE"};
    // "nan" is made at run time.
    const char* const sets[][5] = {{"-7", "1234", "16777217", "2.5", "0.1"},
                                   {"100", "-32000", "9007199254740993", "3.0e38", "-1e300"},
                                   {"-128", "32767", "-9223372036854775807", "-1.5e-45", "nan"}};
    const char* const operations[] = {"+", "-", "*"};
    const char* const comparisons[] = {"==", "!=", "<", ">", ">=", "<="};
    const char* const integerOps[] = {"MOD", "BSHIFT", "BINAND", "BINIOR", "BINEOR"};
    for (const auto& set : sets) {
        for (const bool localsFirst : {false, true}) {
            for (int a = 0; a < 5; ++a) {
                for (int b = 0; b < 5; ++b) {
                    // a and b, and targets of every kind; the locals in main.
                    std::string globals = ":DOUBLE inf 1e308\n:DOUBLE nan 0\n:LONG i 2\n";
                    std::string locals;
                    const auto declare = [&](std::string& into, const std::string& prefix, int kind, const std::string& name,
                                             const std::string& value) {
                        into += prefix + kinds[kind] + " " + name + " " + (value == "nan" ? "0" : value) + (prefix == ":" ? "\n" : " ");
                    };
                    const std::string aName = localsFirst ? "la" : "ga";
                    const std::string bName = localsFirst ? "gb" : "lb";
                    declare(localsFirst ? locals : globals, localsFirst ? "::" : ":", a, aName, set[a]);
                    declare(localsFirst ? globals : locals, localsFirst ? ":" : "::", b, bName, set[b]);
                    for (int z = 0; z < 5; ++z) {
                        declare(localsFirst ? globals : locals, localsFirst ? ":" : "::", z, "z" + std::to_string(z), "0");
                        globals += std::string(":") + kinds[z] + " e" + std::to_string(z) + "[3] {}\n";
                    }
                    std::string body = locals + "inf 10 * &inf = inf inf - &nan = ";
                    if (std::string(set[a]) == "nan")
                        body += "nan &" + aName + " = ";
                    if (std::string(set[b]) == "nan")
                        body += "nan &" + bName + " = ";
                    const std::string ab = aName + " " + bName + " ";
                    for (int z = 0; z < 5; ++z) {
                        const std::string zName = "z" + std::to_string(z);
                        const std::string array = "e" + std::to_string(z);
                        for (const char* op : operations) {
                            body += ab + op + " &" + zName + " = " + zName + " ";
                            // op &z = on the stack's top two numbers.
                            body += ab + "DUP " + op + " " + op + " &" + zName + " = " + zName + " ";
                        }
                        body += "3 " + array + " SETREADY " + ab + "- " + array + " i PICK = " + array + " i PICK VAL &"
                                + zName + " = " + zName + " ";
                    }
                    for (const char* op : comparisons)
                        body += ab + op + " IF 1 ELSE 0 THEN ";
                    // a b c op cmp IF, with c each target as the stores left it.
                    for (int z = 0; z < 5; ++z)
                        for (const char* op : operations)
                            for (const char* cmp : comparisons)
                                body += ab + "z" + std::to_string(z) + " " + op + " " + cmp + " IF 1 ELSE 0 THEN ";
                    for (const char* op : integerOps)
                        body += ab + op + " ";
                    // The rest of the binary operations onto the stack.
                    for (const char* op : {"+", "-", "*", "==", "!=", "<", ">", ">=", "<=", "AND", "OR"})
                        body += ab + op + " ";
                    // Integer constants on top, inside an INT and beyond it,
                    // at and beyond a FLOAT's exact integers and beyond 2^53.
                    if (b == 0)
                        for (const char* c : {"-7", "32767", "-32768", "40000", "16777216", "-16777217",
                                              "9007199254740993"}) {
                            for (int z = 0; z < 5; ++z)
                                for (const char* op : operations)
                                    body += aName + " " + c + " " + op + " &z" + std::to_string(z) + " = z"
                                            + std::to_string(z) + " ";
                            for (const char* op : integerOps)
                                body += aName + " " + c + " " + op + " ";
                            for (const char* op : {"+", "-", "*", "<", "==", "AND"})
                                body += aName + " " + c + " " + op + " ";
                            for (const char* op : comparisons)
                                body += aName + " " + c + " " + op + " IF 1 ELSE 0 THEN " + aName + " " + c + " " + op
                                        + " NOT IF 1 ELSE 0 THEN LOOP " + aName + " " + c + " " + op
                                        + " BREAKIF 2 BREAK ENDLOOP ";
                        }
                    BothPaths(globals + ":FCT main { " + body + "}");
                }
            }
        }
    }
}

// Each case's program takes the record kinds it names and runs their own
// work, not declined, at least once (counted as the fall-off report counts).
// A fresh program's operand stack has no room yet, so that the first run it
// meets declines once: cases whose first words are such a run push and drop
// a number first.
TEST_F(DecodedPath, LoopsAndNumberKindsTakeTheirRecordsAndRunThem)
{
    using Op = DecodedCode::Op;
    const struct {
        const char* text;
        std::vector<Op> ops;
        // The case shows its records declining to the plain ones: they are
        // chosen, and need not run.
        bool declines = false;
    } cases[] = {
        {":LONG i 0\n:LONG j 2\n:FCT main { LOOP i 3 >= BREAKIF i 1 + &i = i j == IF BREAK THEN i 7 == IF BREAK THEN "
         "ENDLOOP }",
         {Op::FusedBreakIf, Op::FusedBranch, Op::FusedBranchLongConst, Op::Break}},
        {":INT i 0\n:FCT main { ::FLOAT f 0 LOOP i 3 >= BREAKIF i 1 + &i = f 0.5 + &f = f i > IF BREAK THEN ENDLOOP 1 DUP AND }",
         {Op::FusedBreakIfTyped, Op::FusedBranchTyped, Op::FusedStoreTypedLocalAZ, Op::Logic}},
        {":FCT main { LOOP 0 BREAKIF 2 NOT IF 3 THEN 5 NOT 0 NOT BREAKIF ENDLOOP }",
         {Op::BreakIf, Op::FusedNotIf, Op::FusedNotBreakIf, Op::Not}},
        {":INT n 0\n:DOUBLE e 0\n:LONG g 1\n:FCT main { ::LONG k 0 0 DROP n g + &n = k n + &k = k 2 - &k = n 0.5 + &n = n k + &e = "
         "n n + &e = k 7 MOD 3 DUP BINAND 1 2 + }",
         {Op::FusedStoreTyped, Op::FusedStoreRealTyped, Op::FusedStoreIntegerTyped, Op::FusedStoreTypedTwin,
          Op::FusedStoreTypedLocalAZ,
          Op::FusedStoreTypedLocalB, Op::FusedBinaryTyped, Op::IntegerOp}},
        // A typed store with locals among its numbers: a kind for each set.
        {":INT g 5\n:FCT main { ::INT p 3 ::DOUBLE q 0.5 0 DROP p g + &g = g p - &g = p q * &g = g g + &p = p 0.5 - &p = "
         "g p * &p = p q + &q = g p q }",
         {Op::FusedStoreTypedLocalA, Op::FusedStoreTypedLocalB, Op::FusedStoreTypedLocalAB, Op::FusedStoreTypedLocalZ,
          Op::FusedStoreTypedLocalAZ, Op::FusedStoreTypedLocalBZ, Op::FusedStoreTypedLocalABZ}},
        // MOD and the bit operations on named numbers of any kind and on a
        // reference; an array operand takes the general records.
        {":CHAR c -7\n:FLOAT f 2.5\n:LONG a[2] {}\n:FCT main { ::INT n 3 c n MOD f n BSHIFT a 2 MOD DROP :INT &r r 2 BINAND }",
         {Op::FusedBinaryTyped, Op::IntegerOp}},
        {":FCT f { 7 }\n:FCT main { f 3 MOD f 2 BSHIFT }", {Op::FusedIntegerOpConst}},
        // Any binary operation onto the stack; MOD by 0 and an unbound
        // reference go to the plain records (and their reports).
        {":INT n 0\n:FCT main { n 2.5 * n 3 < n 1 AND 7 n MOD }", {Op::FusedBinaryTyped}},
        {":FCT main { :LONG &r r 2 + }", {Op::FusedBinaryTyped}, true},
        {":INT a[3] {}\n:LONG i 1\n:FCT main { 3 a SETREADY 5 a i PICK = }", {Op::FusedElementStoreNarrow}},
        {":FLOAT f 0\n:DOUBLE d 1\n:INT n 2\n:FCT main { f 0.5 + &f = n d * &d = f n < NOT IF 1 THEN n f d - > IF 2 THEN "
         "&f :FLOAT &r r 1 + &r = r n 1 - <= IF 3 THEN }",
         {Op::FusedStoreRealTyped, Op::FusedBranchNotTyped, Op::FusedBranchComputedTyped}},
        // APP of numbers to numeric arrays in place; a text, an array full
        // and locked, and a number in place of the array go to the keyword.
        {":CHAR t[2] {}\n:LONG a[1] {}\n:FCT main { 65 t APP 66.7 t APP 7 a APP 1.5 a APP a 8 SWAP APP \"xy\" t APP 1 a LOCK 9 a APP "
         "::DOUBLE d[1] {} 2 d APP t READY a READY d READY a 2 PICK VAL d 1 PICK VAL 3 4 APP }",
         {Op::FusedAppend, Op::Append}},
        // op &z = of the top two numbers into a named number, a local and a
        // bound reference; a text on the stack and an unbound reference go
        // to the plain records (and their reports).
        {":INT n 0\n:FCT main { ::FLOAT f 0 3 DUP + &n = 2.5 DUP n - - &f = f DUP n * * &n = &n :INT &r "
         "7 DUP * &r = n f r }",
         {Op::FusedArithmeticStore}},
        {":INT n 0\n:FCT main { \"x\" DUP + &n = n }", {Op::FusedStackStoreInt}, true},
        // Into a LONG, INT, CHAR or DOUBLE that is no reference, in line;
        // numbers of the other kind (a real into a LONG, an integer with a
        // real into a DOUBLE) as the general record has them.
        {":LONG g 1\n:INT n 300\n:CHAR c 7\n:DOUBLE d 0.5\n:FCT main { 0 :LONG x g DUP + &g = n DUP * &n = "
         "c DUP - &c = d DUP * &d = x DUP + &x = d DUP + &g = g DUP 0.5 * + &d = g n c d x }",
         {Op::FusedStackStoreLong, Op::FusedStackStoreInt, Op::FusedStackStoreChar, Op::FusedStackStoreDouble}},
        {":FCT main { :LONG &r 2 DUP * &r = r }", {Op::FusedArithmeticStore}, true},
        // &z = into a LONG or DOUBLE variable of a number of its kind, in
        // line; of the other kind, as the general record has it.
        {":LONG g 1\n:DOUBLE d 0.5\n:FCT one { 1 }\n:FCT main { one &g = d 3 * DUP DROP &d = one DUP DROP &d = "
         "d 2.5 + DUP DROP &g = \"x\" DUP DROP &g = g d }",
         {Op::FusedAssignLong, Op::FusedAssignDouble}},
        // Runs on LONGs alone keep the LONG records; with a DOUBLE, the
        // typed ones.
        {":LONG l 0\n:DOUBLE d 0.5\n:FCT main { 0 DROP l 1 + &l = l 3 < IF 1 THEN d 2 * &d = l d + &l = d l < IF 2 THEN }",
         {Op::FusedAddLongConst, Op::FusedBranchLongConst, Op::FusedStoreRealTyped, Op::FusedBranchTyped}},
        // Stores of three DOUBLEs with storage or constants, in line; with a
        // local among them, the typed kind.
        {":DOUBLE d 0.5\n:DOUBLE e 1\n:FCT main { ::DOUBLE l 2 0 DROP d 2 * &d = d e + &e = e d - &d = l d - &d = d e l }",
         {Op::FusedTimesDouble, Op::FusedAddDouble, Op::FusedSubDouble, Op::FusedStoreTypedLocalA}},
        // Stores on FLOATs alone and on FLOAT and DOUBLE locals, in line
        // (with a local as the second number too); FLOAT and DOUBLE reads
        // alone.
        {":FLOAT f 0.5\n:FLOAT g 1\n:FCT main { 0.5 :FLOAT lf 0.25 :DOUBLE ld ::DOUBLE sd 1 f g + &f = f 2 * &g = "
         "lf 1 - &lf = lf g + &lf = lf lf * &lf = ld 3 * &ld = ld sd - &ld = f lf ld g }",
         {Op::FusedAddFloat, Op::FusedTimesFloat, Op::FusedSubFloatAZ, Op::FusedAddFloatAZ, Op::FusedTimesFloatABZ,
          Op::FusedTimesDoubleAZ, Op::FusedSubDoubleABZ, Op::FetchFloat, Op::LocalFetchFloat, Op::LocalFetchDouble}},
        // Two operations in a row on DOUBLEs, in line: onto the stack and on
        // the top number.
        {":DOUBLE c 0.5\n:FCT main { 1.5 :DOUBLE x x c * 2 + x * c - }",
         {Op::FusedChainDouble, Op::FusedOperandChainDouble}},
        // Numbers taken into LONG and DOUBLE locals at once, a DOUBLE alone
        // too, as a call takes its arguments (after DROP, so that no number
        // pushed fuses with the first).
        {":FCT main { 1 2.5 3 0 DROP :LONG c :DOUBLE b :LONG a 4 1.5 0 DROP :DOUBLE x :LONG n 0.5 0 DROP :DOUBLE y "
         "a b c n x y }",
         {Op::FusedTakeThree, Op::FusedTakeTwo, Op::FusedTakeOne}},
        // Two integer operations with constants on a LONG, pushed and
        // stored.
        {":LONG c 7\n:FCT main { 5 :LONG l c -1 BSHIFT 255 BINAND &c = l 3 MOD 1 BINEOR c }",
         {Op::FusedIntegerChainStore, Op::FusedIntegerChain}},
        // Two to four integer steps in a row on a LONG, with variables and
        // locals among their numbers, pushed and stored.
        {":LONG c 7\n:LONG s 3\n:FCT main { 5 :LONG l c 10 * s + 48 - &c = l 1 + 16 MOD s BINEOR l c -1 BSHIFT 4129 "
         "BINEOR 65535 BINAND &l = }",
         {Op::FusedIntegerRunStore, Op::FusedIntegerRun}},
        // A LONG on top worked with a LONG and stored into one.
        {":LONG c 7\n:FCT main { 5 :LONG l c l + DUP 1 - &c = 2.5 * &l = l DUP c + &l = l c }",
         {Op::FusedOperandStoreLong, Op::FusedOperandStore}},
        // Two operations in a row on LONGs, in line; with a reference, as
        // FusedChain has it.
        {":LONG g 5\n:FCT main { 3 :LONG a 7 :LONG b a b + g - a 2 * 40000 + g b - a * 9223372036854775807 1 + b - "
         "g 0 + 9007199254740993 - &g :LONG &r a r + b - }",
         {Op::FusedChainLong, Op::FusedChain}},
        // Any two-number operation, then MOD or a bit operation with a
        // constant: on an integer in line; on a real, by 0 and with a real
        // constant as the plain records have them.
        {":LONG i 9\n:INT n -7\n:DOUBLE d 2.5\n:FCT main { i n BINEOR 3 BSHIFT d i MOD 2 BINAND i n * -1 MOD "
         "n 3 + 2.5 BINIOR i d < 1 BINEOR n i - 0 MOD i i * 9007199254740993 MOD }",
         {Op::FusedBinaryIntegerConst}},
        // One operation on two LONGs onto the stack, in line; on a
        // reference, the typed record.
        {":LONG g 5\n:FCT main { 3 :LONG a a g + g a - a 7 * g 9007199254740993 + 9223372036854775807 a * "
         "&g :LONG &r r a + }",
         {Op::FusedBinaryLong, Op::FusedBinaryTyped}},
        // Stores on CHAR and INT locals of the call's own (statics too),
        // in line.
        {":CHAR g 3\n:FCT main { 0 :CHAR c 0 :INT n ::CHAR s 5 ::INT m -300 c 100 + &c = c s - &c = c g * &c = "
         "n 200 + &n = n m - &n = m c * &m = c n + &c = c n s m }",
         {Op::FusedAddCharAZ, Op::FusedSubCharABZ, Op::FusedTimesCharAZ, Op::FusedAddIntAZ, Op::FusedSubIntABZ,
          Op::FusedTimesIntABZ, Op::FusedAddCharABZ}},
        // Stores on FLOAT references in line, their binding checked first.
        {":FLOAT g 1\n:FCT main { &g :FLOAT &r r 1 + &r = r r * &r = r }",
         {Op::TypedReferences, Op::FusedAddFloatAZ, Op::FusedTimesFloatABZ}},
        // Stores on CHARs and INTs with storage, in line (a and z of one
        // kind).
        {":CHAR c 100\n:INT n 2\n:FCT main { 0 DROP c 1 + &c = n c - &n = c n * &c = n 3 * &n = c n }",
         {Op::FusedAddChar, Op::FusedSubInt, Op::FusedTimesChar, Op::FusedTimesInt}},
        // Reference locals take the typed records too.
        {":LONG g 1\n:FCT main { &g :LONG &r r 1 + &r = r 3 > IF 1 THEN }", {Op::TypedReferences, Op::FusedStoreTypedLocalAZ}},
        // / MIN MAX and ^, and the runs on the stack's top number: an
        // element stored, worked on in place and compared, a number worked
        // on and stored, an element worked on with it; an element at a
        // worked-out index.
        {":LONG a[3] {}\n:LONG i 1\n:DOUBLE x 0.5\n:FCT main { 3 a SETREADY x 2 / a 2.0 PICK = a i PICK VAL 2 + a i PICK = "
         "x DUP 2 + &x = a i PICK VAL 1 + x < IF 1 THEN a 2 PICK VAL 3 MAX x DUP / 2 ^ x 1 + a 1.0 PICK VAL - a i 2 * PICK VAL }",
         {Op::FusedElementAssign, Op::FusedElementUpdateTyped, Op::FusedOperandStore, Op::FusedOperandBranch,
          Op::FusedOperandOp, Op::MixedOp, Op::FusedElementOp, Op::FusedComputedElement}},
        // A loop's step and its turn (ENDLOOP, an open loop's end, ELSE), an
        // element stored at a worked-out index, a number worked on with an
        // element, two operations in a row, and the branches on a number
        // worked out (op IF, a bit test).
        {":LONG a[4] {}\n:LONG i 1\n:LONG j 1\n:DOUBLE x 0.5\n:FCT main { 4 a SETREADY 3 NLOOP i a i 1 + PICK = "
         "i 1 + &i = ENDLOOP LOOP j 3 >= BREAKIF x a j PICK VAL < x a 2 PICK VAL > OR IF j 2 * 1 + a 1 PICK = THEN "
         "j 1 + &j = ENDLOOP i 2 BINAND IF 1 ELSE 2 THEN i IF i 1 - &i = ELSE i 1 + &i = THEN i 3 * 7 MOD &i = "
         "a 1 PICK VAL a 4 PICK VAL i j ::LONG la[2] {} 2 la SETREADY x la 2 PICK VAL - i DUP - IF 1 THEN }",
         {Op::FusedStepJump, Op::FusedComputedElementAssign, Op::FusedOperandElementOp, Op::FusedChainLong,
          Op::FusedOperationBranch, Op::FusedBinaryBranch}},
        // A LONG local's step by a constant, with a loop's turn (ENDLOOP,
        // an open loop's end) and alone, into itself and into another
        // local; a step past the largest LONG wraps as the plain records
        // wrap it.
        {":FCT main { ::LONG j 1 ::LONG k 0 3 NLOOP j 1 + &j = ENDLOOP j 2 - &k = k 5 + &k = LOOP k 9 >= BREAKIF "
         "k 1 + &k = ENDLOOP 9223372036854775807 &j = j 1 + &j = j 3 - &k = j k }",
         {Op::FusedStepJumpLocal, Op::FusedAddLocalConst}},
        // Numbers read and stored through PTR locals of the call's own in
        // one run; a PTR at a function, and an empty one, go to the plain
        // records.
        {":LONG la[2] { 1 2 }\n:DOUBLE d 0.5\n:FCT f { 3 }\n:FCT main { ::PTR p 0 ::PTR q 0 ::LONG run 1 "
         "la 2 PICK &p = &d &q = run p + &run = p q * &q = run &p = q &run = d p - &d = d &q = &f &q = q 1 + &run = "
         "0 &p PTRSET p 1 + &run = run d }",
         {Op::FusedStorePointer, Op::FusedMovePointer, Op::FusedStorePointerOwn, Op::FusedMovePointerOwn}},
        // Stores on LONGs with locals among them, of the call's own and
        // references, in line; one whose reference is not bound goes to the
        // plain records (and their report).
        {":LONG g 3\n:FCT main { ::LONG a 5 ::LONG b 7 0 DROP a g * &a = a b - &b = &g :LONG &r r b + &r = "
         "r 9007199254740993 - &r = a r b }",
         {Op::FusedTimesLongAZ, Op::FusedSubLongABZ, Op::FusedAddLongABZ, Op::FusedSubLongAZ}},
        {":LONG g 3\n:FCT main { ::LONG b 2 :LONG &r r b * &r = b }", {Op::FusedTimesLongABZ}, true},
        // A PTR local re-pointed (at an element too, as a global PTR is)
        // and read, a STRUCT's members through a reference bound to an
        // array's element and of a local of its own, and a member worked on
        // and stored back.
        {":STRUCT Rec { :LONG n 0 }\n:Rec recs[2] {}\n:LONG g 3\n:LONG la[2] { 1 2 }\n:PTR gp gp\n"
         ":FCT main { ::PTR p 0 ::Rec own {} "
         "2 recs SETREADY &g &p = p 1 + &p = recs 1 PICK :Rec &r 4 &r.n = r.n own.n + &own.n = r.n 2 * &r.n = "
         "own.n p la 2 PICK &p = p la 1 PICK &gp = gp }",
         {Op::LocalPointer, Op::MemberFetch, Op::FusedPointAtElement, Op::FusedMemberUpdate,
          Op::FusedPointAtFixedElement}},
        // A member's address and a reference bound, alone.
        {":STRUCT Rec { :LONG n 0 }\n:LONG g 3\n:FCT main { ::Rec own {} 0 DROP &own.n DROP &g DUP DROP :LONG &q q own.n }",
         {Op::MemberAddress, Op::Bind}},
        // An element of the array a reference local holds worked into a
        // number.
        {":DOUBLE da[2] { 0.5 1.5 }\n:DOUBLE g 1\n:FCT main { ::DOUBLE s 0 ::LONG j 1 ::FLOAT f 0 da :DOUBLE &arr[1] "
         "2 NLOOP s arr j PICK VAL + &s = f arr j PICK VAL - &f = g arr j PICK VAL * &g = j 1 + &j = ENDLOOP s f g }",
         {Op::FusedStoreElementRef, Op::FusedStoreElementRefDouble, Op::FusedStoreElementRefDoubleOwn}},
        {":LONG la[2] { 9007199254740993 2 }\n:LONG g 1\n:FCT main { ::LONG s 0 ::LONG j 1 la :LONG &arr[1] "
         "3 NLOOP s arr j PICK VAL * &s = s arr j PICK VAL + &s = g arr j PICK VAL - &g = j 1 + &j = ENDLOOP s g }",
         {Op::FusedStoreElementRefLong, Op::FusedStoreElementRefLongOwn}},
        // An element compared with a number, stored into another element
        // (at a worked-out index too), on arrays the code names and on
        // others; CHS and ABS of a number.
        {":LONG a[4] {}\n:DOUBLE d[4] {}\n:LONG i 1\n:LONG j 2\n:FCT main { ::FLOAT f[4] {} 4 a SETREADY "
         "4 d SETREADY 4 f SETREADY f i PICK VAL 0.5 > IF 1 THEN a i PICK VAL d j PICK = "
         "a j PICK VAL d j 1 + PICK = f i PICK VAL a i PICK = f i PICK VAL a j 1 - PICK = a i PICK VAL DROP "
         "LOOP d j PICK VAL i <= BREAKIF 2 BREAK ENDLOOP i CHS ABS -2.5 ABS 2.5 * i - a j PICK VAL 2.5 * i - }",
         {Op::FusedElementBranch, Op::FusedElementBranchFixed, Op::FusedElementCopyFixed, Op::FusedElementShiftFixed,
          Op::FusedElementCopy, Op::FusedElementShift, Op::FusedElementFixed, Op::Unary, Op::FusedOperandChain}},
        {":INT n[3] {}\n:FLOAT f[3] {}\n:LONG i 2\n:FCT main { 3 n SETREADY 3 f SETREADY n i PICK VAL DROP 2.5 DUP * f i PICK = "
         "f 1.5 PICK VAL DROP }",
         {Op::FusedElementNarrowFixed, Op::FusedElementAssignNarrowFixed}},
        // A number worked on with an element of a named array of any kind
        // (a local and a reference among the numbers), and AND or OR of two
        // flags under IF and BREAKIF.
        {":INT n[3] {}\n:FLOAT f[3] {}\n:DOUBLE d 0.5\n:LONG i 2\n:FCT main { ::LONG k 1 &d :DOUBLE &r 3 n SETREADY "
         "3 f SETREADY r f i PICK VAL < k n k PICK VAL > OR IF 1 THEN LOOP 7 n 2 PICK VAL MOD d f k PICK VAL - AND BREAKIF "
         "k 1 + &k = ENDLOOP }",
         {Op::FusedOperandElementTyped, Op::FusedLogicBranch}},
        // An element of a named array of any kind worked on with two numbers
        // in a row (a local and a reference among them).
        {":INT n[3] {}\n:FLOAT g 0.5\n:DOUBLE d 2\n:LONG i 2\n:FCT main { ::CHAR k 1 &d :DOUBLE &r 3 n SETREADY "
         "n i PICK VAL g * 1 + n k PICK VAL r - k * }",
         {Op::FusedElementChainTyped}},
        // An element of a named array of any kind worked on and stored into
        // an element (a reference among the numbers); on a local array, the
        // general record.
        {":INT n[3] {}\n:CHAR c[3] {}\n:LONG i 2\n:FCT main { ::LONG k 1 &i :LONG &r ::LONG la[2] {} 3 n SETREADY "
         "3 c SETREADY 2 la SETREADY n i PICK VAL r + c k PICK = la k PICK VAL 1 + la k PICK = }",
         {Op::FusedElementUpdateTyped, Op::FusedElementUpdate}},
        // Two operations in a row whose first is not + - or *.
        {":LONG i 3\n:FLOAT f 2.5\n:FCT main { ::INT k 2 i 8 MOD 1 + f k / i * k i < 2 - }", {Op::FusedBinaryChain}},
        // A STRUCT array's element bound to a reference straight from PICK,
        // and a member compared under IF and BREAKIF (on either side).
        {":STRUCT Rec { :LONG n 0 }\n:Rec recs[2] {}\n:LONG i 1\n:FCT main { 2 recs SETREADY recs i PICK :Rec &r "
         "r.n i < IF 1 THEN LOOP 3 r.n <= BREAKIF r.n 1 + &r.n = ENDLOOP }",
         {Op::FusedPickBind, Op::FusedMemberBranch}},
        // Element runs on a named array of each numeric kind.
        {":FLOAT a[3] {}\n:CHAR b[3] {}\n:LONG i 1\n:DOUBLE x 0\n:FCT main { 3 a SETREADY 3 b SETREADY i x - a i PICK = "
         "a i PICK VAL &x = i 2 * b i PICK = b i PICK VAL &i = }",
         {Op::FusedElementStoreTyped, Op::FusedElementMoveTyped}},
        // An element read into a number of its kind at a LONG index, a
        // CHAR's into a LONG, on a variable and on locals.
        {":DOUBLE d[2] {}\n:LONG l[2] {}\n:CHAR t[2] {}\n:LONG i 1\n:DOUBLE x 0\n:FCT main { 2 d SETREADY 2 l SETREADY "
         "2 t SETREADY ::LONG j 1 ::LONG c 0 d i PICK VAL &x = l j PICK VAL &c = t i PICK VAL &i = }",
         {Op::FusedElementMoveDouble, Op::FusedElementMoveLong, Op::FusedElementMoveChar}},
        // An element at a LONG's neighbour, on a variable and on a local.
        {":DOUBLE d[3] {}\n:LONG l[3] {}\n:LONG i 1\n:FCT main { 3 d SETREADY 3 l SETREADY ::LONG j 2 d i 1 + PICK VAL "
         "l j 1 - PICK VAL }",
         {Op::FusedComputedElementDouble, Op::FusedComputedElementLong}},
        // An element worked on with the number on top, and the number on
        // top stored into an element, at a LONG index.
        {":DOUBLE d[2] {}\n:LONG l[2] {}\n:LONG i 1\n:FCT main { 2 d SETREADY 2 l SETREADY ::LONG j 2 0.5 DUP d i PICK = "
         "3 DUP l j PICK = 1.5 DUP d j PICK VAL * 4 DUP l i PICK VAL - }",
         {Op::FusedElementAssignDouble, Op::FusedElementAssignLong, Op::FusedElementOpDouble, Op::FusedElementOpLong}},
        // A DOUBLE compared with an element of a DOUBLE array at a LONG
        // index.
        {":DOUBLE d[2] {}\n:DOUBLE x 0.5\n:LONG i 1\n:FCT main { 2 d SETREADY x d i PICK VAL < x d i PICK VAL - }",
         {Op::FusedOperandElementDouble}},
        // The plain records, each where no run takes it in: pushes and
        // reads, a pointer's, the stack words, operations on what calls
        // left, a loop, a handle's element, a call that ends on ELSE's jump.
        {":LONG g 2\n:DOUBLE d 1.5\n:INT n 3\n:LONG a[3] {}\n:PTR p g\n:FCT f { 1 }\n"
         ":FCT main { 3 a SETREADY 7 DUP 1.5 DUP g DUP d DUP n DUP p DUP SWAP DROP "
         "f f + f f < &g DROP 3 NLOOP f DROP ENDLOOP a f PICK DROP f IF 1 ELSE 2 THEN }",
         {Op::Handler, Op::PushLong, Op::PushDouble, Op::Fetch, Op::FetchLong, Op::FetchDouble, Op::Address,
          Op::PointerFetch, Op::If, Op::NLoop, Op::EndLoop, Op::Return, Op::JumpReturn, Op::Arithmetic, Op::Compare,
          Op::Pick, Op::Call, Op::Drop, Op::Dup, Op::Swap}},
        {":LONG g 2\n:LONG a[3] {}\n:FCT f { 1 }\n:FCT main { 3 a SETREADY ::LONG k 2 ::INT m 3 k DUP m DUP &k DROP "
         "&g f SWAP = a 1 PICK DUP DROP VAL a f PICK VAL f f * f + }",
         {Op::LocalFetch, Op::LocalFetchLong, Op::LocalAddress, Op::Assign, Op::Val, Op::FusedPickVal}},
        // Runs on LONGs with storage, a PTR's number and elements at fixed
        // indexes; on a LONG local and a constant.
        {":LONG g 2\n:LONG h 3\n:INT n 4\n:LONG a[3] {}\n:PTR p g\n:FCT f { 1 }\n:FCT main { 3 a SETREADY p 1 + &g = "
         "p &g = p 1 + p 1 < IF 5 THEN f &n = a f PICK VAL g g * &g = g h + &g = g h - &g = g a 2 PICK = "
         "g a 2 PICK VAL + &g = g 1 - &g = g h n }",
         {Op::FusedAssign, Op::FusedStoreLong, Op::FusedAddLong, Op::FusedSubLong, Op::FusedSubLongConst,
          Op::FusedElementStoreFixed, Op::FusedStoreElementFixed}},
        {":FCT f { 1 }\n:FCT main { 0 DROP ::LONG k 1 k 2 + k 3 * k 3 < IF 5 THEN f &k = k }",
         {Op::FusedLocalConst, Op::FusedLocalTimesConst, Op::FusedBranchLocalConst, Op::FusedAssignLocal}},
        {":STRUCT R { :LONG n 0 }\n:LONG a[3] {}\n:PTR pa a\n:FCT main { 3 a SETREADY pa 1 PICK VAL ::R r {} "
         "r.n 1 + &r.n = r.n 2 < IF 1 THEN r.n 2 + a 1 PICK VAL r.n * }",
         {Op::FusedBinary}},
        // Stores on DOUBLE, FLOAT, INT, CHAR and LONG locals (and
        // variables) of the kinds no case above takes.
        {":DOUBLE d 2\n:FCT main { 0.5 :DOUBLE x 1.5 :DOUBLE y 0 :DOUBLE z x y + &z = x y * &z = z x - &z = "
         "x d + &x = x d - &x = x y z }",
         {Op::FusedMove, Op::FusedAddDoubleABZ, Op::FusedSubDoubleABZ, Op::FusedTimesDoubleABZ, Op::FusedAddDoubleAZ,
          Op::FusedSubDoubleAZ}},
        {":FLOAT fg 2\n:FLOAT fh 3\n:FCT main { 0.5 :FLOAT x 1.5 :FLOAT y 0 :FLOAT z x y + &z = x y - &z = "
         "x fg * &x = fg fh - &fg = x y z fg }",
         {Op::FusedAddFloatABZ, Op::FusedSubFloatABZ, Op::FusedTimesFloatAZ, Op::FusedSubFloat}},
        {":INT ig 2\n:INT ih 3\n:FCT main { 1 :INT x 2 :INT y 0 :INT z x y + &z = x ig - &x = x ig * &x = "
         "ig ih + &ig = x y z ig }",
         {Op::FusedAddIntABZ, Op::FusedSubIntAZ, Op::FusedTimesIntAZ, Op::FusedAddInt}},
        {":CHAR cg 2\n:CHAR ch 3\n:LONG g 2\n:FCT main { 1 :CHAR x 2 :CHAR y 0 :CHAR z 5 :LONG l x y * &z = "
         "x cg - &x = cg ch - &cg = l g + &l = x y z cg l }",
         {Op::FusedTimesCharABZ, Op::FusedSubCharAZ, Op::FusedSubChar, Op::FusedAddLongAZ}},
    };
    for (const auto& c : cases) {
        BothPaths(c.text, true);
        const DecodedCode* decoded = DecodedCode::Of(*app->MainFct());
        std::set<Op> chosen;
        for (std::size_t i = 0; i < decoded->Count(); ++i) {
            const DecodedCode::Record& r = decoded->Records()[i];
            chosen.insert(r.op);
            if (r.op == Op::TypedReferences || r.op == Op::FusedStoreTypedTwin)
                chosen.insert(static_cast<Op>(r.outcomes));
        }
        // Each kind named is chosen, and its own work runs at least once:
        // a kind whose work always declined would leave its case to the
        // plain records unnoticed.
        const FalloffReport& counts = *app->Falloffs();
        for (const Op op : c.ops) {
            EXPECT_TRUE(chosen.count(op)) << c.text << ": record " << KindName(op);
            if (c.declines)
                continue;
            const auto kind = static_cast<uint8_t>(op);
            EXPECT_GT(counts.Dispatched(kind), counts.Declined(kind)) << c.text << ": record " << KindName(op);
        }
        // THEN and LOOP's jump over its exit slot have no record.
        EXPECT_FALSE(chosen.count(Op::Noop)) << c.text;
        // Every jump lands on a record: LOOP's exit slot is not taken for
        // an instruction, and the exits lead past the loop.
        for (std::size_t i = 0; i < decoded->Count(); ++i) {
            const DecodedCode::Record& r = decoded->Records()[i];
            if (r.plain == Op::Jump || r.plain == Op::If || r.plain == Op::Break || r.plain == Op::BreakIf) {
                EXPECT_NE(r.to, nullptr) << c.text << " at " << r.pos;
            }
        }
    }
}

// Where the work of a run of instructions fails, the report, the command it
// names, the stack it lists and what went before are the byte loop's: each
// program ends with its error, or reports it and goes on.
TEST_F(DecodedPath, FailuresInsideARunReportAsTheByteLoop)
{
    const char* const programs[] = {
        // A number worked with what the stack does not hold.
        ":LONG g 4\n:FCT main { g + &g = }",
        ":FCT main { ::LONG k 2 k 3 + * }",
        // Division and MOD by 0 inside a store, a branch and an element
        // store, reported and gone on from; then with MATHERR on (0).
        ":LONG g 8\n:LONG z 0\n:DOUBLE d 0\n:LONG a[2] {}\n:FCT main { 2 a SETREADY g z / &g = g z MOD 1 < IF 1 THEN "
        "g d / a 1 PICK = 9 g 0 / * 1 MATHERR g z / &g = g z MOD &g = 7 0.0 / g a 1 PICK VAL 0 MATHERR }",
        ":DOUBLE d -8\n:FCT main { d 0.5 ^ &d = 2 d ^ d }",
        // An element past the array, below it, of no array, of an array
        // made by MAKE and freed since.
        ":LONG a[3] {}\n:LONG i 4\n:FCT main { 3 a SETREADY 5 a i PICK = }",
        ":LONG a[3] {}\n:LONG i 0\n:LONG s 0\n:FCT main { 3 a SETREADY s a i PICK VAL + &s = }",
        ":LONG v 3\n:FCT main { 7 v 1 PICK = }",
        ":PTR m 0\n:FCT main { LONG 4 MAKE DROP &m PTRSET 4 m SETREADY m 2 PICK :LONG &e 5 &e = m FREE e 1 + &e = }",
        // An element kept by a reference after its array shrank.
        ":LONG a[4] {}\n:FCT main { 4 a SETREADY a 4 PICK :LONG &e 3 &e = 2 a RESIZE e 1 + }",
        // A reference bound to what is not of its type.
        ":DOUBLE d 1\n:FCT f { :LONG &r r 1 + &r = }\n:FCT main { &d f }",
        // A count that is no number, a branch on an empty stack and on a
        // text, a pointer chain past its limit.
        ":CHAR t[4] \"ab\"\n:FCT main { t NLOOP 1 ENDLOOP }",
        ":LONG g 1\n:FCT main { g 1 + &g = IF 2 THEN }",
        ":PTR p 0\n:PTR q 0\n:FCT main { &q &p = &p &q = p 1 + }",
        // Storing into a stack number, and into a text.
        ":LONG g 2\n:CHAR t[4] {}\n:FCT main { g 1 + g 2 * = g 3 + t = g }",
    };
    for (const char* text : programs)
        BothPaths(text);
}

TEST_F(DecodedPath, FibonacciGivesItsValue)
{
    const Outcome o = BothPaths(":FCT fib { :LONG n n 2 < IF n ELSE n 1 - fib n 2 - fib + THEN }\n:FCT main { 20 fib }");
    ASSERT_EQ(o.stack.size(), 1u);
    EXPECT_NE(o.stack[0].find("6765"), std::string::npos) << o.stack[0];
}

// A function whose code grows after it ran once runs its new code.
TEST_F(DecodedPath, AChangeToTheCodeDropsTheDecodedForm)
{
    DecodedCode::SetEnabled(true);   // also when VELL_BYTE_LOOP=1 chose the byte loop
    Fct fct("grown");
    CodeWriter(fct).Push(1L).Push(2L).Word(ecPLUS);
    app->Exec(&fct);
    EXPECT_NE(fct.GetDerived(), nullptr);
    CodeWriter(fct).Push(10L).Word(ecTIMES).Return();
    EXPECT_EQ(fct.GetDerived(), nullptr);
    stack().Flush();
    app->Exec(&fct);
    EXPECT_EQ(Numbers(), (std::vector<long>{30}));
}

// Damaged streams: a cut-off operand and a jump into the middle of an
// instruction run as the byte loop runs them.
TEST_F(DecodedPath, DamagedStreamsRunAsInTheByteLoop)
{
    const auto outcome = [this](bool decoded, const std::function<void(Fct&)>& write) {
        DecodedCode::SetEnabled(decoded);
        stack().Flush();
        reports.clear();
        Fct fct("damaged");
        write(fct);
        Outcome o;
        try {
            o.result = app->Exec(&fct);
        } catch (const AppStop& stop) {
            o.stop = stop.Message();
        }
        JStrings lines;
        stack().Show(lines);
        for (std::size_t depth = 0; depth < stack().Count(); ++depth) {
            const StackItem& item = stack().Peek(depth);
            if (item.type == qtStkLong || item.type == qtStkDouble)
                o.numbers.push_back(item.l);
        }
        for (uint32_t i = 0; i < lines.Count(); ++i)
            o.stack.push_back(lines.Strings(i));
        o.reports = Timeless(reports);
        return o;
    };
    const std::function<void(Fct&)> streams[] = {
        [](Fct& f) { CodeWriter(f).Push(5L).Raw(ecINLINEFETCH).Bytes(qtLong).Short(3); },
        [](Fct& f) { CodeWriter(f).Push(1L).Raw(ecIF).Short(2).Push(7L).Push(8L).Return(); },
        [](Fct& f) { CodeWriter(f).Push(2L).Raw(ecNLOOP).Short(0).Short(-6).Raw(ecENDLOOP).Short(0).Short(-40).Return(); },
        [](Fct& f) { CodeWriter(f).Raw(ecSKIP_CODE).Short(100).Push(3L); },
        [](Fct& f) { CodeWriter(f).Push(1L).Raw(static_cast<ExecCode>(9999)); },
        [](Fct& f) { CodeWriter(f).Push(4L).Raw(ecNLOOP).Short(40).Short(0).Return(); },
        // A call of what is no function: the handler reports it.
        [](Fct& f) {
            static int64_t notAFunction = 3;
            CodeWriter(f).Push(1L).Raw(ecJUMP_EXEC).Handle(QelPtr(qtLong, &notAFunction)).Push(2L).Return();
        },
    };
    for (const auto& write : streams)
        EXPECT_EQ(outcome(false, write), outcome(true, write));
}

}  // namespace
