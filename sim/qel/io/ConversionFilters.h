#pragma once

#include "io/BaseFilter.h"

// The filter kinds of a conversion chain, one per definition letter.

// e: CR, CR LF and LF all become one LF.
class EOL_lf : public BaseFilter {
public:
    EOL_lf() : BaseFilter('e', true) {}
    short Process(short c) override;
    void ProcessRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends) override;
    void Reset() override;
    // Only a CR is remembered, and it gives out LF.
    bool FreshAfter(uint8_t c) const override { return c != '\n'; }
    std::unique_ptr<BaseFilter> Clone() const override { return std::make_unique<EOL_lf>(*this); }

private:
    short previous_ = -1;
};

// E: a lone LF or a lone CR becomes CR LF (a CR at the very end stays alone).
class EOL_crlf : public BaseFilter {
public:
    EOL_crlf() : BaseFilter('E') {}
    short Process(short c) override;
    void Reset() override;

private:
    short previous_ = -1;
};

// g: line ends to LF keeping the number of characters: CR CR gives LF LF,
// CR LF gives a blank and LF, CR X gives LF X; a CR at the very end is lost.
class EOL_lf2 : public BaseFilter {
public:
    EOL_lf2() : BaseFilter('g') {}
    short Process(short c) override;
    void Reset() override;

private:
    short previous_ = -1;
};

// n: LF becomes CR; the one LF right after a CR is dropped.
class EOL_cr : public BaseFilter {
public:
    EOL_cr() : BaseFilter('n') {}
    short Process(short c) override;
    void Reset() override;

private:
    short previous_ = -1;
};

// t<n>: runs of blanks that reach a tab stop become one TAB.
class TABCompress : public HungryBuffer {
public:
    explicit TABCompress(short width) : HungryBuffer('t'), width_(width) {}
    short Process(short c) override;
    void Reset() override;

private:
    short width_;
    long column_ = 0;
    long heldBlanks_ = 0;
};

// T<n>: a TAB becomes the blanks up to the next tab stop.
class TABExpand : public HungryBuffer {
public:
    explicit TABExpand(short width) : HungryBuffer('T'), width_(width) {}
    short Process(short c) override;
    void Reset() override;

private:
    short width_;
    long column_ = 0;
};

// s: backslash escapes back into bytes.
class ESCCompress : public HungryBuffer {
public:
    ESCCompress() : HungryBuffer('s') {}
    short Process(short c) override;
    void Reset() override;
    // A number escape that has its digits is complete at the end of a text.
    void Finish() override;

private:
    enum class State { Plain, AfterBackslash, Number };
    short _startEscape(short c);
    short _numberDigit(short c);

    State state_ = State::Plain;
    short radix_ = 0;
    short digits_ = 0;
    short maxDigits_ = 0;
    long value_ = 0;
};

// S: bytes into their backslash escapes (the backslash itself is kept as is).
class ESCExpand : public BaseFilter {
public:
    ESCExpand() : BaseFilter('S') {}
    short Process(short c) override;
};

// k: key codes (two bytes, high first) into text.
class KBDCompress : public HungryBuffer {
public:
    KBDCompress() : HungryBuffer('k') {}
    short Process(short c) override;
    void Reset() override;

private:
    short high_ = -1;
};

// K: text into key codes (two bytes, high first).
class KBDExpand : public HungryBuffer {
public:
    KBDExpand() : HungryBuffer('K') {}
    short Process(short c) override;
    void Reset() override;

private:
    enum class State { Plain, AfterBackslash, HexDigits };

    State state_ = State::Plain;
    short collected_ = 0;   // hexadecimal positions taken after "\k"
    uint8_t half_[2] = {0, 0};
};

// C<x><y> and c<x><y>: x becomes y outside double quotes; with c a run of x
// gives one y.
class CHARConvert : public BaseFilter {
public:
    CHARConvert(char letter, uint8_t from, uint8_t to)
        : BaseFilter(letter), from_(from), to_(to), collapse_(letter == 'c'), trackQuotes_(from != '"') {}
    short Process(short c) override;
    void Reset() override;

private:
    uint8_t from_;
    uint8_t to_;
    bool collapse_;
    bool trackQuotes_;
    bool insideQuotes_ = false;
    short previous_ = -1;
};
