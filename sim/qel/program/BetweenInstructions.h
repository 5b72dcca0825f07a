#pragma once

#include <atomic>
#include <climits>
#include <cstdint>

#include "device/LanguageThreadSide.h"
#include "osapi/OSServices.h"
#include "io/BGXfers.h"

// The check made before every instruction. A stop of the language thread
// (power off, closing) unwinds the program at once, so that a program
// computing without ever idling never holds the thread up; the keyboard poll
// lets the stop key and the hot keys act. Neither takes a lock on the way.
//
// A signalled poll (the key input layer's KbdPoll) changes something only
// when the key queue changed and holds a key, a one-second tick came (the
// battery warnings), the battery is not OK, or a path feeds the keyboard:
// the thread object's attention word and the count of keyboard feeds say
// when, and the poll runs only then, with all its effects (without a thread
// object no key, stop or tick ever comes). Any other poll runs before every
// instruction.
namespace between_instructions {

// Whether the poll of the program's OS (null: none) can be left to the
// thread object's attention word: no poll or a signalled one, and no path
// feeding the keyboard. Only code a program runs (its keywords, its calls)
// changes either.
inline bool PollQuiet(const OSServices* os)
{
    const bool signalled = !os || !os->GetKeyboardPoll() || os->KeyboardPollSignalled();
    return signalled && BGXfers::KeyboardFeeds() == 0;
}

// The thread object's attention word, or a word that never asks when there
// is no thread object: a loop takes it once and reads it without testing
// for the object each time.
inline const std::atomic<uint32_t>& AttentionWord(const LanguageThreadSide* thread)
{
    static const std::atomic<uint32_t> never{0};
    return thread ? thread->_qelAttentionWord() : never;
}
// Whether the word asks for the check (a stop, a key, a tick).
inline bool Asks(const std::atomic<uint32_t>& word)
{
    return word.load(std::memory_order_acquire) != 0;
}

// Whether the check has anything to do now.
inline bool Needed(const OSServices* os)
{
    return Asks(AttentionWord(TheLanguageSide)) || !PollQuiet(os);
}

// The stop check and the keyboard poll of the program's OS.
void Attend(OSServices* os);

inline void Check(OSServices* os)
{
    if (Needed(os)) [[unlikely]]
        Attend(os);
}

#ifdef VELL_INSTRUCTION_BUDGET
// Fuzz builds only: every instruction, on either path, spends one of the
// budget (but those that do nothing, DecodedCode::DoesNothing); an exhausted budget unwinds the program as a stop of the language
// thread does, so that random code cannot run for ever. Targets that set no
// budget run unbounded, as the product does. A target may set budgetSpent,
// called when the budget runs out: it may act (press a key) and grant more.
inline long instructionBudget = LONG_MAX;
inline void (*budgetSpent)() = nullptr;
inline void Spend()
{
    if (--instructionBudget < 0) [[unlikely]] {
        if (budgetSpent)
            budgetSpent();
        if (instructionBudget < 0)
            throw QelStopSignal;
    }
}
// Spends n at once (an instruction run done in one step) when the budget
// has that much; false, spending nothing, when the run would exhaust it
// part way, so that it runs one instruction at a time and stops where the
// budget ends.
inline bool SpendRun(long n)
{
    if (instructionBudget < n)
        return false;
    instructionBudget -= n;
    return true;
}
// Gives back what SpendRun spent when the run turned out not to be its
// record's to do (a check made with its work).
inline void Refund(long n) { instructionBudget += n; }
#else
inline void Spend() {}
inline bool SpendRun(long) { return true; }
inline void Refund(long) {}
#endif

}  // namespace between_instructions
