#pragma once

#include <string>

#include "io/Xfer.h"

// The block transfer over an I/O path, showing progress dots and errors on
// the display (the BLKSEND and BLKREC keywords and the legacy file
// exchange).
class PathXfer : public Xfer {
public:
    PathXfer(TimedCommLink& link, IOPath* display) : Xfer(true, true, link, display) {}

    // Sends the path's readable bytes, or receives into the path.
    int32_t Send(IOPath* p);
    int32_t Receive(IOPath* p);

    short Source() override;
    short Dest(char ch) override;

protected:
    IOPath* path = nullptr;
};

// A transfer that shows nothing: only the result tells how it went.
class BackgroundXfer : public Xfer {
public:
    BackgroundXfer(bool reportErrors, bool reportProgress, TimedCommLink& link)
        : Xfer(reportErrors, reportProgress, link) {}
    void ReportError() override {}
    void ReportProgress(unsigned short, unsigned short) override {}
};

class PathBGXfer : public BackgroundXfer {
public:
    PathBGXfer(bool reportErrors, bool reportProgress, TimedCommLink& link)
        : BackgroundXfer(reportErrors, reportProgress, link) {}

    int32_t Send(IOPath* p);
    int32_t Receive(IOPath* p);

    short Source() override;
    short Dest(char ch) override;

private:
    IOPath* path = nullptr;
};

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
