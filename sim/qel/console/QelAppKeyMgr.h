#pragma once

#include <cstdint>

class Fct;
class QelApp;
class SoftKeys;
class Stack;

// The optional bar argument of the soft-key words and the editor keywords:
// a soft-key value on top is popped and given (a freed one ends the program
// with "Corrupt QelSoftKeys"); otherwise nothing is popped and the result is
// null.
SoftKeys* PopIfSoft(Stack& stack);
// Checks soft key n of the bar: error 37 without a bar, 36 for a number
// outside it, both reported without ending the program. n when it passed,
// else 0.
short KeyPrep(short n, SoftKeys* bar);

// The key keywords of one program: reading keys (GETKEY, GETKEY2, NEXTKEY,
// UNGETKEY), the keyboard hook (ONKBD, OFFKBD), the global-keys setting,
// the key-definition flag, the program's soft-key bars (made, labelled,
// shown, switched and freed), and the background key service that runs the
// program's soft-key functions and keyboard hook while it idles. Every
// program owns one, made and destroyed with it; each keyword works on the
// owner's operand stack. Language thread only.
//
// [bar] is the optional bar argument on top (PopIfSoft); the keywords that
// take one fall back to the program's active bar without it.
class QelAppKeyMgr {
public:
    explicit QelAppKeyMgr(QelApp& owner) : program_(&owner) {}
    QelAppKeyMgr(const QelAppKeyMgr&) = delete;
    QelAppKeyMgr& operator=(const QelAppKeyMgr&) = delete;

    // ( fct -- ) the function becomes the keyboard hook; fatal 15 for a
    // non-function.
    void ONKBD();
    // ( -- ) removes the keyboard hook.
    void OFFKBD();
    // ( flag -- ) whether the keyboard hook and the active soft keys stay in
    // force while an event hook runs.
    void GLOBALKEYS();
    // ( -- key ) waits for a key, without time-out.
    void GETKEY();
    // ( ms flag -- key ) waits at most ms (0 or less: no limit); with the
    // flag a served simulator event also ends the wait. 0 for no key.
    void GETKEY2();
    // ( flag -- ) the key-definition flag: while set, the program's event
    // hooks also run while it waits for a key.
    void GETKEYDEF();
    // ( key -- 0 ) puts the key back at the front of the key queue.
    void UNGETKEY();
    // ( -- key ) the first waiting key, left in the queue; -1 when none.
    void NEXTKEY();
    // ( -- 5 ) soft keys per label level.
    void SOFTWIDE();

    // One pass of the program's own event hooks while it waits for a key,
    // when it asked for them (GETKEYDEF): the A/D groups, the tick, the
    // timers and the alarm clock, leaving as soon as a key is ready. True
    // when a key became ready on the way.
    bool OnePassService();

    // The soft-key bar words (SoftKeyWords.cpp). A key number outside the
    // bar, or no bar at all, is reported (errors 36 and 37) and the keyword
    // does nothing more.
    // ( label fct n [bar] -- ) soft key n shows the label and runs the
    // function; fatal 15 without a function.
    void ONSOFT();
    // ( n [bar] -- ) soft key n blank, without a function.
    void OFFSOFT();
    // NEWSOFT ( id sepattr sepchar labelattr rows flags keys -- bar ): a bar
    // owned by the running program the id names. MAKESOFT ( sepattr sepchar
    // labelattr rows flags keys -- ): a bar owned by the running program
    // that becomes its active bar. Flags: bit 0 the bar hides after every
    // key (else it shows whenever keys are awaited), bit 1 the level mark is
    // the level's digit.
    void MAKESOFT(bool activate);
    // ( [bar] -- ) hides and frees the bar, else the active bar.
    void FREESOFT();
    // ( [bar] -- ) hides the bar; which bar is active does not change.
    void HIDESOFT();
    // ( [bar] -- ) a given bar becomes active; the active bar is shown.
    void SHOWSOFT();
    // ( [bar] -- ) the given bar, or none, becomes active; the old one is
    // hidden when it hides after keys, the new one shown when it shows for
    // key waits.
    void USESOFT();
    // ( level [bar] -- ) the bar shows that label level.
    void SOFTSETM();
    // ( [bar] -- level ) the label level, -1 without a bar.
    void SOFTGETM();
    // ( [bar] -- n ) 0 when the bar is not the active one, 1 when it is but
    // hidden, 2 when it is shown.
    void SOFTISACTIVE();

    // The background key service, polled by the time manager while the
    // program idles: a waiting soft key runs its function, any other key the
    // keyboard hook; with neither, a key is dropped while a soft-key bar is
    // active and otherwise left waiting. Non-zero ends the idle (the hook's
    // result).
    short Service();
    // The soft-key step of the service: 1 when the waiting key is not the
    // active bar's business, 0 when the bar took it (result holding what
    // the soft key's function gave).
    short exec_softkey(short* result);

    bool KeyDefFlag() const { return keyDefFlag_; }

private:
    // What the active bar does with a waiting non-character key: a soft key
    // is read through the bar (which handles its level and blanking) and
    // its function, if the key has one, runs as a hook; the Labels key is
    // read through the bar, which steps its level. 1 for any other key.
    short BarTakesKey(SoftKeys* bar, short* result);
    SoftKeys* ActiveBar() const;
    // The bar argument when one is on top, else the active bar.
    SoftKeys* GivenOrActiveBar();

    QelApp* program_;
    bool keyDefFlag_ = false;
};
