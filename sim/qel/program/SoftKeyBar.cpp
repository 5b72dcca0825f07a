#include "program/SoftKeyBar.h"

#include <unordered_set>

namespace {

// The bars alive now (the language thread only).
std::unordered_set<const SoftKeyBar*>& LiveSoftKeyBars()
{
    static std::unordered_set<const SoftKeyBar*> live;
    return live;
}

}  // namespace

SoftKeyBar::SoftKeyBar()
{
    LiveSoftKeyBars().insert(this);
}

SoftKeyBar::~SoftKeyBar()
{
    LiveSoftKeyBars().erase(this);
}

bool SoftKeyBar::IsLive(const SoftKeyBar* bar)
{
    return bar && LiveSoftKeyBars().count(bar) != 0;
}
