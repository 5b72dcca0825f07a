#pragma once

#include <cstdint>

class IOPath;
class OSServices;
class SoftKeys;

// The key input layer. Every key the instrument software reads passes
// through here: KbdReady acts on the stop key and the hot keys on its way,
// so they work wherever keys are looked at (the interpreter polls it, as
// KbdPoll, before every instruction); GetKey waits for a key while the OS keeps serving
// events and the PC link. The OS they act for is the one the current
// console serves (AlphaManager::OS); without one, keys and hot keys are read
// and nothing else is served. Language thread only; the key queue itself
// belongs to the thread object.

// Non-zero when a key is waiting: runs the battery check, takes the stop key
// (the OS stops the active program, or an Escape takes its place in the
// queue) and the hot keys wherever they stand in the queue, in their order,
// leaving the other keys queued as they were; with the queue empty it lets
// the path-to-keyboard background transfer bring a key in (unless other key
// sources are suppressed).
short KbdReady();
// KbdReady for the OS given: the keyboard poll the interpreter makes before
// every instruction with the program's OS (the OS installs it).
short KbdPoll(OSServices& os);

// Waits for a key and takes it: timeout in milliseconds (0 or less: none);
// with stopOnEvent, a key-wait pass that served a simulator event ends the
// wait. 0 on a time-out or an ended wait. The key taken is offered to the
// keyboard-to-path background transfer.
short GetKey(long timeout, bool stopOnEvent);

// 1 when an Escape was waiting and has been taken (after one OS service pass
// without waiting); 0 otherwise, leaving any other key in the queue.
short IsEscKey();

// 1 for Escape; 0 for a null list; else 1 when an entry of the 0-ended list
// equals the key, or is at most 126 and equals the key's lower- or
// upper-case form.
short FindKey(short key, const short* list);

// Waits (GetKey, the time-out starting again with every refused key) for a
// key that FindKey accepts; keys up to 126 come back in upper case. 0 on a
// time-out.
short WaitForOkKey(const short* list, long timeout);

// Lets the user enter a character by its decimal code (up to three digits)
// or pick it from the character chart; a non-character key comes back
// unchanged; -1 when cancelled or out of range.
short AnyChar();

// The bar's WaitForAnyKey when a bar is given, else GetKey(timeout, false).
short GetKeySK(SoftKeys* bar, long timeout);
// The soft-key bars install their key wait here.
using SoftKeyWait = short (*)(SoftKeys* bar, long timeout);
void SetSoftKeyWait(SoftKeyWait wait);

// on 0 suppresses the other key sources (the path-to-keyboard transfer);
// any other value accepts them again.
void AltKbdSources(short on);

// While no key waits, reads one byte from the path into the OS keyboard
// path; -1 when the path has no more bytes or the keyboard path refuses it,
// 0 as soon as a key is waiting.
short PutKeycodeToKbd(IOPath* p);
