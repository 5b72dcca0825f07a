/*
 * Sets the keyboard hook and soft keys aside around a hook call, then puts them back.
 */
#include "program/OnSet.h"

#include "program/SoftKeyBar.h"

void OnSet::PreLaunch()
{
    if (globalKeys_)
        return;
    onKbdFct_ = KeptFct();
    if (activeSoftKeys_) {
        activeSoftKeys_->Blank();
        activeSoftKeys_ = nullptr;
    }
}

void OnSet::PostLaunch(const OnSet& saved)
{
    // The saved flag is restored first, so a change made by the hook cannot decide the restoring.
    globalKeys_ = saved.globalKeys_;
    if (globalKeys_)
        return;
    onKbdFct_ = saved.onKbdFct_;
    // The hook may have freed the bar it interrupted.
    activeSoftKeys_ = SoftKeyBar::IsLive(saved.activeSoftKeys_) ? saved.activeSoftKeys_ : nullptr;
    if (activeSoftKeys_)
        activeSoftKeys_->Paint();
}
