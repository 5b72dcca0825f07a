// The interpreter's decoded code path against its byte loop on random code
// streams: each input is written into a function's code, run once by the
// byte loop and once decoded, each time in a fresh program with fresh
// variables; the two runs must leave the same stack, the same reports, the
// same result and the same ending, and both must close every call they
// opened. Any difference aborts. On half of the inputs the decoded run
// counts for the fall-off report, so that the copy of the decoded loop that
// counts is held to the byte loop too.
//
// Input: a sequence of instructions. Each starts with one byte that picks
// the instruction (kWords below, modulo its length; 255 takes the next two
// bytes as an instruction number outside the table); its operands follow:
// a type byte and the raw number for INLINEFETCH, one byte picking a value
// of the pool for a handle (a LONG, a DOUBLE, arrays, pointers, a small
// function, the fuzzed function itself, the empty handle, a text; CHAR, INT
// and FLOAT variables, INT and FLOAT arrays), two bytes picking the
// instruction a jump lands on, raw bytes for loop slots and local indexes
// (the function has LONG, DOUBLE, PTR, INT, CHAR and FLOAT locals, a
// FLOAT reference bound to the pool's FLOAT before the code, a STRUCT and a
// STRUCT reference bound to it, DOUBLE and LONG array references bound to
// the pool's; RELSTRUCT and RELSTRUCTADDR take raw member indexes too). LOOP is
// written as it compiles, a jump over an exit slot that leads to a picked
// instruction; BREAK and BREAKIF take one byte picking a LOOP written before
// them (none written: the word is left out). 254 takes the next byte
// to pick a run of words the decoder fuses (kPhrases; a RELSTRUCTADDR
// there after a RELSTRUCT names its member; a local index there is one
// byte, which picks a local or the index past the last). The streams are
// well typed (see WriteCode); damaged streams are left to the unit tests.
// Every run ends after 500 instructions at most, those that do nothing
// (NOOP, THEN) apart (the fuzz build's instruction budget), and values are
// held to a 1 MiB memory budget.
//
// With VELL_DECODED_KINDS=FILE the decoded run of every input counts, and
// appends to FILE a line of the record kinds whose own work ran (not
// declined) and a line of how the run ended: tools/decoded_kinds.sh runs
// the seeds so and gives, per kind, the share of seeds that run it.
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "compiler/Fct.h"
#include "values/AppStop.h"
#include "program/BetweenInstructions.h"
#include "program/DecodedCode.h"
#include "program/FalloffReport.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "values/JStrings.h"
#include "values/MakeInfo.h"
#include "values/MemoryBudget.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/UserStructDef.h"

