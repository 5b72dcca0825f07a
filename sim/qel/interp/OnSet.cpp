#include "interp/OnSet.h"

OnSet::BarDrawing& OnSet::Drawing()
{
    static BarDrawing drawing;
    return drawing;
}

void OnSet::PreLaunch()
{
    if (globalKeys_)
        return;
    onKbdFct_ = nullptr;
    if (activeSoftKeys_) {
        if (Drawing().blank)
            Drawing().blank(activeSoftKeys_);
        activeSoftKeys_ = nullptr;
    }
}

void OnSet::PostLaunch(const OnSet& saved)
{
    globalKeys_ = saved.globalKeys_;
    if (globalKeys_)
        return;
    onKbdFct_ = saved.onKbdFct_;
    activeSoftKeys_ = saved.activeSoftKeys_;
    if (activeSoftKeys_ && Drawing().paint)
        Drawing().paint(activeSoftKeys_);
}
