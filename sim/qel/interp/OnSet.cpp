/*
 * Clears the keyboard function and soft keys before a launch and puts them back from a saved copy
 * afterwards, unless the keys are global.
 */
#include "interp/OnSet.h"

#include "console/SoftKeys.h"

void OnSet::PreLaunch()
{
    if (globalKeys_)
        return;
    onKbdFct_ = nullptr;
    if (activeSoftKeys_) {
        activeSoftKeys_->Blank();
        activeSoftKeys_ = nullptr;
    }
}

void OnSet::PostLaunch(const OnSet& saved)
{
    // Restored first, so that the saved flag, not one changed during the launch, decides whether
    // the rest is restored.
    globalKeys_ = saved.globalKeys_;
    if (globalKeys_)
        return;
    onKbdFct_ = saved.onKbdFct_;
    activeSoftKeys_ = saved.activeSoftKeys_;
    if (activeSoftKeys_)
        activeSoftKeys_->Paint();
}
