/*
 * Builds a chain of filters from a string of letters and passes characters through them in order.
 * Define creates the filters; FilterPush feeds in one character and gives at most one back, and
 * FilterPull is then called until it returns -1 to fetch what else is ready. Add does both for one
 * character, and AddLine does it for a whole text and then flushes the chain. PushRun, Save and
 * Restore are a faster way for chains of a single filter that holds nothing.
 */
#include "io/PathFilter.h"

#include <cctype>

#include "io/ConversionFilters.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void PathFilter::Define(const char* letters) {
    filters_.clear();
    mayHold_ = false;
    if (!letters || !*letters) {
        definition_.clear();
        growth_ = 1;
        return;
    }
    // The definition keeps the letters as given, including those that end up adding no filter.
    definition_ = letters ? letters : "";
    const std::string& d = definition_;
    // The chain's worst-case lengthening so far; see kMaxGrowth.
    long growth = 1;
    auto add = [&](std::unique_ptr<BaseFilter> filter, long factor) {
        // A filter that does not fit is dropped, but later letters are still tried. Five S give
        // 4*4*4*4*4 = 1024, which is just allowed; a sixth is left out, while an e after it still
        // goes in.
        if (growth * factor > kMaxGrowth)
            return;
        growth *= factor;
        filters_.push_back(std::move(filter));
    };
    size_t i = 0;
    while (i < d.size() && filters_.size() < kMaxFilters) {
        char letter = d[i++];
        switch (letter) {
        case 'e': add(std::make_unique<EOL_lf>(), 1); break;
        case 'E': add(std::make_unique<EOL_crlf>(), 2); break;
        case 'g': add(std::make_unique<EOL_lf2>(), 1); break;
        case 'n': add(std::make_unique<EOL_cr>(), 1); break;
        case 's': add(std::make_unique<ESCCompress>(), 1); break;
        case 'S': add(std::make_unique<ESCExpand>(), 4); break;
        case 'k': add(std::make_unique<KBDCompress>(), 3); break;
        case 'K': add(std::make_unique<KBDExpand>(), 2); break;
        case 't':
        case 'T': {
            // The digits right after the letter give the width; none: 8.
            short width = 8;
            // Every digit is consumed even once the value is large, so none is left to be read as
            // a letter. For 99999 the value grows from 9999 to 99999 and is then cut to 32767.
            if (i < d.size() && IsDigit(d[i])) {
                long value = 0;
                for (; i < d.size() && IsDigit(d[i]); ++i)
                    if (value < 0x7FFF)
                        value = value * 10 + (d[i] - '0');
                width = static_cast<short>(value > 0x7FFF ? 0x7FFF : value);
            }
            // T counts with its width in the growth, so T2000 is left out. Widths 0 and 1 count as
            // 1, which keeps the product from falling to 0.
            if (letter == 't')
                add(std::make_unique<TABCompress>(width), 1);
            else
                add(std::make_unique<TABExpand>(width), width > 1 ? width : 1);
            break;
        }
        case 'C':
        case 'c':
            // Both characters must be there; otherwise only the letter goes.
            if (i + 1 < d.size()) {
                add(std::make_unique<CHARConvert>(letter, static_cast<uint8_t>(d[i]),
                                                  static_cast<uint8_t>(d[i + 1])),
                    1);
                // The two characters are skipped as data: "cek" defines one filter and adds none
                // for e or k.
                i += 2;
            }
            break;
        default:
            break;   // no filter of that name: the character is skipped
        }
    }
    growth_ = growth;
    for (const auto& filter : filters_)
        mayHold_ = mayHold_ || !filter->HoldsNothing();
}

void PathFilter::Reset() {
    for (auto& f : filters_)
        f->Reset();
}

short PathFilter::FilterPush(short ch) {
    return _FilterPush(ch, 0);
}