namespace {

// Enough for loops to turn many times and for the stack to grow deep; each
// run's reports list that stack, so the work per input grows with the
// square of the budget.
constexpr long kBudget = 500;
// Reports past this many lines are counted, not kept: a loop that reports
// a math error at every turn lists a growing stack each time.
constexpr std::size_t kMaxReportLines = 2000;
constexpr std::size_t kMaxInput = 4096;
// The fuzzed function's locals (Run declares them).
constexpr short kLocals = 11;

const ExecCode kWords[] = {
    ecINLINEFETCH, ecINLINEFETCH, ecSTK_FETCH, ecADR, ecRELFETCH, ecRELADDR, ecPTRFLAG, ecRELPTR,
    ecJUMP_EXEC, ecSKIP_CODE, ecIF, ecELSE, ecTHEN, ecNLOOP, ecENDLOOP, ecRETURN, ecHALT, ecNOOP,
    ecPLUS, ecMINUS, ecTIMES, ecDIVIDE, ecEQUAL, ecNOT_EQUAL, ecLESS, ecGREATER, ecGREATER_EQUAL,
    ecLESS_EQUAL, ecASSIGN, ecPICK, ecVAL, ecDUP, ecDROP, ecSWAP, ecMOD, ecCHS, ecREADY,
    // The open loop (written as LOOP compiles: a jump over its exit slot),
    // its exits, NOT and the integer operations.
    ecLOOP, ecBREAK, ecBREAKIF, ecNOT, ecAND, ecOR, ecBSHIFT, ecBINAND, ecBINIOR, ecBINEOR,
    // A reference local bound again to what the stack holds.
    ecRELREF,
    // The members of a STRUCT local, read and addressed; MIN MAX ^.
    ecRELSTRUCT, ecRELSTRUCTADDR, ecMIN, ecMAX, ecPOWER,
    // APP, of whatever the stack holds to whatever it holds.
    ecAPP,
    // ABS (CHS is above).
    ecABS,
};

// Runs of instructions the decoder fuses into one record, which random
// words rarely make: each is written whole, its operands from the input as
// any word's are (so that they meet the numbers, arrays and handles each
// record declines, too).
using Phrase = std::vector<ExecCode>;
const Phrase kPhrases[] = {
    // A step and a loop's turn; a step and ELSE.
    {ecSTK_FETCH, ecINLINEFETCH, ecPLUS, ecADR, ecASSIGN, ecENDLOOP},
    {ecSTK_FETCH, ecINLINEFETCH, ecMINUS, ecADR, ecASSIGN, ecELSE},
    // A local's step by a constant, with a loop's turn and alone.
    {ecRELFETCH, ecINLINEFETCH, ecPLUS, ecRELADDR, ecASSIGN, ecENDLOOP},
    {ecRELFETCH, ecINLINEFETCH, ecMINUS, ecRELADDR, ecASSIGN},
    // Stores on locals and references with a variable's number.
    {ecRELFETCH, ecSTK_FETCH, ecTIMES, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecRELFETCH, ecMINUS, ecRELADDR, ecASSIGN},
    // Numbers read and stored through PTR locals in one run.
    {ecRELFETCH, ecRELPTR, ecPLUS, ecRELADDR, ecASSIGN},
    {ecRELPTR, ecINLINEFETCH, ecTIMES, ecRELADDR, ecASSIGN},
    {ecRELPTR, ecRELADDR, ecASSIGN},
    {ecSTK_FETCH, ecRELADDR, ecASSIGN},
    // An element stored at a worked-out index, and read at one.
    {ecSTK_FETCH, ecRELFETCH, ecINLINEFETCH, ecPLUS, ecPICK, ecASSIGN},
    {ecADR, ecSTK_FETCH, ecINLINEFETCH, ecMINUS, ecPICK, ecVAL},
    // A number worked on with an element, compared with one, and two
    // operations in a row.
    {ecSTK_FETCH, ecSTK_FETCH, ecRELFETCH, ecPICK, ecVAL, ecLESS},
    {ecRELFETCH, ecADR, ecINLINEFETCH, ecPICK, ecVAL, ecMOD},
    {ecSTK_FETCH, ecINLINEFETCH, ecTIMES, ecRELFETCH, ecPLUS},
    // A number worked on with an element of a named array (any kind, any
    // operation), and AND or OR of two flags under IF and BREAKIF.
    {ecINLINEFETCH, ecADR, ecSTK_FETCH, ecPICK, ecVAL, ecDIVIDE},
    {ecRELFETCH, ecSTK_FETCH, ecRELFETCH, ecPICK, ecVAL, ecGREATER_EQUAL},
    {ecGREATER, ecAND, ecIF},
    {ecEQUAL, ecOR, ecBREAKIF},
    // An element bound to a reference local straight from PICK, and a
    // member compared under IF and BREAKIF.
    {ecADR, ecSTK_FETCH, ecPICK, ecRELREF},
    {ecSTK_FETCH, ecRELFETCH, ecPICK, ecRELREF},
    {ecSTK_FETCH, ecRELSTRUCT, ecLESS, ecIF},
    {ecRELSTRUCT, ecINLINEFETCH, ecGREATER_EQUAL, ecBREAKIF},
    // Two operations in a row whose first is not + - or *.
    {ecSTK_FETCH, ecINLINEFETCH, ecMOD, ecRELFETCH, ecPLUS},
    {ecRELFETCH, ecSTK_FETCH, ecDIVIDE, ecINLINEFETCH, ecTIMES},
    // An element of a named array worked on and stored into an element.
    {ecSTK_FETCH, ecRELFETCH, ecPICK, ecVAL, ecSTK_FETCH, ecTIMES, ecSTK_FETCH, ecRELFETCH, ecPICK, ecASSIGN},
    // An element of a named array worked on with two numbers in a row.
    {ecSTK_FETCH, ecSTK_FETCH, ecPICK, ecVAL, ecSTK_FETCH, ecTIMES, ecINLINEFETCH, ecPLUS},
    {ecADR, ecRELFETCH, ecPICK, ecVAL, ecRELFETCH, ecMINUS, ecSTK_FETCH, ecTIMES},
    // Branches on a number worked out.
    {ecLESS, ecOR, ecIF},
    {ecAND, ecBREAKIF},
    {ecSTK_FETCH, ecINLINEFETCH, ecBINAND, ecIF},
    {ecRELFETCH, ecINLINEFETCH, ecDIVIDE, ecBREAKIF},
    {ecINLINEFETCH, ecRELFETCH, ecMOD, ecIF},
    // An element compared with a number, and stored into another element
    // (at a worked-out index too).
    {ecADR, ecSTK_FETCH, ecPICK, ecVAL, ecSTK_FETCH, ecLESS_EQUAL, ecBREAKIF},
    {ecADR, ecRELFETCH, ecPICK, ecVAL, ecINLINEFETCH, ecGREATER, ecIF},
    {ecADR, ecSTK_FETCH, ecPICK, ecVAL, ecADR, ecSTK_FETCH, ecPICK, ecASSIGN},
    {ecSTK_FETCH, ecSTK_FETCH, ecPICK, ecVAL, ecADR, ecRELFETCH, ecINLINEFETCH, ecPLUS, ecPICK, ecASSIGN},
    // Two operations on the top number; a variable compared with a
    // constant under IF.
    {ecSTK_FETCH, ecTIMES, ecINLINEFETCH, ecPLUS},
    {ecSTK_FETCH, ecINLINEFETCH, ecEQUAL, ecIF},
    // An element read, and worked on and stored back, at a fixed index.
    {ecADR, ecSTK_FETCH, ecPICK, ecVAL, ecDROP},
    {ecPLUS, ecADR, ecSTK_FETCH, ecPICK, ecASSIGN},
    {ecADR, ecINLINEFETCH, ecPICK, ecVAL, ecINLINEFETCH, ecPLUS, ecADR, ecSTK_FETCH, ecPICK, ecASSIGN},
    // What does nothing, between a run's records.
    {ecSTK_FETCH, ecTHEN, ecINLINEFETCH, ecPLUS},
    // A member worked on and stored back: the address names the member
    // the read names (WriteCode).
    {ecRELSTRUCT, ecINLINEFETCH, ecPLUS, ecRELSTRUCTADDR, ecASSIGN},
    {ecRELSTRUCT, ecRELFETCH, ecTIMES, ecRELSTRUCTADDR, ecASSIGN},
    // An element of what a PTR or reference local holds worked into a
    // number.
    {ecRELFETCH, ecRELPTR, ecRELFETCH, ecPICK, ecVAL, ecPLUS, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecRELPTR, ecRELFETCH, ecPICK, ecVAL, ecTIMES, ecRELADDR, ecASSIGN},
    // A PTR local pointed at an element (the pointer step).
    {ecADR, ecRELFETCH, ecPICK, ecRELADDR, ecASSIGN},
    {ecSTK_FETCH, ecINLINEFETCH, ecPICK, ecRELADDR, ecASSIGN},
    // Stores on locals (the FLOAT and DOUBLE ones in line), and the reads
    // of a local and a variable alone.
    {ecRELFETCH, ecRELFETCH, ecMINUS, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecINLINEFETCH, ecTIMES, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecSTK_FETCH, ecDUP},
    // Two operations in a row on locals (the DOUBLE ones in line).
    {ecRELFETCH, ecRELFETCH, ecTIMES, ecSTK_FETCH, ecPLUS},
    {ecRELFETCH, ecTIMES, ecRELFETCH, ecMINUS},
    // Two integer operations with constants, pushed and stored.
    {ecRELFETCH, ecINLINEFETCH, ecMOD, ecINLINEFETCH, ecBINEOR},
    {ecSTK_FETCH, ecINLINEFETCH, ecBSHIFT, ecINLINEFETCH, ecBINAND, ecADR, ecASSIGN},
    // An element read into a number, at a variable's and a local's index.
    {ecSTK_FETCH, ecSTK_FETCH, ecPICK, ecVAL, ecADR, ecASSIGN},
    {ecADR, ecRELFETCH, ecPICK, ecVAL, ecRELADDR, ecASSIGN},
    // An element at a local's neighbour.
    {ecSTK_FETCH, ecRELFETCH, ecINLINEFETCH, ecPLUS, ecPICK, ecVAL},
    // The number on top worked with an element and stored into one, at a
    // local's index.
    {ecADR, ecRELFETCH, ecPICK, ecVAL, ecMINUS},
    {ecSTK_FETCH, ecRELFETCH, ecPICK, ecASSIGN},
    // A number compared with an element at a local's index.
    {ecRELFETCH, ecSTK_FETCH, ecRELFETCH, ecPICK, ecVAL, ecLESS_EQUAL},
    // Integer steps in a row with named numbers, pushed and stored.
    {ecSTK_FETCH, ecINLINEFETCH, ecTIMES, ecRELFETCH, ecPLUS, ecINLINEFETCH, ecMOD},
    {ecRELFETCH, ecSTK_FETCH, ecBSHIFT, ecINLINEFETCH, ecMINUS, ecSTK_FETCH, ecBINIOR, ecINLINEFETCH, ecBINEOR,
     ecADR, ecASSIGN},
    // A number on top worked on and stored.
    {ecDUP, ecRELFETCH, ecMINUS, ecRELADDR, ecASSIGN},
    // The top two numbers worked on and stored, into a variable and a
    // local.
    {ecDUP, ecPLUS, ecADR, ecASSIGN},
    {ecSWAP, ecTIMES, ecRELADDR, ecASSIGN},
    // A number on top stored into a variable.
    {ecDUP, ecADR, ecASSIGN},
    // Two numbers worked on, then MOD or a bit operation with a constant.
    {ecSTK_FETCH, ecRELFETCH, ecBINEOR, ecINLINEFETCH, ecBSHIFT},
    {ecRELFETCH, ecSTK_FETCH, ecPLUS, ecINLINEFETCH, ecMOD},
    // Typed stores with each operation, on variables, on a local with a
    // variable's number and on three locals.
    {ecSTK_FETCH, ecSTK_FETCH, ecPLUS, ecADR, ecASSIGN},
    {ecSTK_FETCH, ecSTK_FETCH, ecMINUS, ecADR, ecASSIGN},
    {ecSTK_FETCH, ecSTK_FETCH, ecTIMES, ecADR, ecASSIGN},
    {ecRELFETCH, ecSTK_FETCH, ecPLUS, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecSTK_FETCH, ecMINUS, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecRELFETCH, ecPLUS, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecRELFETCH, ecTIMES, ecRELADDR, ecASSIGN},
    {ecRELFETCH, ecRELFETCH, ecPLUS, ecADR, ecASSIGN},
    {ecSTK_FETCH, ecRELFETCH, ecMINUS, ecRELADDR, ecASSIGN},
    // Branches on a local and a constant, on a comparison turned by NOT,
    // and a loop left by BREAKIF on a comparison.
    {ecRELFETCH, ecINLINEFETCH, ecLESS, ecIF},
    {ecSTK_FETCH, ecSTK_FETCH, ecGREATER, ecNOT, ecIF},
    {ecLOOP, ecSTK_FETCH, ecINLINEFETCH, ecLESS, ecBREAKIF},
    {ecLOOP, ecSTK_FETCH, ecSTK_FETCH, ecEQUAL, ecBREAKIF},
    // An element shifted into its neighbour, at indexes variables hold.
    {ecADR, ecSTK_FETCH, ecPICK, ecVAL, ecADR, ecSTK_FETCH, ecINLINEFETCH, ecPLUS, ecPICK, ecASSIGN},
    // Numbers taken into two and three locals, as a call takes its
    // arguments.
    {ecRELADDR, ecASSIGN, ecRELADDR, ecASSIGN},
    {ecRELADDR, ecASSIGN, ecRELADDR, ecASSIGN, ecRELADDR, ecASSIGN},
    // An element of what a reference local holds, at a variable's index,
    // worked into a local.
    {ecRELFETCH, ecRELPTR, ecSTK_FETCH, ecPICK, ecVAL, ecTIMES, ecRELADDR, ecASSIGN},
};

// The values handles in the code designate. Both runs of an input use the
// same pool, so that the handles' bytes in the code are the same; Reset puts
// its values back before each run.
struct Pool {
    Pool()
    {
        record.elements = {StructElement(qtLong, MakeInfo(), "n", "3"), StructElement(qtDouble, MakeInfo(), "x", "1.5"),
                           StructElement(qtPtr, MakeInfo(), "p", ""), StructElement(qtLongArray, MakeInfo(2), "a", "")};
        doubles = QelPtr(qtDoubleArray, nullptr).Make(MakeInfo(8, nullptr));
        longs = QelPtr(qtLongArray, nullptr).Make(MakeInfo(7, nullptr));
        ints = QelPtr(qtIntArray, nullptr).Make(MakeInfo(7, nullptr));
        floats = QelPtr(qtFloatArray, nullptr).Make(MakeInfo(8, nullptr));
        text = QelPtr(qtCharArray, nullptr).Make(MakeInfo(2, nullptr));
        CodeWriterLike(callee);
    }
    void Reset()
    {
        l = 7;
        d = 2.5;
        // The arrays as made, every element included: a run may have
        // stored past the ready part, resized or locked them. Each holds at
        // least 7 ready elements, so that the LONG variable (7), and any
        // number from 1 to 7 the code holds, is an element's index in each
        // of them: the element records run their work rather than report
        // an index out of range.
        Remake(IsArray(doubles), 8);
        IsArray(doubles)->SetReady(8);
        IsArray(doubles)->SetAll(1.5);
        // The other arrays are smaller than what = of another array or of
        // the text (whose numbers an array takes one by one) gives them, so
        // that they grow under the elements picked before.
        Remake(IsArray(longs), 7);
        IsArray(longs)->SetReady(7);
        IsArray(longs)->SetAll(3L);
        uint32_t size = 7;
        for (QelPtr* narrow : {&ints, &floats}) {
            QelArray* array = IsArray(*narrow);
            Remake(array, size++);
            array->SetReady(7);
            array->SetAll(-2.5);
        }
        Remake(IsArray(text), 0);
        IsArray(text)->SetValue(std::string("1 2.5 -3 4 5 6 7 8 9"));
        n = 32766;
        c = 126;
        f = 0.1f;
        toLong = QelPtr(qtLong, &l);
        toArray = doubles;
        toFct = QelPtr(qtFct, &callee);
    }
    ~Pool()
    {
        doubles.Suicide();
        longs.Suicide();
        ints.Suicide();
        floats.Suicide();
        text.Suicide();
    }
    // The array's size as made, every element zero (a run may have grown it).
    static void Remake(QelArray* array, uint32_t size)
    {
        array->Unlock();
        array->Resize(0);
        array->Resize(size);
    }
    static void CodeWriterLike(Fct& fct)
    {
        // 3 + (a callee that adds and returns)
        const ExecCode fetch = ecINLINEFETCH;
        const QelType type = qtLong;
        const long three = 3;
        fct.AddToCode(&fetch, sizeof fetch);
        fct.AddToCode(&type, sizeof type);
        fct.AddToCode(&three, sizeof three);
        fct.AddCode(ecPLUS);
        fct.AddCode(ecRETURN);
    }
    QelPtr Pick(uint8_t k)
    {
        switch (k % 16) {
        case 10: return QelPtr(qtInt, &n);
        case 11: return QelPtr(qtChar, &c);
        case 12: return QelPtr(qtFloat, &f);
        case 13: return ints;
        case 14: return floats;
        case 15: return text;
        case 0: return QelPtr(qtLong, &l);
        case 1: return QelPtr(qtDouble, &d);
        case 2: return doubles;
        case 3: return longs;
        case 4: return QelPtr(qtPtr, &toLong);
        case 5: return QelPtr(qtPtr, &toArray);
        case 6: return QelPtr(qtFct, &callee);
        case 7: return QelPtr(qtPtr, &toFct);
        case 8: return QelPtr(qtFct, self);
        default: return QelPtr();
        }
    }

