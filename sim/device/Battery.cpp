#include "device/Battery.h"

#include <cstdio>
#include <cstring>

#include "device/clock/ClockFunctions.h"
#include "device/screen/DisplayFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "device/KeyboardFunctions.h"
#include "device/LanguageThreadSide.h"

namespace {

constexpr int16_t kBatteryTickConsumer = 0;
constexpr short kCountdownSeconds = 60;
constexpr short kNoticeRow = 1;
constexpr short kNoticeColumn = 10;
constexpr unsigned long kLowBeepMs = 250;
constexpr unsigned long kCriticalBeepMs = 500;

const char* const battOK = "   Battery OK now   ";
const char* const low = "   Low Battery !!   ";
const char* const crit = " %d s to Power Off! ";

// The warning state (language thread).
short enableWarnings = 1;
int countdown = kCountdownSeconds;
short last_low = 0;
short last_crit = 0;
short lowPhase = 0;

// Writes a notice straight into the text screen, from row 1, column 10.
void ShowNotice(const char* text, DispEnhance attribute)
{
    const size_t length = std::strlen(text);
    const MRect where = MakeMRect(kNoticeColumn, kNoticeRow, static_cast<short>(kNoticeColumn - 1 + length),
                                  kNoticeRow);
    lcd_puttext(&where, reinterpret_cast<const uint8_t*>(text), length);
    lcd_block_attrib(&where, attribute);
}

void WarningLow()
{
    if (lowPhase == 1) {
        ShowNotice(low, deEnhanced3);
        kbd_beeper(kLowBeepMs);
    }
    lowPhase = static_cast<short>(1 - lowPhase);
}

void WarningCritical()
{
    // Kept at 0 once reached: every later tick powers off again.
    if (countdown > 0)
        --countdown;
    if (countdown <= 0) {
        GoodbyeCruelWorld();
    } else {
        char text[32];
        std::snprintf(text, sizeof text, crit, countdown);
        ShowNotice(text, deEnhanced1);
    }
    kbd_beeper(kCriticalBeepMs);
}

// The first step in a state only arms its warning; the action then runs once
// per tick of the clock. A tick that came before the arming does not count.
void ProcessSignal(short& flag, void (*action)())
{
    const bool ticked = HasTicked(kBatteryTickConsumer);
    if (flag && ticked)
        action();
    flag = 1;
}

}  // namespace

short GetBatteryState()
{
    return TheLanguageSide ? static_cast<short>(TheLanguageSide->_qelBatteryState()) : kBatteryOK;
}

void Restart() {}

void PowerOff() {}

void GoodbyeCruelWorld()
{
    if (flash_state() == 0)
        flash_unmount();
    file_workflush();
    PowerOff();
}

void BatteryWarnEnable(short flag)
{
    enableWarnings = flag != 0 ? 1 : 0;
}

void BattStatusCheck()
{
    if (!enableWarnings)
        return;
    const int32_t state = TheLanguageSide ? TheLanguageSide->_qelBatteryStateNow() : kBatteryOK;
    switch (state) {
    case kBatteryCritical:
        ProcessSignal(last_crit, &WarningCritical);
        break;
    case kBatteryLow:
        countdown = kCountdownSeconds;
        last_crit = 0;
        ProcessSignal(last_low, &WarningLow);
        break;
    case kBatteryOK:
        if (last_low || last_crit)
            ShowNotice(battOK, deEnhanced1);
        last_low = 0;
        last_crit = 0;
        countdown = kCountdownSeconds;
        break;
    default:
        break;
    }
}
