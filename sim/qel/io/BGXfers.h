#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "values/KeptFct.h"

class IOPath;

// The kinds of background transfer between a path and one of the OS's own
// character streams. The value indexes a program's transfer table.
enum BGXferName : int32_t {
    bgxNone = 0,
    bgxFromKbd = 1,    // keyboard to path: the slot's path is the destination
    bgxToKbd = 2,      // path to keyboard: the slot's path is the source
    bgxFromComm = 3,   // comm port to path: the destination
    bgxToComm = 4,     // path to comm port: the source
    bgxFromDisp = 5,   // display to path: the destination
};

// One transfer slot. Active while its path is set; busy while one of the
// transfer services works on it, which keeps the service from re-entering
// itself through output that the transfer's own function writes.
struct BGXpack {
    bool busy = false;
    IOPath* path = nullptr;
    KeptFct fct;   // kept by its handle: one freed since is known

    bool Active() const { return path != nullptr; }
    void Set(IOPath* p, const KeptFct& f) { path = p; fct = f; }
    // Clears path and function; busy is left as it is.
    void Reset() { path = nullptr; fct = KeptFct(); }
};

// A program's background transfers: one slot per kind (slot 0 is unused).
// Every program holds one, built empty.
//
// The slots of every BGXfers object are counted while they feed the keyboard
// (bgxToKbd active): the interpreter runs its keyboard poll at every
// instruction while any does. Slots change only through these members.
class BGXfers {
public:
    static constexpr int kSlots = 6;

    BGXfers() = default;
    BGXfers(const BGXfers& other);
    BGXfers& operator=(const BGXfers& other);
    ~BGXfers();

    // Active path-to-keyboard slots of all BGXfers objects.
    static int KeyboardFeeds() { return keyboardFeeds_.load(std::memory_order_relaxed); }

    // Slot name takes (path, fct), replacing what was there.
    void Start(BGXferName name, IOPath* path, const KeptFct& fct);
    // Resets slot name only when it holds this path.
    void Stop(BGXferName name, IOPath* path);

    // Resets every slot whose path is this one.
    void Forget(IOPath* path);
    // Resets slot name (nothing for a name outside 1 to 5).
    void Reset(BGXferName name);
    // Clears every busy flag (a program that stops in the middle of a
    // transfer's function must not leave its slot blocked).
    void ClearBusy();

    // Null for a name outside 1 to 5. Only its busy flag may be changed
    // through the slot.
    BGXpack* Slot(BGXferName name);
    const BGXpack* Slot(BGXferName name) const;

private:
    bool FeedsKeyboard() const { return slots_[bgxToKbd].Active(); }
    // Brackets a change of the slots, keeping the count.
    void BeforeChange()
    {
        if (FeedsKeyboard())
            keyboardFeeds_.fetch_sub(1, std::memory_order_relaxed);
    }
    void AfterChange()
    {
        if (FeedsKeyboard())
            keyboardFeeds_.fetch_add(1, std::memory_order_relaxed);
    }

    std::array<BGXpack, kSlots> slots_{};
    static inline std::atomic<int> keyboardFeeds_{0};
};
