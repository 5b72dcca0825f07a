#pragma once

#include "compiler/Fct.h"

class SoftKeyBar;

// A program's keyboard-hook settings: the ONKBD function, the soft keys in
// force and the global-keys flag. They are saved by value around every
// keyboard or soft-key hook call.
class OnSet {
public:
    // The keyboard hook, kept by its handle (a function freed since is
    // known); its address, for comparing only.
    const KeptFct& OnKbdHook() const { return onKbdFct_; }
    const Fct* OnKbdFct() const { return onKbdFct_.Address(); }
    OnSet& OnKbdFct(const KeptFct& hook)
    {
        onKbdFct_ = hook;
        return *this;
    }
    OnSet& OnKbdFct(Fct* fct) { return OnKbdFct(fct ? KeptFct(fct->Handle()) : KeptFct()); }

    SoftKeyBar* ActiveSoftKeys() const { return activeSoftKeys_; }
    OnSet& ActiveSoftKeys(SoftKeyBar* keys)
    {
        activeSoftKeys_ = keys;
        return *this;
    }

    // When set, the keyboard hook and the soft keys stay in force while an
    // event-hook function runs (GLOBALKEYS).
    bool GlobalKeys() const { return globalKeys_; }
    void GlobalKeys(bool on) { globalKeys_ = on; }

    // Before a hook function runs: unless the global-keys flag is set, the
    // hook runs without the interrupted code's keyboard hook and soft keys
    // (the bar in force is hidden).
    void PreLaunch();
    // After it returned, with the settings saved before PreLaunch: when the
    // saved global-keys flag is clear, the saved keyboard hook and soft keys
    // are put back and the bar repainted; when it is set, whatever the hook
    // changed stays.
    void PostLaunch(const OnSet& saved);

private:
    KeptFct onKbdFct_;
    SoftKeyBar* activeSoftKeys_ = nullptr;
    bool globalKeys_ = true;
};