    int64_t l = 7;
    double d = 2.5;
    int16_t n = 32766;
    int8_t c = 126;
    float f = 0.1f;
    QelPtr doubles;
    QelPtr longs;
    QelPtr ints;
    QelPtr floats;
    QelPtr text;
    UserStructDef record{"rec"};
    Fct callee{"callee"};
    Fct* self = nullptr;   // the function the input is written into (recursion)
    QelPtr toLong{qtLong, &l};
    QelPtr toArray{qtDoubleArray, nullptr};
    QelPtr toFct{qtFct, &callee};
};

// Writes the input as code into the function: well-typed instructions,
// as a compiler could emit them. Operands that would make a handle of
// what is no value (an array constant laid out in the code, a jump into an
// instruction's operands) are not made: jumps land on the start of an
// instruction or on the end of the code, and INLINEFETCH holds numbers.
// Everything else stays raw: loop slots, local indexes (out of range or
// not), instruction numbers outside the table; an input cut off inside an
// operand has the rest of the operand read as zeros.
void WriteCode(Fct& fct, Pool& pool, const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> code;
    std::vector<std::size_t> starts;
    struct JumpOperand {
        std::size_t at;   // where the offset lies
        uint16_t pick;    // which start it lands on
    };
    std::vector<JumpOperand> jumps;
    // The exit slots of the LOOPs written so far; BREAK and BREAKIF jump to
    // one of them (to the last one open, in compiled code). A slot leads to
    // a start, as a jump does.
    std::vector<std::size_t> exitSlots;
    std::size_t i = 0;
    const auto put = [&](const void* bytes, std::size_t n) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        code.insert(code.end(), p, p + n);
    };
    const auto raw = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            code.push_back(i < size ? data[i++] : 0);
    };
    const auto jump = [&] {
        uint16_t pick = 0;
        for (int k = 0; k < 2; ++k)
            pick = static_cast<uint16_t>(pick << 8 | (i < size ? data[i++] : 0));
        jumps.push_back({code.size(), pick});
        code.insert(code.end(), sizeof(short), 0);
    };
    // The local and member indexes of the last RELSTRUCT, which a
    // RELSTRUCTADDR in the same phrase takes for its own (sameMember).
    std::vector<uint8_t> lastMember(4, 0);
    bool sameMember = false;
    bool inPhrase = false;
    // Far below the largest function, whatever the input.
    constexpr std::size_t kMaxCode = 32000;
    // One instruction, its operands from the input.
    const auto write = [&](ExecCode word) {
        starts.push_back(code.size());
        if (word == ecLOOP) {
            // SKIP_CODE over the exit slot, into the body.
            const ExecCode skip = ecSKIP_CODE;
            const short over = sizeof(short);
            put(&skip, sizeof skip);
            put(&over, sizeof over);
            exitSlots.push_back(code.size());
            jump();
            return;
        }
        if ((word == ecBREAK || word == ecBREAKIF) && exitSlots.empty())
            return;   // no loop to leave: the compiler refuses it
        put(&word, sizeof word);
        switch (word) {
        case ecBREAK:
        case ecBREAKIF: {
            const std::size_t slot = exitSlots[(i < size ? data[i++] : 0) % exitSlots.size()];
            const auto offset = static_cast<short>(static_cast<long>(slot) - static_cast<long>(code.size() + sizeof(short)));
            put(&offset, sizeof offset);
            break;
        }
        case ecINLINEFETCH: {
            const uint8_t kind = i < size ? data[i++] : 0;
            const QelType types[] = {qtChar, qtInt, qtLong, qtFloat, qtDouble, qtEmpty};
            const std::size_t sizes[] = {1, 2, 8, 4, 8, 0};
            const QelType type = types[kind % 6];
            put(&type, sizeof type);
            raw(sizes[kind % 6]);
            break;
        }
        case ecSTK_FETCH:
        case ecADR:
        case ecJUMP_EXEC:
        case ecPTRFLAG: {
            const QelPtr handle = pool.Pick(i < size ? data[i++] : 0);
            put(&handle, sizeof handle);
            if (word == ecPTRFLAG) {
                const QelPtr slot;
                put(&slot, sizeof slot);
            }
            break;
        }
        case ecRELFETCH:
        case ecRELADDR:
        case ecRELREF:
            if (inPhrase) {
                // In a phrase, one byte picks a local or the index past them,
                // so that runs on two or three locals of one kind come often.
                const auto local = static_cast<short>((i < size ? data[i++] : 0) % (kLocals + 1));
                put(&local, sizeof local);
            } else {
                raw(2);
            }
            break;
        case ecRELPTR:
        case ecRELSTRUCT: {
            raw(word == ecRELSTRUCT ? 4 : 2);
            if (word == ecRELSTRUCT)
                lastMember.assign(code.end() - 4, code.end());
            const QelPtr slot;
            put(&slot, sizeof slot);
            break;
        }
        case ecRELSTRUCTADDR:
            if (sameMember)
                put(lastMember.data(), lastMember.size());
            else
                raw(4);
            break;
        case ecSKIP_CODE:
        case ecIF:
        case ecELSE: jump(); break;
        case ecNLOOP:
        case ecENDLOOP:
            raw(2);
            jump();
            break;
        default: break;
        }
    };
    while (i < size && code.size() < kMaxCode) {
        const uint8_t pick = data[i++];
        if (pick == 255) {
            // A number that no instruction has: both paths refuse it.
            starts.push_back(code.size());
            uint32_t n = 0;
            for (int k = 0; k < 2; ++k)
                n = n << 8 | (i < size ? data[i++] : 0);
            const auto unknown = static_cast<ExecCode>(kExecCodeCount + n);
            put(&unknown, sizeof unknown);
        } else if (pick == 254) {
            // A run the decoder fuses, picked by the next byte.
            const Phrase& phrase = kPhrases[(i < size ? data[i++] : 0) % (sizeof kPhrases / sizeof kPhrases[0])];
            inPhrase = true;
            for (const ExecCode word : phrase) {
                sameMember = word == ecRELSTRUCTADDR && phrase.front() == ecRELSTRUCT;
                write(word);
            }
            sameMember = false;
            inPhrase = false;
        } else {
            write(kWords[pick % (sizeof kWords / sizeof kWords[0])]);
        }
    }
    for (const JumpOperand& j : jumps) {
        const std::size_t k = j.pick % (starts.size() + 1);
        const std::size_t target = k < starts.size() ? starts[k] : code.size();
        const auto offset = static_cast<short>(static_cast<long>(target) - static_cast<long>(j.at + sizeof(short)));
        std::memcpy(code.data() + j.at, &offset, sizeof offset);
    }
    if (!code.empty())
        fct.AddToCode(code.data(), static_cast<unsigned short>(code.size()));
}

