#pragma once

#include <cstdint>

class Fct;
class QelApp;
class SoftKeys;

// The key keywords of one program: reading keys (GETKEY, GETKEY2, NEXTKEY,
// UNGETKEY), the keyboard hook (ONKBD, OFFKBD), the global-keys setting,
// the key-definition flag, and the background key service that runs the
// program's soft-key functions and keyboard hook while it idles. Every
// program owns one, made and destroyed with it; each keyword works on the
// owner's operand stack. Language thread only.
class QelAppKeyMgr {
public:
    explicit QelAppKeyMgr(QelApp* owner) : program_(owner) {}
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
    // The function bound to soft key n of the bar; null when none. ONSOFT
    // binds them; until that keyword is built no key has a function.
    Fct* SoftKeyFunction(SoftKeys* bar, short n) const;

    QelApp* program_;
    bool keyDefFlag_ = false;
};
