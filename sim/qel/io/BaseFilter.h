#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// One conversion filter of a chain. Characters are 16-bit values; -1 means
// "none". Process() takes one character and gives the first character it puts
// out now (or -1); further output waits in the filter's buffer and comes out
// through NextChar().
class BaseFilter {
public:
    // A filter made with holdsNothing gives out what each character makes
    // at once and never keeps a character in its buffer, so that a chain
    // need not ask it for waiting ones.
    explicit BaseFilter(char letter, bool holdsNothing = false) : letter_(letter), holdsNothing_(holdsNothing) {}
    virtual ~BaseFilter() = default;
    BaseFilter& operator=(const BaseFilter&) = delete;

    virtual short Process(short c) { return c; }
    // For a filter that holds nothing: Process for each byte of a run, in
    // order, appending what each gives to out and, for each character so
    // given, the number of run bytes taken by then to ends. A filter may
    // override it with one loop of its own.
    virtual void ProcessRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends);
    virtual short NextChar() { return PopBuffer(); }
    virtual void Reset() { ResetBuffer(); }
    // The text being converted has ended (a line conversion, not a stream,
    // which may still receive more): a filter that can complete what it
    // holds puts it into its buffer.
    virtual void Finish() {}

    char Letter() const { return letter_; }
    bool HoldsNothing() const { return holdsNothing_; }
    // A copy of the filter as it stands, to go back to: null for a filter
    // that does not offer one.
    virtual std::unique_ptr<BaseFilter> Clone() const { return nullptr; }
    // Whether the filter, having just given out c, goes on as a fresh one
    // would (as after Reset): false unless a filter knows it.
    virtual bool FreshAfter(uint8_t c) const { return false; }

protected:
    // For Clone alone.
    BaseFilter(const BaseFilter&) = default;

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
    bool holdsNothing_;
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
