// The interpreter's decoded code path against its byte loop on random code
// streams: each input is written into a function's code, run once by the
// byte loop and once decoded, each time in a fresh program with fresh
// variables; the two runs must leave the same stack, the same reports, the
// same result and the same ending. Any difference aborts.
//
// Input: a sequence of instructions. Each starts with one byte that picks
// the instruction (kWords below, modulo its length; 255 takes the next four
// bytes as a raw code); its operands follow as raw bytes, except handles,
// which are one byte picking a value of the pool (a LONG, a DOUBLE, arrays,
// pointers, a small function, the empty handle). Jumps and loop slots are
// raw, so streams jump into operands, past the end and backwards; an
// operand cut off by the end of the input stays cut off. Every run ends
// after 20000 instructions at most (the fuzz build's instruction budget).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "compiler/Fct.h"
#include "interp/AppStop.h"
#include "interp/BetweenInstructions.h"
#include "interp/DecodedCode.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "values/JStrings.h"
#include "values/MakeInfo.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"

namespace {

constexpr long kBudget = 20000;
constexpr std::size_t kMaxInput = 4096;

const ExecCode kWords[] = {
    ecINLINEFETCH, ecINLINEFETCH, ecSTK_FETCH, ecADR, ecRELFETCH, ecRELADDR, ecPTRFLAG, ecRELPTR,
    ecJUMP_EXEC, ecSKIP_CODE, ecIF, ecELSE, ecTHEN, ecNLOOP, ecENDLOOP, ecRETURN, ecHALT, ecNOOP,
    ecPLUS, ecMINUS, ecTIMES, ecDIVIDE, ecEQUAL, ecNOT_EQUAL, ecLESS, ecGREATER, ecGREATER_EQUAL,
    ecLESS_EQUAL, ecASSIGN, ecPICK, ecVAL, ecDUP, ecDROP, ecSWAP, ecMOD, ecCHS, ecREADY,
};

// The values handles in the code designate. Both runs of an input use the
// same pool, so that the handles' bytes in the code are the same; Reset puts
// its values back before each run.
struct Pool {
    Pool()
    {
        doubles = QelPtr(qtDoubleArray, nullptr).Make(MakeInfo(4, nullptr));
        longs = QelPtr(qtLongArray, nullptr).Make(MakeInfo(3, nullptr));
        CodeWriterLike(callee);
    }
    void Reset()
    {
        l = 7;
        d = 2.5;
        IsArray(doubles)->SetReady(4);
        IsArray(doubles)->SetAll(1.5);
        IsArray(longs)->SetReady(2);
        IsArray(longs)->SetAll(3L);
        toLong = QelPtr(qtLong, &l);
        toArray = doubles;
        toFct = QelPtr(qtFct, &callee);
    }
    ~Pool()
    {
        doubles.Suicide();
        longs.Suicide();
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
    QelPtr Pick(uint8_t n)
    {
        switch (n % 9) {
        case 0: return QelPtr(qtLong, &l);
        case 1: return QelPtr(qtDouble, &d);
        case 2: return doubles;
        case 3: return longs;
        case 4: return QelPtr(qtPtr, &toLong);
        case 5: return QelPtr(qtPtr, &toArray);
        case 6: return QelPtr(qtFct, &callee);
        case 7: return QelPtr(qtPtr, &toFct);
        default: return QelPtr();
        }
    }

    int64_t l = 7;
    double d = 2.5;
    QelPtr doubles;
    QelPtr longs;
    Fct callee{"callee"};
    QelPtr toLong{qtLong, &l};
    QelPtr toArray{qtDoubleArray, nullptr};
    QelPtr toFct{qtFct, &callee};
};

// Writes the input as code into the function.
void WriteCode(Fct& fct, Pool& pool, const uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    const auto bytes = [&](std::size_t n) {
        const std::size_t take = std::min(n, size - i);
        if (take)
            fct.AddToCode(data + i, static_cast<unsigned short>(take));
        i += take;
    };
    while (i < size) {
        const uint8_t pick = data[i++];
        if (pick == 255) {
            bytes(4);
            continue;
        }
        const ExecCode code = kWords[pick % (sizeof kWords / sizeof kWords[0])];
        fct.AddCode(code);
        switch (code) {
        case ecINLINEFETCH: {
            if (i >= size)
                break;
            const uint8_t kind = data[i++];
            const QelType types[] = {qtChar, qtInt, qtLong, qtFloat, qtDouble, qtCharArray, qtEmpty};
            const QelType type = types[kind % 7];
            fct.AddToCode(&type, sizeof type);
            const std::size_t sizes[] = {1, 2, 8, 4, 8, 2, 0};
            bytes(sizes[kind % 7]);
            break;
        }
        case ecSTK_FETCH:
        case ecADR:
        case ecJUMP_EXEC:
        case ecPTRFLAG: {
            if (i >= size)
                break;
            const QelPtr handle = pool.Pick(data[i++]);
            fct.AddQelPtr(handle);
            if (code == ecPTRFLAG)
                fct.AddQelPtr(QelPtr());
            break;
        }
        case ecRELFETCH:
        case ecRELADDR: bytes(2); break;
        case ecRELPTR:
            bytes(2);
            fct.AddQelPtr(QelPtr());
            break;
        case ecSKIP_CODE:
        case ecIF:
        case ecELSE: bytes(2); break;
        case ecNLOOP:
        case ecENDLOOP: bytes(4); break;
        default: break;
        }
    }
}

struct Outcome {
    int result = 0;
    std::string ending;
    std::string stack;
    std::string reports;
};

std::vector<std::string>* reportSink = nullptr;

// Addresses differ between the runs' pools.
std::string WithoutAddresses(const std::string& line)
{
    static const std::regex address("0x[0-9a-f]+|\\(nil\\)");
    return std::regex_replace(line, address, "@");
}

Outcome Run(bool decoded, Pool& pool, const uint8_t* data, std::size_t size)
{
    DecodedCode::SetEnabled(decoded);
    pool.Reset();
    QelOS& os = vell::fuzz::OS();
    QelApp app;
    os.SetActiveSys(&app);
    Fct fct("fuzzed");
    const int64_t zero = 0;
    const double half = 0.5;
    fct.AddLocalSymbol(QelPtr(qtLong, const_cast<int64_t*>(&zero)), "n", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtDouble, const_cast<double*>(&half)), "x", MakeInfo{}, false, false);
    fct.AddLocalSymbol(QelPtr(qtPtr, nullptr), "p", MakeInfo{}, false, false);
    WriteCode(fct, pool, data, size);