short PathFilter::_FilterPush(short ch, size_t depth) {
    if (depth >= filters_.size())
        return ch;
    BaseFilter& filter = *filters_[depth];
    short c = filter.Process(ch);
    // -1 means the filter gave nothing out for this character; the last filter's result is the
    // chain's result.
    if (c == -1 || depth + 1 == filters_.size())
        return c;
    // The filters after this one kept c, so this one is asked for its next character until
    // something reaches the end. What it still holds after that waits for FilterPull.
    for (;;) {
        short r = _FilterPush(c, depth + 1);
        if (r != -1)
            return r;
        c = filter.NextChar();
        if (c == -1)
            return -1;
    }
}

short PathFilter::FilterPull() {
    if (!mayHold_)
        return -1;
    // From the end of the chain toward its start: the last filter holding a
    // character gives it, and it goes through the filters after it.
    for (size_t i = filters_.size(); i-- > 0;) {
        // Later filters hold earlier text, so emptying them first keeps the characters in order. A
        // -1 from the push means the rest of the chain kept the character, and the next one is
        // tried.
        for (short c = filters_[i]->NextChar(); c != -1; c = filters_[i]->NextChar()) {
            short r = _FilterPush(c, i + 1);
            if (r != -1)
                return r;
        }
    }
    return -1;
}

bool PathFilter::FreshAfter(uint8_t c) const {
    return filters_.empty() || (filters_.size() == 1 && !mayHold_ && filters_.front()->FreshAfter(c));
}

bool PathFilter::PushRun(const char* run, size_t count, std::string& out, std::vector<uint32_t>& ends) {
    // Save tests the same condition, so a chain it can copy is one that PushRun accepts; keep the
    // two in step.
    if (filters_.size() != 1 || mayHold_)
        return false;
    filters_.front()->ProcessRun(run, count, out, ends);
    return true;
}

std::unique_ptr<BaseFilter> PathFilter::Save() const {
    if (filters_.size() != 1 || mayHold_)
        return nullptr;
    return filters_.front()->Clone();
}

void PathFilter::Restore(std::unique_ptr<BaseFilter> saved) {
    // Nothing checks where saved came from, so Define must not run between Save and Restore.
    if (saved && filters_.size() == 1)
        filters_.front() = std::move(saved);
}

void PathFilter::_CollectBufferedData(std::string& out) {
    for (size_t i = filters_.size(); i-- > 0;) {
        filters_[i]->Finish();
        for (short c = filters_[i]->NextChar(); c != -1; c = filters_[i]->NextChar())
            out.push_back(static_cast<char>(c));
    }
}

bool PathFilter::Add(short ch, std::string& out) {
    if (filters_.empty())
        return false;
    // Earlier content of out is lost, so a caller that collects text must append each result
    // itself, as AddLine does. With an empty chain out stays untouched.
    out.clear();
    if (ch == -1) {
        _CollectBufferedData(out);
        return true;
    }
    short r = FilterPush(ch);
    if (r != -1)
        out.push_back(static_cast<char>(r));
    // One character may turn into several, and all that are ready must leave before the next goes
    // in.
    for (short p = FilterPull(); p != -1; p = FilterPull())
        out.push_back(static_cast<char>(p));
    return true;
}

void PathFilter::AddLine(const std::string& text, std::string& out) {
    // This happens before text is read, so text and out must be different strings.
    out.clear();
    if (filters_.empty()) {
        out = text;   // an empty chain passes everything
        return;
    }
    std::string piece;
    for (char c : text) {
        // Without the unsigned cast, byte 0xFF could arrive as -1 and flush the chain in the
        // middle of the text.
        Add(static_cast<uint8_t>(c), piece);
        out += piece;
    }
    Add(-1, piece);
    out += piece;
}

void PathFilter::AddLine(const char* text, std::string& out) {
    AddLine(std::string(text ? text : ""), out);
}

std::string ExpandEscapes(const std::string& text) {
    // The chain is new for each call, so no state passes from one text to the next.
    PathFilter chain("S");
    std::string out;
    chain.AddLine(text, out);
    return out;
}

std::string CondenseEscapes(const std::string& text) {
    PathFilter chain("s");
    std::string out;
    chain.AddLine(text, out);
    return out;
}