struct Outcome {
    int result = 0;
    std::string ending;
    std::string stack;
    std::string reports;
};

std::vector<std::string>* reportSink = nullptr;
std::size_t reportLinesDropped = 0;
// Where the kinds each decoded run ran go (VELL_DECODED_KINDS), if anywhere.
std::FILE* kindsOut = nullptr;

// Appends the kinds whose own work ran in the counted run, then the run's
// ending and the first line of its first report, if any.
void WriteKinds(const FalloffReport& counts, const Outcome& o, const std::vector<std::string>& reports)
{
    static const char* const kNames[] = {
#define KIND(name) #name,
#include "program/DecodedKinds.def"
#undef KIND
    };
    std::string line = "ran";
    for (std::size_t kind = 0; kind < sizeof kNames / sizeof kNames[0]; ++kind) {
        const auto k = static_cast<uint8_t>(kind);
        if (counts.Dispatched(k) > counts.Declined(k))
            line += std::string(" ") + kNames[kind];
    }
    std::string report;
    for (const std::string& text : reports)
        if (!text.empty()) {
            report = text;
            break;
        }
    std::fprintf(kindsOut, "%s\nended %s | %s\n", line.c_str(), o.ending.c_str(), report.c_str());
    std::fflush(kindsOut);
}

// Addresses differ between the runs' pools, and so may the sign of a NaN:
// a sum or product of two NaNs is whichever one the compiled code takes
// first (IEEE 754 leaves it open), so each path's code may give the other
// sign; "-nan" reads as "nan". Reports list the whole stack, so this runs
// over every line of every report: it looks at each byte once.
std::string WithoutAddresses(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    const char* p = line.data();
    const char* const end = p + line.size();
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    while (p != end) {
        if (*p == '0' && end - p > 2 && p[1] == 'x' && hex(p[2])) {
            p += 2;
            while (p != end && hex(*p))
                ++p;
            out += '@';
        } else if (*p == '(' && end - p >= 5 && std::memcmp(p, "(nil)", 5) == 0) {
            p += 5;
            out += '@';
        } else if (*p == '-' && end - p >= 4 && std::memcmp(p, "-nan", 4) == 0) {
            p += 4;
            out += "nan";
        } else {
            out += *p++;
        }
    }
    return out;
}

