#pragma once

#include <cstdint>

// The handler groups of the instruction numbers. Each row of the instruction
// table names one; a family groups numbers that are executed the same way, by
// the same manager or free function. Each binding array of the dispatch table
// serves whole families, and the table does not compile while a number is
// bound in an array that does not serve its family.
enum class KeywordFamily : uint8_t {
    TypeWord,           // 0-5: push a type code
    TypeTest,           // 6-12: operand-stack type tests
    Internal,           // 13-25: instructions written by the compiler
    Control,            // 26-34: jumps, loops and RETURN
    ProgramStop,        // 35-37: IDLE, TIDLE, HALT
    TimeManager,        // event hooks on time, time words, SLEEP
    AppKeyManager,      // key hooks, soft keys, GETKEY and friends
    IOManager,          // paths, PRINT/ENTER, ONCOMM, ONREADY
    A2dManager,         // ONA2D/OFFA2D and the AI words
    MathBinaryMixed,    // + - * / MIN MAX: integer only when both are
    MathBinaryReal,     // ^ ATAN2: floating point
    MathBinaryInteger,  // MOD, bit operations, comparisons, AND OR SAME
    MathUnaryInteger,   // CHS ABS BINCMP UPC LWC NOT
    MathUnaryReal,      // SQRT LOG EXP LGT and the trigonometric words
    AngleUnits,         // DEG RAD
    MathMisc,           // SUM TRIM RND RANDOMIZE
    CurveMath,          // POLY REGRESS
    Interpolation,      // INTERPOL
    ArrayWords,         // SIZE ... AMINI, except MAKE, MAKE4, FREE
    MakeFree,           // MAKE MAKE4 FREE
    Unassigned,         // 122 and anything without a row
    BinaryRecords,      // BPRINT BENTER
    DefaultFilters,     // RESETDFC
    Console,            // CLEAR CLREOL
    WindowWords,        // SETCURSOR ... DISPHEIGHT, MESSBOX
    DisplayManager,     // ALPHA ... GLDIR
    KbdManager,         // KBDDELAY KBDREPEAT KBDCLICK BEEP
    StandardDialogs,    // STDLINE ... GETTARGET
    EditManager,        // ED words
    FileManager,        // FILER FEDIT FVIEW, file, folder and disk words, DEVNAME
    DiskNoOp,           // disk words that do nothing here
    StackWords,         // SHOW ... PTRSET
    MsCount,            // GETMS
    SystemWords,        // QEL MEM SETID COMPILE
    ProgramLevel,       // SYSID RUN STKSHARE CALL SAFECALL KBDEXEC
    ModuleWords,        // LINK UNLINK ISLINK SETMODNUM GETMODNUM MODSIZE
    DeveloperTools,     // DEBUG DEBUGV STRIP XREF USES FINDADDR FINDTOKEN
    CommManager,        // serial words
    A2dCount,           // AINUM
    AnalogOut,          // AO words
    DigitalIO,          // DIO words, HSCOUNTS
    ListBoxes,          // LB words
    NameLists,          // NL words
    ParseTool,          // PR words
    RtgManager,         // RTG words
    StabilityTracking,  // ST words
    CurveFit,           // CF words
    RemoteVariables,    // RMT words
    TagText,            // XMSTART ... XMLABEL
    XmlDocuments,       // XMCLEAR ... XMVISIBLE
    Network,            // NT words
    Spreadsheet,        // XL words
    RemoteHook,         // RMTHOOK
    DeviceWords,        // ISPC LOWWARN GETBATT POWEROFF RESTART HASCOPRO VREFSET VREFGET
    SystemCalls,        // SYSTEM SYSERR
};

inline constexpr int kKeywordFamilyCount = static_cast<int>(KeywordFamily::SystemCalls) + 1;
