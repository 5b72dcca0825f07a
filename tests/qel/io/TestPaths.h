#pragma once

#include <string>

#include "io/IOPath.h"

// A device-like path for tests: it records what it accepts and refuses every
// byte once its limit is reached; it reads from a fixed text.
class RecordingPath : public IOPath {
public:
    explicit RecordingPath(long limit = -1, std::string input = {})
        : IOPath(ptDisplay, true), limit_(limit), input_(std::move(input)) {}

    short _add_char(char b) override {
        if (limit_ >= 0 && static_cast<long>(written.size()) >= limit_) {
            error = peWriteRefused;
            return -1;
        }
        written.push_back(b);
        return static_cast<unsigned char>(b);
    }
    short _get_char() override {
        if (next_ >= input_.size()) {
            error = peNothingToRead;
            return -1;
        }
        return static_cast<unsigned char>(input_[next_++]);
    }
    unsigned long GetEmpty() override { return next_; }
    unsigned long GetFill() override { return written.size(); }

    std::string written;

private:
    long limit_;
    std::string input_;
    size_t next_ = 0;
};
