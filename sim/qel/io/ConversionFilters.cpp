/*
 * Converts text one character at a time: line ends, tabs, backslash escapes, two-byte key codes
 * and single-character replacement. Filters that can make several characters from one put them at
 * the back of their queue and return the front, so the order holds and the rest comes out through
 * NextChar. A filter that needs more input before it can decide returns -1, and those built on
 * HungryBuffer also set hungry_ so that NextChar gives nothing meanwhile. What was seen or held
 * lasts from call to call, so text may arrive in pieces, and Reset is needed before unrelated
 * text.
 */
#include "io/ConversionFilters.h"

#include <cstdio>

namespace {

constexpr short kCR = 13;
constexpr short kLF = 10;
constexpr short kTAB = 9;
constexpr short kBlank = 32;

short HexValue(short c) {
    if (c >= '0' && c <= '9')
        return static_cast<short>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<short>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<short>(c - 'A' + 10);
    return -1;
}

}  // namespace

short BaseFilter::PopBuffer() {
    if (buffer_.empty())
        return -1;
    uint8_t c = buffer_.front();
    buffer_.pop_front();
    // The byte widens from unsigned, so 255 comes out as 255 and cannot be mistaken for the -1
    // that means none.
    return c;
}

void BaseFilter::ProcessRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends) {
    for (size_t i = 0; i < count; ++i) {
        const short r = Process(static_cast<uint8_t>(run[i]));
        if (r != -1) {
            out.push_back(static_cast<char>(r));
            // The count is of bytes consumed, so input that gives nothing leaves a gap: if the
            // second of three bytes gives nothing, ends receives 1 and 3.
            ends.push_back(static_cast<uint32_t>(i + 1));
        }
    }
}

// --- line ends -------------------------------------------------------------------

short EOL_lf::Process(short c) {
    // One character in gives at most one out, at once: nothing waits in the
    // buffer (this filter is on every system file read, byte by byte).
    short before = previous_;
    // Remembered even when the character is dropped, so that CR LF LF gives two line ends: the
    // first LF belongs to the CR, the second stands alone.
    previous_ = c;
    if (c == kCR)
        return kLF;
    if (c == kLF && before == kCR)
        return -1;
    return static_cast<uint8_t>(c);
}

void EOL_lf::ProcessRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends) {
    // Process for each byte, in one loop: the files of the system are read
    // through this filter.
    const size_t base = out.size();
    const size_t ended = ends.size();
    // Both outputs are sized for the most that can come, one character per byte, and cut back to
    // what was made after the loop. Earlier contents stay in front. For a, CR, LF, b the text
    // gains a, LF, b and ends gains 1, 2, 4.
    out.resize(base + count);
    ends.resize(ended + count);
    char* to = out.data() + base;
    uint32_t* end = ends.data() + ended;
    size_t made = 0;
    short before = previous_;
    for (size_t i = 0; i < count; ++i) {
        const short c = static_cast<uint8_t>(run[i]);
        if (!(c == kLF && before == kCR)) {
            to[made] = static_cast<char>(c == kCR ? kLF : c);
            end[made++] = static_cast<uint32_t>(i + 1);
        }
        before = c;
    }
    // Kept for the next run: a CR that ends this one must still swallow an LF that begins the
    // next.
    previous_ = before;
    out.resize(base + made);
    ends.resize(ended + made);
}

void EOL_lf::Reset() {
    BaseFilter::Reset();
    previous_ = -1;
}

short EOL_crlf::Process(short c) {
    short before = previous_;
    previous_ = c;
    if (c == kLF) {
        // A CR goes out at once, and its LF is added only when the next character shows that none
        // came. So LF alone gives CR LF, and CR X gives CR LF X.
        if (before != kCR)
            AddBuffer(kCR);
        return Emit(kLF);
    }
    if (before == kCR)
        AddBuffer(kLF);
    return Emit(static_cast<uint8_t>(c));
}

void EOL_crlf::Reset() {
    BaseFilter::Reset();
    previous_ = -1;
}

short EOL_lf2::Process(short c) {
    short before = previous_;
    previous_ = c;
    if (before == kCR) {
        // The CR held back becomes a blank before an LF, else an LF.
        if (c == kLF) {
            // The blank keeps the length equal: CR LF gives blank LF, and CR X gives LF X, two
            // characters out for two in. Only a CR still held at the end is not matched.
            AddBuffer(kBlank);
            return Emit(kLF);
        }
        AddBuffer(kLF);
        if (c == kCR)
            return NextChar();   // this CR is held in its turn
        return Emit(static_cast<uint8_t>(c));
    }
    if (c == kCR)
        return -1;
    return Emit(static_cast<uint8_t>(c));
}

void EOL_lf2::Reset() {
    BaseFilter::Reset();
    previous_ = -1;
}

short EOL_cr::Process(short c) {
    short before = previous_;
    previous_ = c;
    if (c == kLF)
        return before == kCR ? -1 : Emit(kCR);
    return Emit(static_cast<uint8_t>(c));
}

