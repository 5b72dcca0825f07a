// A file loaded into the editors as FEDIT and FVIEW load it: read through the
// line-end conversion into memory, the cursor put at a byte offset, and then
// edited, viewed or shown as hexadecimal with the keys of the input.
//
// Input lines: the keys, then the mode and offset, then the file's bytes.
// A key byte below 0x80 is that character; from 0x80 its low five bits pick
// a non-character key (arrows, pages, soft keys, ...) and bits 5 and 6 add
// shift and control. The second line's first byte picks the loader ('v' the
// viewer, 'h' the hexadecimal view, anything else the editor) and the rest
// is the offset in decimal. Once the keys run out, the next wait for a key
// ends the run as the stop key does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "console/KeyCodes.h"
#include "device/QelThread.h"
#include "editor/FileViewing.h"
#include "values/AppStop.h"
#include "program/QelApp.h"

namespace {

const char* const kLoadedFile = "/User/loaded.txt";

// At most this many keys an input, so that every input stays quick.
constexpr std::size_t kMaxKeys = 128;

int16_t KeyOf(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    static constexpr int16_t kKeys[] = {
        KeyNumber::Delete, KeyNumber::Enter,  KeyNumber::Labels, KeyNumber::Escape, KeyNumber::PageUp,
        KeyNumber::PageDown, KeyNumber::End,  KeyNumber::Home,   KeyNumber::Left,   KeyNumber::Up,
        KeyNumber::Right,  KeyNumber::Down,   KeyNumber::Insert, KeyNumber::DeleteChar,
        SoftKeyNumber(1),  SoftKeyNumber(2),  SoftKeyNumber(3),  SoftKeyNumber(4),  SoftKeyNumber(5),
        SoftKeyNumber(6),  SoftKeyNumber(7),  SoftKeyNumber(8),  SoftKeyNumber(9),  SoftKeyNumber(10),
    };
    const int number = kKeys[(byte & 0x1F) % (sizeof kKeys / sizeof kKeys[0])];
    const int modifiers = (byte >> 5) & (KeyModifier::Shift | KeyModifier::Control);
    return MakeKeyCode(number, modifiers);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    vell::fuzz::RemoveAddedFiles();  // records the start
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    const Split keys = SplitFirstLine(data, size);
    const Split mode = SplitFirstLine(reinterpret_cast<const uint8_t*>(keys.rest.data()), keys.rest.size());
    const char loader = mode.head.empty() ? 'e' : mode.head[0];
    const long offset = mode.head.empty() ? 0 : std::strtol(mode.head.c_str() + 1, nullptr, 10);
    WriteDeviceFile(kLoadedFile, mode.rest);

    Program();
    qel_thread& thread = *TheQELThread;
    for (std::size_t i = 0; i < keys.head.size() && i < kMaxKeys; ++i)
        thread.keyPress(static_cast<uint16_t>(KeyOf(static_cast<unsigned char>(keys.head[i]))));
    // The stop request lets the first wait that finds no key unwind.
    thread.stopQel(0);
    try {
        switch (loader) {
        case 'v': DoStdFileView(nullptr, kLoadedFile, offset); break;
        case 'h': FileBinaryView(kLoadedFile); break;
        default: StdFileEdit(Services(), kLoadedFile, offset); break;
        }
    } catch (const AppStop&) {
        // A fatal run-time error ends the editor as it ends the program.
    } catch (int signal) {
        if (signal != QelStopSignal)
            throw;
    }
    int16_t key = 0;
    while (TheLanguageSide->_qelGetKey(key)) {
    }
    TheLanguageSide->_qelClearStop();
    // The loaded file and whatever the editor's keys stored or renamed: each
    // input starts on the same folder (a folder that grew with every input
    // made the file dialogs slower and slower).
    RemoveAddedFiles();
    return 0;
}