    std::vector<std::string> reports;
    reportSink = &reports;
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
    JStrings lines;
    app.OperandStack().Show(lines);
    for (uint32_t i = 0; i < lines.Count(); ++i)
        o.stack += WithoutAddresses(lines.Strings(i)) + "\n";
    for (const std::string& line : reports)
        o.reports += line + "\n";
    os.SetActiveSys(nullptr);
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    QelOS::OSHooks& hooks = vell::fuzz::OS().Hooks();
    hooks.showErrorReport = [](const JStrings& lines, RuntimeErrorType) {
        if (!reportSink)
            return;
        for (uint32_t i = 0; i < lines.Count(); ++i) {
            const std::string& line = const_cast<JStrings&>(lines).Strings(i);
            if (line.rfind("Time:", 0) != 0)   // the clock moves between the runs
                reportSink->push_back(WithoutAddresses(line));
        }
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    Pool pool;
    const Outcome bytes = Run(false, pool, data, size);
    const Outcome decoded = Run(true, pool, data, size);
    if (bytes.result != decoded.result || bytes.ending != decoded.ending || bytes.stack != decoded.stack
        || bytes.reports != decoded.reports) {
        std::fprintf(stderr, "byte loop: %d %s\n%s%s\ndecoded: %d %s\n%s%s\n", bytes.result, bytes.ending.c_str(),
                     bytes.stack.c_str(), bytes.reports.c_str(), decoded.result, decoded.ending.c_str(),
                     decoded.stack.c_str(), decoded.reports.c_str());
        std::abort();
    }
    return 0;
}
