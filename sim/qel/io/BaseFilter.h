#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// One conversion filter of a chain. Characters are 16-bit values; -1 means
// "none". Process() takes one character and gives the first character it puts
// out now (or -1); further output waits in the filter's buffer and comes out
// through NextChar().
class BaseFilter {
public:
    explicit BaseFilter(char letter) : letter_(letter) {}
    virtual ~BaseFilter() = default;
    BaseFilter(const BaseFilter&) = delete;
    BaseFilter& operator=(const BaseFilter&) = delete;

    virtual short Process(short c) { return c; }
    virtual short NextChar() { return PopBuffer(); }
    virtual void Reset() { ResetBuffer(); }
    // The text being converted has ended (a line conversion, not a stream,
    // which may still receive more): a filter that can complete what it
    // holds puts it into its buffer.
    virtual void Finish() {}

    char Letter() const { return letter_; }

protected:
    void AddBuffer(uint8_t c) { buffer_.push_back(c); }
    short PopBuffer();
    void ResetBuffer() { buffer_.clear(); }
    bool BufferEmpty() const { return buffer_.empty(); }
    size_t BufferCount() const { return buffer_.size(); }

    // Puts c into the buffer and gives the first waiting character: the way a
    // filter passes on what it made while keeping the order of its output.
    short Emit(uint8_t c) {
        AddBuffer(c);
        return NextChar();
    }

private:
    char letter_;
    std::deque<uint8_t> buffer_;
};

// A filter that collects a sequence before it knows what to put out: while it
// is hungry its buffer is held back.
class HungryBuffer : public BaseFilter {
public:
    using BaseFilter::BaseFilter;

    short NextChar() override { return hungry_ ? -1 : PopBuffer(); }
    void Reset() override {
        BaseFilter::Reset();
        hungry_ = false;
    }

protected:
    bool hungry_ = false;
};