void EOL_cr::Reset() {
    BaseFilter::Reset();
    previous_ = -1;
}

// --- tabs ------------------------------------------------------------------------

short TABCompress::Process(short c) {
    // Blanks are held until a tab stop or another character decides their fate. With width 8 and
    // "ab" before them, five blanks are held and the sixth, reaching column 8, sends one TAB for
    // all six. Width 0 turns each blank into a TAB; a negative width lets blanks through.
    if (c == kBlank && width_ >= 0) {
        ++column_;
        if (width_ == 0 || column_ % width_ == 0) {
            // The last blank before a stop: it and the blanks held become a TAB.
            heldBlanks_ = 0;
            hungry_ = false;
            return Emit(kTAB);
        }
        ++heldBlanks_;
        hungry_ = true;
        return -1;
    }
    // The blanks fell short of a stop, so they go out as they were, queued ahead of c.
    for (; heldBlanks_ > 0; --heldBlanks_)
        AddBuffer(kBlank);
    hungry_ = false;
    // A line end restarts the columns, and a TAB moves to the next stop: with width 8, column 3
    // becomes 8 and column 8 becomes 16.
    if (c == kCR || c == kLF)
        column_ = 0;
    else if (c == kTAB && width_ > 0)
        column_ += width_ - column_ % width_;
    else
        ++column_;
    return Emit(static_cast<uint8_t>(c));
}

void TABCompress::Reset() {
    HungryBuffer::Reset();
    column_ = 0;
    heldBlanks_ = 0;
}

short TABExpand::Process(short c) {
    if (c == kTAB) {
        if (width_ <= 0 || column_ % width_ == 0)
            return -1;
        // With width 8 and column 3, five blanks go out and the column becomes 8.
        long blanks = width_ - column_ % width_;
        column_ += blanks;
        for (; blanks > 0; --blanks)
            AddBuffer(kBlank);
        return NextChar();
    }
    if (c == kCR || c == kLF)
        column_ = 0;
    else
        ++column_;
    return Emit(static_cast<uint8_t>(c));
}

void TABExpand::Reset() {
    HungryBuffer::Reset();
    column_ = 0;
}

// --- backslash escapes ---------------------------------------------------------------

short ESCCompress::Process(short c) {
    switch (state_) {
    case State::AfterBackslash:
        return _startEscape(c);
    case State::Number:
        return _numberDigit(c);
    case State::Plain:
        break;
    }
    if (c == '\\') {
        state_ = State::AfterBackslash;
        hungry_ = true;
        return -1;
    }
    return Emit(static_cast<uint8_t>(c));
}

short ESCCompress::_startEscape(short c) {
    state_ = State::Plain;
    hungry_ = false;
    switch (c) {
    case '"': return Emit('"');
    case '\\': return Emit('\\');
    case 'a': return Emit(7);
    case 'b': return Emit(8);
    case 'f': return Emit(12);
    case 'n': return Emit(10);
    case 'r': return Emit(13);
    case 't': return Emit(9);
    case 'x':
    case 'X':
        // Up to two hexadecimal digits follow: \x41 gives byte 65.
        state_ = State::Number;
        radix_ = 16;
        maxDigits_ = 2;
        digits_ = 0;
        value_ = 0;
        hungry_ = true;
        return -1;
    default:
        break;
    }
    if (c >= '0' && c <= '9') {
        // The first digit is already part of the value, and up to two more follow. The number is
        // decimal, not octal: \065 gives byte 65.
        state_ = State::Number;
        radix_ = 10;
        maxDigits_ = 3;
        digits_ = 1;
        value_ = c - '0';
        hungry_ = true;
        return -1;
    }
    // Not an escape: the backslash and the character pass unchanged.
    AddBuffer('\\');
    return Emit(static_cast<uint8_t>(c));
}

short ESCCompress::_numberDigit(short c) {
    short digit = radix_ == 16 ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit >= 0) {
        value_ = value_ * radix_ + digit;
        // At the largest digit count the value goes out without waiting for another character.
        // Only its low byte is kept, so \300 gives 44.
        if (++digits_ < maxDigits_)
            return -1;
        state_ = State::Plain;
        hungry_ = false;
        return Emit(static_cast<uint8_t>(value_ & 0xFF));
    }
    // The number ends here; the character that ended it follows the value.
    // A backslash there starts the next escape.
    state_ = State::Plain;
    hungry_ = false;
    AddBuffer(static_cast<uint8_t>(value_ & 0xFF));
    if (c == '\\') {
        // Taken before hungry_ is set, because NextChar gives nothing while the filter is hungry.
        // In \9\n the 9 goes out here, and the second backslash then begins the newline escape.
        short out = NextChar();
        state_ = State::AfterBackslash;
        hungry_ = true;
        return out;
    }
    return Emit(static_cast<uint8_t>(c));
}

