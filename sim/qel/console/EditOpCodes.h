#pragma once

#include <cstdint>

// The one numbering of editing, navigation and list commands. A key never
// acts on an editor or a list directly: it is first turned into a code (by a
// key table, a program's key binding or the soft key that carries it), and
// the code is then performed. Programs name the codes as plain numbers
// (EDCTL, EDDEFKEY, LBDEFKEY).
//
// Values 0 to 255 are operations, in groups of sixteen: 0-15 screen, 16-31
// text changes, 32-47 modes, 48-63 cursor moves, 64-79 jumps, 80-95 blocks,
// 96-111 search and print, 160-175 list-node actions. A value with any of the
// bits 8 to 15 set is an exit code: performing it changes nothing, but it
// ends the key loop of the list box or program editor in which it arose.
// Every value not named here does nothing anywhere.
enum EditOpCode : int32_t {
    eoNone = 0,
    eoRepaint = 1,
    eoToggleLineMark = 2,

    eoEnter = 16,
    eoSplitLine = 17,
    eoDeleteBack = 18,
    eoDeleteChar = 19,
    eoDeleteLine = 20,
    eoClearToEnd = 21,

    eoInsertMode = 32,
    eoOverwriteMode = 33,
    eoToggleInsert = 34,
    eoCapsOn = 35,
    eoCapsOff = 36,
    eoToggleCaps = 37,
    eoAnyChar = 38,

    eoRight = 48,
    eoLeft = 49,
    eoUp = 50,
    eoDown = 51,
    eoWordRight = 52,
    eoWordLeft = 53,
    eoPageLeft = 54,
    eoPageRight = 55,
    eoPageUp = 56,
    eoPageDown = 57,

    eoTextStart = 64,
    eoTextEnd = 65,
    eoLineStart = 66,
    eoLineEnd = 67,
    eoWindowTop = 68,
    eoWindowBottom = 69,
    eoJumpToReadPos = 70,
    eoJumpAsk = 71,
    eoSortAsk = 72,

    eoBlockStart = 80,
    eoBlockEnd = 81,
    eoBlockCopy = 82,
    eoBlockMove = 83,
    eoBlockDelete = 84,
    eoBlockPrint = 85,
    eoBlockWrite = 86,
    eoBlockRead = 87,
    eoBlockSort = 88,

    eoFind = 96,
    eoFindAgain = 97,
    eoPrintAll = 98,

    eoNodeToggleAll = 160,
    eoNodeEdit = 163,
    eoNodeToggle = 164,
    eoNodeRevert = 165,
    eoNodeRevertAll = 166,
    eoNodeOpenOrEdit = 167,

    eoExitCancel = 0xFF00,
    eoExitSelect = 0xFF01,
};

// True for a code that ends a list box's or program editor's key loop.
constexpr bool IsExitCode(int32_t op) { return (op & 0xFF00) != 0; }

// A soft-key label and the code its key performs. The label is not owned: it
// points at a constant text.
struct LabelCode {
    const char* label = nullptr;
    EditOpCode op = eoNone;
};
