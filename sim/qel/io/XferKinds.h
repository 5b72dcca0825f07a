#pragma once

#include <string>

#include "io/Xfer.h"

// A transfer that shows progress dots and errors on the display.
class DisplayedXfer : public Xfer {
public:
    DisplayedXfer(TimedCommLink& link, IOPath* display) : Xfer(true, true, link, display) {}
};

// A transfer that shows nothing: only the result tells how it went.
class BackgroundXfer : public Xfer {
public:
    BackgroundXfer(bool reportErrors, bool reportProgress, TimedCommLink& link)
        : Xfer(reportErrors, reportProgress, link) {}
    void ReportError() override {}
    void ReportProgress(unsigned short, unsigned short) override {}
};

// The bytes of a path transfer: the path's readable bytes going out, the
// received ones appended to it.
short PathXferSource(IOPath* path);
short PathXferDest(IOPath* path, char ch);

// The block transfer over an I/O path, on a transfer kind that decides what
// is shown (it keeps that kind's constructor).
template <class Shown>
class PathTransfer : public Shown {
public:
    using Shown::Shown;

    // Sends the path's readable bytes, or receives into the path.
    int32_t Send(IOPath* p)
    {
        path_ = p;
        return Xfer::Send();
    }
    int32_t Receive(IOPath* p)
    {
        path_ = p;
        return Xfer::Receive();
    }

    short Source() override { return PathXferSource(path_); }
    short Dest(char ch) override { return PathXferDest(path_, ch); }

private:
    IOPath* path_ = nullptr;
};

// Progress dots and errors on the display: the BLKSEND and BLKREC keywords
// and the legacy file exchange.
using PathXfer = PathTransfer<DisplayedXfer>;
// Nothing shown: the exchange's background transfers.
using PathBGXfer = PathTransfer<BackgroundXfer>;

class StringBGXfer : public BackgroundXfer {
public:
    StringBGXfer(bool reportErrors, bool reportProgress, TimedCommLink& link)
        : BackgroundXfer(reportErrors, reportProgress, link) {}

    // Sends a copy of s.
    int32_t Send(const std::string& s);
    // Appends the received bytes to s.
    int32_t Receive(std::string& s);

    short Source() override;
    short Dest(char ch) override;

private:
    std::string text;
    size_t read_pos = 0;
    std::string* dest = &text;
};