void ESCCompress::Finish() {
    // A text ending in \7 is still waiting for further digits, so its byte 7 is completed here and
    // fetched through NextChar. A final backslash, or \x with no digit, is not completed.
    if (state_ == State::Number && digits_ > 0) {
        state_ = State::Plain;
        hungry_ = false;
        AddBuffer(static_cast<uint8_t>(value_ & 0xFF));
    }
}

void ESCCompress::Reset() {
    HungryBuffer::Reset();
    // maxDigits_ needs no reset, since each number sets it when it starts.
    state_ = State::Plain;
    radix_ = 0;
    digits_ = 0;
    value_ = 0;
}

short ESCExpand::Process(short c) {
    uint8_t b = static_cast<uint8_t>(c);
    const char* named = nullptr;
    switch (b) {
    case 7: named = "a"; break;
    case 8: named = "b"; break;
    case 9: named = "t"; break;
    case 10: named = "n"; break;
    case 12: named = "f"; break;
    case 13: named = "r"; break;
    case '"': named = "\""; break;
    default: break;
    }
    if (!named && b >= 32 && b <= 126)
        return Emit(b);
    // Numbers are padded to three digits, the most that ESCCompress reads, so a digit that follows
    // is not drawn in: byte 1 and then '5' give \0015, which reads back as the same two.
    char text[16];
    if (named)
        std::snprintf(text, sizeof text, "\\%s", named);
    else
        std::snprintf(text, sizeof text, "\\%03u", static_cast<unsigned>(b));
    for (const char* p = text; *p; ++p)
        AddBuffer(static_cast<uint8_t>(*p));
    return NextChar();
}

// --- key codes -----------------------------------------------------------------------

short KBDCompress::Process(short c) {
    // Input comes in pairs, high byte first. A high byte of 0 passes the low byte alone, so 0, 65
    // gives A; otherwise 1, 72 gives the text \k0148.
    if (high_ < 0) {
        high_ = static_cast<short>(c & 0xFF);
        hungry_ = true;
        return -1;
    }
    short high = high_;
    high_ = -1;
    hungry_ = false;
    if (high == 0)
        return Emit(static_cast<uint8_t>(c));
    char text[16];
    std::snprintf(text, sizeof text, "\\k%02x%02x", static_cast<unsigned>(high),
                  static_cast<unsigned>(c & 0xFF));
    for (const char* p = text; *p; ++p)
        AddBuffer(static_cast<uint8_t>(*p));
    return NextChar();
}

void KBDCompress::Reset() {
    HungryBuffer::Reset();
    high_ = -1;
}

short KBDExpand::Process(short c) {
    switch (state_) {
    case State::Plain:
        if (c == '\\') {
            state_ = State::AfterBackslash;
            hungry_ = true;
            return -1;
        }
        // The reverse of KBDCompress: a plain character becomes a pair, and the 0 is returned
        // first while the character waits in the queue.
        AddBuffer(0);
        return Emit(static_cast<uint8_t>(c));
    case State::AfterBackslash:
        if (c == 'k') {
            state_ = State::HexDigits;
            collected_ = 0;
            half_[0] = half_[1] = 0;
            return -1;
        }
        // No key code after all, so the held backslash and this character each become a pair of
        // their own.
        state_ = State::Plain;
        hungry_ = false;
        AddBuffer(0);
        AddBuffer('\\');
        AddBuffer(0);
        return Emit(static_cast<uint8_t>(c));
    case State::HexDigits:
        break;
    }
    // The first two digits fill half 0 and the next two half 1, so \k0148 gives the bytes 1 and
    // 72.
    int half = collected_ / 2;
    short digit = HexValue(c);
    if (digit >= 0) {
        half_[half] = static_cast<uint8_t>(half_[half] * 16 + digit);
        ++collected_;
    } else {
        // A character that is no hexadecimal digit ends this half early.
        collected_ = static_cast<short>((half + 1) * 2);
    }
    if (collected_ < 4)
        return -1;
    state_ = State::Plain;
    hungry_ = false;
    AddBuffer(half_[0]);
    return Emit(half_[1]);
}

void KBDExpand::Reset() {
    HungryBuffer::Reset();
    state_ = State::Plain;
    collected_ = 0;
}

// --- character converter -----------------------------------------------------------------

short CHARConvert::Process(short c) {
    // Holds the raw input character, not its replacement, so a run is recognised by what came in.
    short before = previous_;
    previous_ = c;
    if (c == '"' && trackQuotes_) {
        insideQuotes_ = !insideQuotes_;
        return Emit('"');
    }
    if (insideQuotes_ || c != from_)
        return Emit(static_cast<uint8_t>(c));
    // With collapse_ set, a run gives one replacement: turning a into b, "aaxa" becomes "bxb".
    if (collapse_ && before == from_)
        return -1;
    return Emit(to_);
}

void CHARConvert::Reset() {
    BaseFilter::Reset();
    previous_ = -1;
}
