/*
 * Builds small QEL functions as byte code in memory and checks both the bytes and the jumps
 * between them. Words and operands are appended with the Add calls, or with Emit, which lets Fct
 * compile a control word and its offset. Reset then moves the marker to the start, and the Pop
 * calls must read in the order of the writes. Control flow is judged by running it: Walk follows
 * the offsets and returns the printed literals, so a wrong offset shows up as a wrong list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "compiler/Fct.h"

class FctTestAccess {
public:
    static void Corrupt(Fct& f) { f.self_ = nullptr; }
};

namespace {

// Writes 16 bytes: code word (4), type (4) and value (8). Walk and the round trip pop them in this
// order, so a change here must be made there too.
void AddInlineLong(Fct& f, long value)
{
    f.AddCode(ecINLINEFETCH);
    QelType type = qtLong;
    f.AddToCode(&type, sizeof type);
    f.AddToCode(&value, sizeof value);
}

void AddInlineDouble(Fct& f, double value)
{
    f.AddCode(ecINLINEFETCH);
    QelType type = qtDouble;
    f.AddToCode(&type, sizeof type);
    f.AddToCode(&value, sizeof value);
}

// Walks a compiled function the way the interpreter moves through control
// words, with scripted conditions and loop counts, and records every PRINT's
// preceding literal. It stands in for the interpreter to prove the offsets.
std::vector<long> Walk(Fct& f, std::deque<long> inputs)
{
    std::vector<long> printed;
    long last = 0;
    long counters[21] = {};
    // Each IF, NLOOP and BREAKIF that is reached uses up one scripted value. The test must supply
    // enough of them, as front() on an empty deque is undefined.
    auto take = [&] {
        long v = inputs.front();
        inputs.pop_front();
        return v;
    };
    f.Reset();
    // The step limit ends a walk that a wrong backward offset would keep going in circles; it then
    // drops out to the failure after the loop.
    for (int steps = 0; f.IsNotDone() && steps < 10000; ++steps) {
        switch (ExecCode code = f.PopCode()) {
        case ecINLINEFETCH:
            // The type is popped only to get past it. The next 8 bytes are taken as a long, so a
            // walked function may hold long literals only.
            f.PopQelType();
            last = f.PopLong();
            break;
        case ecPRINT:
            printed.push_back(last);
            break;
        case ecIF: {
            // Offsets count from the byte after the operand, so the operand has to be popped
            // before the marker is moved.
            short offset = f.PopInt();
            if (!take())
                f.Skip(offset);
            break;
        }
        case ecELSE:
        case ecSKIP_CODE:
            f.Skip(f.PopInt());
            break;
        case ecTHEN:
            break;
        case ecNLOOP: {
            short depth = f.PopInt();
            short exitSlot = f.PopInt();
            counters[depth] = take();
            if (counters[depth] < 1)
                f.Skip(exitSlot);
            break;
        }
        case ecENDLOOP: {
            short depth = f.PopInt();
            short back = f.PopInt();
            // The count drops before it is tested, so a count of 2 runs the body twice: 2 to 1
            // jumps back, 1 to 0 goes on.
            if (--counters[depth] != 0)
                f.Skip(back);
            break;
        }
        case ecBREAKIF:
        case ecBREAK: {
            short offset = f.PopInt();
            if (code == ecBREAK || take()) {
                // Leaving a loop takes two jumps: the word's own offset leads to a slot, and the
                // offset stored in that slot leads out.
                f.Skip(offset);
                f.Skip(f.PopInt());
            }
            break;
        }
        case ecRETURN:
            return printed;
        default:
            ADD_FAILURE() << "unexpected code " << code;
            return printed;
        }
    }
    ADD_FAILURE() << "ran off the end";
    return printed;
}

void Emit(Fct& f, ExecCode word)
{
    std::string error;
    // Relies on the enum keeping ecIF to ecTHEN together; other words go to Compile_Loop. A failed
    // ASSERT returns from Emit only, and the calling test carries on.
    bool ok = (word >= ecIF && word <= ecTHEN) ? f.Compile_If(word, error) : f.Compile_Loop(word, error);
    ASSERT_TRUE(ok) << error;
}

void Print(Fct& f, long value)
{
    AddInlineLong(f, value);
    f.AddCode(ecPRINT);
}

}  // namespace

TEST(Fct, CodeStreamRoundTripsEveryOperandKind)
{
    Fct f("f");
    int cell = 0;
    QelPtr handle(qtInt, &cell);
    AddInlineLong(f, -1234567890123L);
    AddInlineDouble(f, 2.5e-300);
    f.AddCode(ecADR);
    f.AddQelPtr(handle);
    f.AddCode(ecRELSTRUCT);
    f.AddInt(7);
    f.AddInt(-3);
    f.AddQelPtr(QelPtr());
    f.AddCode(ecSKIP_CODE);
    f.AddInt(-32768);
    char c = 'x';
    float r = 1.5f;
    f.AddToCode(&c, 1);
    f.AddToCode(&r, sizeof r);
    EXPECT_EQ(f.GetSize(), 4 + 4 + 8 + 4 + 4 + 8 + 4 + 16 + 4 + 2 + 2 + 16 + 4 + 2 + 1 + 4);

    f.Reset();
    EXPECT_EQ(f.PeekCode(), ecINLINEFETCH);
    EXPECT_EQ(f.GetMarker(), 0);
    EXPECT_EQ(f.PopCode(), ecINLINEFETCH);
    EXPECT_EQ(f.PopQelType(), qtLong);
    EXPECT_EQ(f.PopLong(), -1234567890123L);
    EXPECT_EQ(f.PopCode(), ecINLINEFETCH);
    EXPECT_EQ(f.PopQelType(), qtDouble);
    EXPECT_EQ(f.PopDouble(), 2.5e-300);
    EXPECT_EQ(f.PopCode(), ecADR);
    EXPECT_EQ(f.PopQelPtr(), handle);
    EXPECT_EQ(f.PopCode(), ecRELSTRUCT);
    EXPECT_EQ(f.PopInt(), 7);
    EXPECT_EQ(f.PopInt(), -3);
    // The slot is scratch: the reader writes the resolved handle over it.
    f.Overwrite(&handle, sizeof handle);
    EXPECT_EQ(f.PopQelPtr(), handle);
    EXPECT_EQ(f.PopCode(), ecSKIP_CODE);
    EXPECT_EQ(f.PopInt(), -32768);
    EXPECT_EQ(f.PopChar(), 'x');
    EXPECT_EQ(f.PopFloat(), 1.5f);
    EXPECT_FALSE(f.IsNotDone());
}

TEST(Fct, ReadsPastTheEndGiveZerosAndStopTheFunction)
{
    Fct f("f");
    f.AddInt(0x1234);
    f.Reset();
    // Only 2 of the 4 bytes exist. The missing high bytes read as zero, which leaves 0x1234, and
    // the marker stops at the size, 2.
    EXPECT_EQ(f.PopCode(), static_cast<ExecCode>(0x1234));
    EXPECT_FALSE(f.IsNotDone());
    EXPECT_EQ(f.PopLong(), 0);
    EXPECT_EQ(f.GetMarker(), 2);
    // Only the bytes that fall inside the code are overwritten.
    long big = -1;
    f.SetMarker(1);
    f.Overwrite(&big, sizeof big);
    f.Reset();
    // From marker 1 a single byte fits, so 34 12 becomes 34 FF, low byte first.
    EXPECT_EQ(f.PopInt(), static_cast<short>(0xFF34));
}

TEST(Fct, SkipWrapsModulo65536)
{
    Fct f("f");
    std::vector<uint8_t> filler(40000, 0);
    ASSERT_EQ(f.AddToCode(filler.data(), 40000), 40000);
    f.Reset();
    // 39000 - 65536 = -26536 is what the short holds; added to marker 0 modulo 65536 it gives
    // 39000 again. Likewise 100 - 200 below wraps to 65436, which lies behind the 40000 bytes and
    // so counts as done.
    f.Skip(static_cast<short>(static_cast<uint16_t>(39000)));  // stored as a negative offset
    EXPECT_EQ(f.GetMarker(), 39000);
    f.SetMarker(100);
    f.Skip(-200);
    EXPECT_EQ(f.GetMarker(), 65436);
    EXPECT_FALSE(f.IsNotDone());
}

TEST(Fct, CodeStopsAt65535Bytes)
{
    Fct f("f");
    std::vector<uint8_t> filler(65533, 0);
    ASSERT_EQ(f.AddToCode(filler.data(), 65533), 65533);
    // 65533 + 4 would pass 65535, so the word is refused whole, with no partial write. The 2 bytes
    // of the int below still fit.
    EXPECT_EQ(f.AddCode(ecRETURN), 0);
    EXPECT_EQ(f.GetSize(), 65533);
    EXPECT_EQ(f.AddInt(1), 2);
    EXPECT_EQ(f.GetSize(), 65535);
    std::string error;
    EXPECT_FALSE(f.Compile_If(ecIF, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(f.IfsClosed());
    EXPECT_EQ(f.GetSize(), 65535);
}

TEST(Fct, NameOfACorruptFunction)
{
    Fct ok("ok");
    EXPECT_TRUE(ok.IsValid());
    EXPECT_EQ(ok.Name(), "ok");

    Fct shortName("sample");
    FctTestAccess::Corrupt(shortName);
    EXPECT_FALSE(shortName.IsValid());
    EXPECT_EQ(shortName.Name(), "?? sample ??");

    Fct longName(std::string(30, 'n'));
    FctTestAccess::Corrupt(longName);
    EXPECT_EQ(longName.Name(), "(corrupt!)");
}

TEST(Fct, CopyTakesCodeButNoCallState)
{
    Fct f("orig");
    Print(f, 5);
    f.AddCode(ecRETURN);
    // Moves the source's marker off 0, so the copy's 0 can't simply have been taken over.
    f.SetMarker(4);
    Fct copy(f);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.Name(), "orig");
    EXPECT_EQ(copy.GetSize(), f.GetSize());
    EXPECT_EQ(copy.GetMarker(), 0);
    EXPECT_EQ(copy.ActiveCalls(), 0u);
    EXPECT_EQ(Walk(copy, {}), std::vector<long>{5});
}

TEST(Fct, IfElseThenOffsets)
{
    // 1 IF 2 ELSE 3 THEN 4
    Fct f("f");
    Print(f, 1);
    Emit(f, ecIF);
    Print(f, 2);
    Emit(f, ecELSE);
    Print(f, 3);
    Emit(f, ecTHEN);
    Print(f, 4);
    f.AddCode(ecRETURN);
    EXPECT_TRUE(f.IfsClosed());
    // With 1, the IF runs on into 2 and the ELSE jumps over 3. With 0, the IF must land behind the
    // ELSE and its offset; landing on the ELSE itself would skip 3 and give 1 4.
    EXPECT_EQ(Walk(f, {1}), (std::vector<long>{1, 2, 4}));
    EXPECT_EQ(Walk(f, {0}), (std::vector<long>{1, 3, 4}));

    // IF without ELSE jumps to THEN.
    Fct g("g");
    Emit(g, ecIF);
    Print(g, 2);
    Emit(g, ecTHEN);
    g.AddCode(ecRETURN);
    EXPECT_EQ(Walk(g, {0}), std::vector<long>{});
    EXPECT_EQ(Walk(g, {1}), std::vector<long>{2});
}

TEST(Fct, LoopsAndBreaks)
{
    // NLOOP 7 LOOP 8 BREAKIF ENDLOOP ENDLOOP 9
    Fct f("f");
    Emit(f, ecNLOOP);
    Print(f, 7);
    Emit(f, ecLOOP);
    Print(f, 8);
    // Takes one input per pass. In {2, 0, 1, 1} below, 2 is the outer count, 0 stays in the inner
    // loop and each 1 leaves it.
    Emit(f, ecBREAKIF);
    Emit(f, ecENDLOOP);
    Emit(f, ecENDLOOP);
    Print(f, 9);
    f.AddCode(ecRETURN);
    EXPECT_TRUE(f.LoopsClosed());
    // Two outer turns; the inner loop runs twice, then once.
    EXPECT_EQ(Walk(f, {2, 0, 1, 1}), (std::vector<long>{7, 8, 8, 7, 8, 9}));
    // A count below 1 skips the loop through its exit slot.
    EXPECT_EQ(Walk(f, {0}), std::vector<long>{9});

    // The inner NLOOP has depth 1.
    Fct g("g");
    Emit(g, ecNLOOP);
    Emit(g, ecNLOOP);
    Print(g, 1);
    Emit(g, ecBREAK);
    Emit(g, ecENDLOOP);
    Emit(g, ecENDLOOP);
    g.AddCode(ecRETURN);
    g.Reset();
    g.PopCode();
    EXPECT_EQ(g.PopInt(), 0);
    g.PopInt();
    g.PopCode();
    EXPECT_EQ(g.PopInt(), 1);
    // 3 is the outer count. Each inner count of 5 is cut short by the BREAK after one print, so 1
    // appears three times.
    EXPECT_EQ(Walk(g, {3, 5, 5, 5}), (std::vector<long>{1, 1, 1}));
}

TEST(Fct, ControlWordsOutOfPlace)
{
    const struct { ExecCode word; const char* error; } cases[] = {
        {ecELSE, "ELSE with no IF"},
        {ecTHEN, "THEN without an IF"},
        {ecENDLOOP, "ENDLOOP with no LOOP"},
        {ecBREAK, "BREAK outside of a LOOP"},
        {ecBREAKIF, "BREAK outside of a LOOP"},
    };
    for (const auto& c : cases) {
        Fct f("f");
        std::string error;
        bool ok = c.word <= ecTHEN ? f.Compile_If(c.word, error) : f.Compile_Loop(c.word, error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(f.IsEmpty());
    }
    Fct open("open");
    Emit(open, ecIF);
    Emit(open, ecLOOP);
    EXPECT_FALSE(open.IfsClosed());
    EXPECT_FALSE(open.LoopsClosed());
    // Besides the code, Clear must drop the record of the open IF and LOOP, or the function could
    // not be compiled afresh.
    open.Clear();
    EXPECT_TRUE(open.IfsClosed());
    EXPECT_TRUE(open.LoopsClosed());
    EXPECT_TRUE(open.IsEmpty());
}
