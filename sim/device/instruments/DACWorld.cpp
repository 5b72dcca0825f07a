/*
 * Keeps a range, a step size and a last-set value for each analog output, and passes values on as
 * text through dacChanged. Set clamps, stores and then announces one channel, while showAll
 * announces what is stored without changing it. Reset reloads the tables silently, so a listener
 * learns of the zeros only from a later showAll or Set. The arrays have no lock, so calls must not
 * overlap between threads.
 */
#include "device/instruments/DACWorld.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

DACWorld::DACWorld(QObject* parent) : QObject(parent)
{
    Reset();
}

void DACWorld::Reset()
{
    for (int ch = 0; ch < ChannelCount; ++ch) {
        if (ch < 4)
            _Set(ch, -5000.0, 5000.0, 12);
        else if (ch < 12)
            _Set(ch, 0.0, 5000.0, 8);
        else
            _Set(ch, -5000.0, 5000.0, 8);
    }
}

void DACWorld::_Set(int ch, double minimum, double maximum, int bits)
{
    minimum_[ch] = minimum;
    maximum_[ch] = maximum;
    // ldexp(1.0, bits) is 2 to the power bits: 12 bits over -5000 to 5000 give 10000 / 4096 =
    // 2.44140625, and 8 bits over 0 to 5000 give 5000 / 256 = 19.53125.
    resolution_[ch] = (maximum - minimum) / std::ldexp(1.0, bits);
    // Zero lies inside each range that Reset passes, so the stored value starts within its limits.
    value_[ch] = 0.0;
}

double DACWorld::Minimum(int ch) const
{
    return valid(ch) ? minimum_[ch] : 0.0;
}

double DACWorld::Maximum(int ch) const
{
    return valid(ch) ? maximum_[ch] : 0.0;
}

double DACWorld::Resolution(int ch) const
{
    return valid(ch) ? resolution_[ch] : 0.0;
}

double DACWorld::Voltage(int ch) const
{
    return valid(ch) ? value_[ch] : 0.0;
}

void DACWorld::Set(int ch, double value)
{
    if (!valid(ch))
        return;
    // On channel 5, for example, 6000 is stored as 5000 and -20 as 0.
    if (value > maximum_[ch])
        value = maximum_[ch];
    else if (value < minimum_[ch])
        value = minimum_[ch];
    value_[ch] = value;
    // Sent even when the stored value did not change.
    announce(ch);
}

void DACWorld::GetValues(std::vector<short>& channels, std::vector<float>& values) const
{
    channels.clear();
    values.clear();
    for (int ch = 0; ch < ChannelCount; ++ch) {
        channels.push_back(static_cast<short>(ch));
        values.push_back(static_cast<float>(value_[ch]));
    }
}

QStringList DACWorld::channelNames()
{
    // The lookup context in the loop below must match the one in these markers, or the
    // translations are not found.
    static const char* const names[ChannelCount] = {
        QT_TRANSLATE_NOOP("DACWorld", "0:Flow Control"),
        QT_TRANSLATE_NOOP("DACWorld", "1:CO2 Control"),
        QT_TRANSLATE_NOOP("DACWorld", "2:Lamp Control"),
        QT_TRANSLATE_NOOP("DACWorld", "3: "),
        QT_TRANSLATE_NOOP("DACWorld", "4:Cooler Set Pt "),
        QT_TRANSLATE_NOOP("DACWorld", "5: "),
        QT_TRANSLATE_NOOP("DACWorld", "6:Pump Speed"),
        QT_TRANSLATE_NOOP("DACWorld", "7:Chamber fan"),
        QT_TRANSLATE_NOOP("DACWorld", "8: "),
        QT_TRANSLATE_NOOP("DACWorld", "9: "),
        QT_TRANSLATE_NOOP("DACWorld", "10:(RMX Far Status)"),
        QT_TRANSLATE_NOOP("DACWorld", "11:LCD Contrast"),
        QT_TRANSLATE_NOOP("DACWorld", "12:CO2 Ref Zero"),
        QT_TRANSLATE_NOOP("DACWorld", "13:CO2 Sample Zero"),
        QT_TRANSLATE_NOOP("DACWorld", "14:H2O Ref Zero"),
        QT_TRANSLATE_NOOP("DACWorld", "15:H2O Sample Zero"),
        QT_TRANSLATE_NOOP("DACWorld", "16:Flow Meter Zero"),
        QT_TRANSLATE_NOOP("DACWorld", "17:(RMX Msr)"),
        QT_TRANSLATE_NOOP("DACWorld", "18:(RMX Blue)"),
        QT_TRANSLATE_NOOP("DACWorld", "19:(RMX Far Red)"),
    };
    QStringList list;
    for (const char* name : names)
        list << QCoreApplication::translate("DACWorld", name);
    return list;
}

void DACWorld::showAll()
{
    for (int ch = 0; ch < ChannelCount; ++ch)
        announce(ch);
}

void DACWorld::announce(int ch)
{
    // The default form keeps six significant digits, so 1234.5678 is sent as 1234.57.
    emit dacChanged(ch, QStringLiteral("%1").arg(value_[ch]));
}