Outcome Run(bool decoded, bool counting, Pool& pool, const uint8_t* data, std::size_t size)
{
    DecodedCode::SetEnabled(decoded);
    pool.Reset();
    QelOS& os = vell::fuzz::OS();
    QelApp app(vell::fuzz::Services());
    if (counting)
        app.CountFalloffs("");
    os.SetActiveSys(&app);
    Fct fct("fuzzed");
    const int64_t zero = 0;
    const double half = 0.5;
    fct.AddLocalSymbol(QelPtr(qtLong, const_cast<int64_t*>(&zero)), "n", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtDouble, const_cast<double*>(&half)), "x", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtPtr, nullptr), "p", MakeInfo{}, false, false);
    const int16_t narrowInt = -3;
    const int8_t narrowChar = 100;
    const float narrowFloat = 1.5f;
    fct.AddLocalSymbol(QelPtr(qtInt, const_cast<int16_t*>(&narrowInt)), "i", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtChar, const_cast<int8_t*>(&narrowChar)), "c", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtFloat, const_cast<float*>(&narrowFloat)), "f", MakeInfo{}, false, false);
    // A FLOAT reference local, bound to the pool's FLOAT by the code's
    // first instructions (its declaration binds what the stack holds).
    const ExecCode address = ecADR;
    const QelPtr poolFloat(qtFloat, &pool.f);
    fct.AddToCode(&address, sizeof address);
    fct.AddToCode(&poolFloat, sizeof poolFloat);
    fct.AddLocalSymbol(QelPtr(qtFloat, nullptr), "r", MakeInfo{}, true, false);
    // A STRUCT local of a LONG, a DOUBLE, a PTR and a LONG array, and a
    // reference to a STRUCT, bound to it as it is declared: the STRUCT's
    // handle goes on the stack first, for the RELREF its declaration
    // writes.
    fct.AddLocalSymbol(QelPtr(qtUserStruct, nullptr), "s", MakeInfo(0, &pool.record), false, false);
    const ExecCode structAddress = ecRELADDR;
    const short structIndex = 7;
    fct.AddToCode(&structAddress, sizeof structAddress);
    fct.AddToCode(&structIndex, sizeof structIndex);
    fct.AddLocalSymbol(QelPtr(qtUserStruct, nullptr), "sr", MakeInfo(0, &pool.record), true, false);
    // A reference to a DOUBLE array, bound to the pool's as it is declared.
    const QelPtr poolDoubles = pool.doubles;
    fct.AddToCode(&address, sizeof address);
    fct.AddToCode(&poolDoubles, sizeof poolDoubles);
    fct.AddLocalSymbol(QelPtr(qtDoubleArray, nullptr), "ar", MakeInfo(1), true, false);
    // And one to a LONG array, bound to the pool's.
    const QelPtr poolLongs = pool.longs;
    fct.AddToCode(&address, sizeof address);
    fct.AddToCode(&poolLongs, sizeof poolLongs);
    fct.AddLocalSymbol(QelPtr(qtLongArray, nullptr), "al", MakeInfo(1), true, false);
    pool.self = &fct;
    if (fct.Locals().size() != static_cast<std::size_t>(kLocals))
        std::abort();   // the phrases' local indexes count on these locals
    WriteCode(fct, pool, data, size);

    std::vector<std::string> reports;
    reportSink = &reports;
    reportLinesDropped = 0;
    Outcome o;
    between_instructions::instructionBudget = kBudget;
    try {
        o.result = app.Exec(&fct);
        o.ending = "returned";
    } catch (const AppStop& stop) {
        o.ending = "stop: " + stop.Message();
    } catch (int signal) {
        o.ending = "signal " + std::to_string(signal);
    }
    reportSink = nullptr;
    pool.self = nullptr;
    if (decoded && kindsOut && app.Falloffs())
        WriteKinds(*app.Falloffs(), o, reports);
    // Every call opened was closed, whichever way the run ended.
    if (app.ExecDepth() != 0 || app.Locals().Size() != 0 || !app.CallList().Empty() || fct.ActiveCalls() != 0
        || pool.callee.ActiveCalls() != 0 || app.CurrentFct() != nullptr) {
        std::fprintf(stderr, "%s left calls open: depth %d, %zu locals, %zu callers, %zu + %zu sets\n",
                     decoded ? "decoded" : "byte loop", app.ExecDepth(), app.Locals().Size(),
                     app.CallList().Size(), fct.ActiveCalls(), pool.callee.ActiveCalls());
        std::abort();
    }
    JStrings lines;
    app.OperandStack().Show(lines);
    for (uint32_t i = 0; i < lines.Count(); ++i)
        o.stack += WithoutAddresses(lines.Strings(i)) + "\n";
    for (const std::string& line : reports)
        o.reports += line + "\n";
    o.reports += std::to_string(reportLinesDropped) + " more lines\n";
    os.SetActiveSys(nullptr);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    // A few hundred instructions need little room, but an APP of a text to
    // itself doubles it at every turn: under the default budget a run would
    // copy hundreds of megabytes at every turn once the text is grown.
    MemoryBudget::SetLimit(1ull << 20);
    if (const char* kinds = std::getenv("VELL_DECODED_KINDS"); kinds && *kinds)
        kindsOut = std::fopen(kinds, "a");
    QelOS::OSHooks& hooks = vell::fuzz::OS().Hooks();
    hooks.showErrorReport = [](const JStrings& lines, RuntimeErrorType) {
        if (!reportSink)
            return;
        for (uint32_t i = 0; i < lines.Count(); ++i) {
            const std::string& line = const_cast<JStrings&>(lines).Strings(i);
            if (line.rfind("Time:", 0) != 0) {   // the clock moves between the runs
                if (reportSink->size() < kMaxReportLines)
                    reportSink->push_back(WithoutAddresses(line));
                else
                    ++reportLinesDropped;
            }
        }
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    Pool pool;
    // An array keeps the room it grew to, so only the first run moves the
    // pool's arrays' elements as they grow: each path runs first on half of
    // the inputs.
    const bool decodedFirst = size % 2 != 0;
    const bool counting = kindsOut || size % 4 >= 2;
    const Outcome first = Run(decodedFirst, counting, pool, data, size);
    const Outcome second = Run(!decodedFirst, counting, pool, data, size);
    const Outcome& bytes = decodedFirst ? second : first;
    const Outcome& decoded = decodedFirst ? first : second;
    if (bytes.result != decoded.result || bytes.ending != decoded.ending || bytes.stack != decoded.stack
        || bytes.reports != decoded.reports) {
        std::fprintf(stderr, "byte loop: %d %s\n%s%s\ndecoded: %d %s\n%s%s\n", bytes.result, bytes.ending.c_str(),
                     bytes.stack.c_str(), bytes.reports.c_str(), decoded.result, decoded.ending.c_str(),
                     decoded.stack.c_str(), decoded.reports.c_str());
        std::abort();
    }
    return 0;
}
