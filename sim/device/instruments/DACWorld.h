#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The instrument's 20 analog outputs: each channel has a fixed range and
// resolution and the value last set. Used from the language thread only
// (showAll excepted, which the main window calls before the language thread
// starts); the window learns values from dacChanged, queued.
class DACWorld : public QObject {
    Q_OBJECT
public:
    static constexpr int ChannelCount = 20;

    explicit DACWorld(QObject* parent = nullptr);
    DACWorld(const DACWorld&) = delete;
    DACWorld& operator=(const DACWorld&) = delete;

    // Every channel back to its range, with the value 0.
    void Reset();

    static int Count() { return ChannelCount; }
    // 0.0 for a channel outside 0 to 19.
    double Minimum(int ch) const;
    double Maximum(int ch) const;
    double Resolution(int ch) const;
    double Voltage(int ch) const;
    // Clamps the value into the channel's range and stores it as it is (the
    // resolution is only reported); a channel outside 0 to 19 is ignored.
    void Set(int ch, double value);
    // The channel numbers 0 to 19 and their values.
    void GetValues(std::vector<short>& channels, std::vector<float>& values) const;

    // The channels' names for the window, in channel order.
    static QStringList channelNames();

signals:
    // A channel and its value in Qt's general real form.
    void dacChanged(int channel, QString value);

public slots:
    // Announces every channel's value, in channel order.
    void showAll();

private:
    static bool valid(int ch) { return ch >= 0 && ch < ChannelCount; }
    void _Set(int ch, double minimum, double maximum, int bits);
    void announce(int ch);

    std::array<double, ChannelCount> minimum_{};
    std::array<double, ChannelCount> maximum_{};
    std::array<double, ChannelCount> resolution_{};
    std::array<double, ChannelCount> value_{};
};
