// The tag language: running tag text against a tree, the replies of "?"
// leaves, and the paths that name one node.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "values/AppStop.h"
#include "values/JParseTool.h"
#include "values/MemoryBudget.h"
#include "values/TextUtils.h"
#include "xml/ChargedText.h"
#include "xml/TagOptions.h"
#include "xml/XMLInfo.h"

namespace {

char EndTagLower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The passes over a run's text step its stop poll once per this many bytes.
constexpr size_t kPollStride = 4096;

// Two polynomial hashes of lower-cased text, taken together as one key.
constexpr uint64_t kEndTagBase = 131;
constexpr uint64_t kEndTagMod1 = 1000000007;
constexpr uint64_t kEndTagMod2 = 998244353;

uint64_t EndTagKey(uint64_t h1, uint64_t h2)
{
    return (h1 << 32) | h2;
}

}  // namespace

// Every "</" of the text belongs to the name that runs from it to the first
// ">" after it; the index lists, per lower-cased name, where its end tags
// start, in increasing order: one entry of key and start per end tag,
// sorted, so that it takes 16 bytes an end tag, charged to the memory budget
// before it is made. It is built on the first search of a run, in one pass
// over the text, and a search then costs a binary search, not a scan.
class XMLEndTags {
public:
    XMLEndTags(const std::string& runText, StopPoll& poll) : text(runText), poll_(poll) {}

    // The position of the first "</name>" (any case, quotes not regarded)
    // that starts at from or later and ends by limit; npos when none does.
    size_t Find(const std::string& name, size_t from, size_t limit)
    {
        const size_t length = name.size() + 3;
        if (limit < from || limit - from < length)
            return std::string::npos;
        if (name.find('>') != std::string::npos)
            return Search(name, from, limit);
        if (!built_)
            Build();
        uint64_t h1 = 0;
        uint64_t h2 = 0;
        for (char c : name) {
            const auto code = static_cast<unsigned char>(EndTagLower(c));
            h1 = (h1 * kEndTagBase + code) % kEndTagMod1;
            h2 = (h2 * kEndTagBase + code) % kEndTagMod2;
        }
        // Another name may share the key: each start is checked.
        const uint64_t key = EndTagKey(h1, h2);
        for (auto at = std::lower_bound(entries_.begin(), entries_.end(), Entry{key, from});
             at != entries_.end() && at->key == key && at->start <= limit - length; ++at) {
            if (Matches(name, at->start))
                return at->start;
        }
        return std::string::npos;
    }

    const std::string& text;

private:
    // "</" + name + ">" at the position, the name compared without case.
    bool Matches(const std::string& name, size_t at) const
    {
        if (text[at + 2 + name.size()] != '>')
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (EndTagLower(text[at + 2 + i]) != EndTagLower(name[i]))
                return false;
        }
        return true;
    }

    // A name holding ">" is not in the index: its end tag is searched for.
    size_t Search(const std::string& name, size_t from, size_t limit) const
    {
        const std::string endTag = "</" + name + ">";
        const auto same = [](char a, char b) { return EndTagLower(a) == EndTagLower(b); };
        const auto first = text.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = text.begin() + static_cast<std::ptrdiff_t>(limit);
        const auto found = std::search(first, last, endTag.begin(), endTag.end(), same);
        return found == last ? std::string::npos : static_cast<size_t>(found - text.begin());
    }

    // The "</" waiting for a ">" all end at the same one; their names are
    // hashed from that ">" back to the earliest of them, so every character
    // is hashed once.
    void Build()
    {
        built_ = true;
        size_t count = 0;
        for (size_t at = text.find("</"); at != std::string::npos; at = text.find("</", at + 2)) {
            ++count;
            poll_.Step();
        }
        charge_.Set(count * sizeof(Entry));
        entries_.reserve(count);
        std::vector<size_t> open;
        std::vector<uint64_t> keys;
        for (size_t i = 0, nextPoll = 0; i < text.size(); ++i) {
            if (i >= nextPoll) {
                poll_.Step(kPollStride);
                nextPoll = i + kPollStride;
            }
            if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
                open.push_back(i);
                ++i;
                continue;
            }
            if (text[i] != '>' || open.empty())
                continue;
            keys.assign(open.size(), 0);
            uint64_t h1 = 0;
            uint64_t h2 = 0;
            uint64_t w1 = 1;
            uint64_t w2 = 1;
            size_t from = i;
            for (size_t k = open.size(); k > 0;) {
                if (open[k - 1] + 2 == from) {
                    keys[k - 1] = EndTagKey(h1, h2);
                    --k;
                    continue;
                }
                --from;
                const auto code = static_cast<unsigned char>(EndTagLower(text[from]));
                h1 = (h1 + code * w1) % kEndTagMod1;
                h2 = (h2 + code * w2) % kEndTagMod2;
                w1 = w1 * kEndTagBase % kEndTagMod1;
                w2 = w2 * kEndTagBase % kEndTagMod2;
            }
            for (size_t k = 0; k < open.size(); ++k)
                entries_.push_back(Entry{keys[k], open[k]});
            open.clear();
        }
        SortByKey();
    }

    // The entries come in the order of the text, so a stable sort by key
    // leaves each name's starts in order: a radix sort, 16 bits of the key a
    // pass, a pass skipped when all keys agree in those bits. Its second
    // array is charged while it lasts.
    void SortByKey()
    {
        constexpr int kDigitBits = 16;
        constexpr size_t kDigits = size_t(1) << kDigitBits;
        std::vector<Entry> other;
        std::vector<size_t> counts;
        for (int shift = 0; shift < 64; shift += kDigitBits) {
            const auto digit = [shift](const Entry& e) { return size_t(e.key >> shift) & (kDigits - 1); };
            if (entries_.empty()
                || std::all_of(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return digit(e) == digit(entries_.front()); }))
                continue;
            if (other.empty()) {
                charge_.Set(2 * entries_.size() * sizeof(Entry));
                other.resize(entries_.size());
            }
            counts.assign(kDigits, 0);
            for (const Entry& e : entries_)
                ++counts[digit(e)];
            size_t next = 0;
            for (size_t& count : counts)
                next += std::exchange(count, next);
            poll_.Step(static_cast<uint32_t>(std::min<size_t>(entries_.size(), kPollStride)));
            for (const Entry& e : entries_)
                other[counts[digit(e)]++] = e;
            entries_.swap(other);
        }
        charge_.Set(entries_.capacity() * sizeof(Entry));
    }

    struct Entry {
        uint64_t key;
        size_t start;
        bool operator<(const Entry& other) const
        {
            return key != other.key ? key < other.key : start < other.start;
        }
    };

    bool built_ = false;
    std::vector<Entry> entries_;
    MemoryCharge charge_;
    StopPoll& poll_;
};

namespace {

// Reads tag text from a position up to a limit: plain text up to a "<", a tag
// up to its ">". A double or single quote opens a stretch in which "<" and
// ">" are text, each kind only while the other is closed; the quotes start
// closed at every read.
class TagReader {
public:
    TagReader(const std::string& text, size_t begin, size_t end, StopPoll& poll)
        : text_(text), pos_(begin), end_(end), poll_(poll)
    {
    }

    // Appends the text up to the next stop character outside quotes and moves
    // past it; false when there is none (all the rest was appended).
    bool ReadTo(char stop, ChargedText& out)
    {
        bool inDouble = false;
        bool inSingle = false;
        const size_t from = pos_;
        for (size_t stride = std::min(end_, pos_ + kPollStride); pos_ < end_; ++pos_) {
            if (pos_ == stride) {
                poll_.Step(kPollStride);
                stride = std::min(end_, pos_ + kPollStride);
            }
            const char c = text_[pos_];
            if (c == '"' && !inSingle)
                inDouble = !inDouble;
            else if (c == '\'' && !inDouble)
                inSingle = !inSingle;
            else if (c == stop && !inDouble && !inSingle)
                break;
        }
        out.Append(std::string_view(text_).substr(from, pos_ - from));
        if (pos_ == end_)
            return false;
        ++pos_;
        return true;
    }

    // The element content from the position up to the first "</name>" before
    // the limit, as a range of the text, moving past that end tag; false,
    // moving nowhere, when there is none.
    bool ContentUpTo(XMLEndTags& endTags, const std::string& name, size_t& begin, size_t& end)
    {
        const size_t found = endTags.Find(name, pos_, end_);
        if (found == std::string::npos)
            return false;
        begin = pos_;
        end = found;
        pos_ = found + name.size() + 3;
        return true;
    }

private:
    const std::string& text_;
    size_t pos_;
    size_t end_;
    StopPoll& poll_;
};

// Takes the white space off both ends without making a new text.
void TrimInPlace(std::string& text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t end = text.size();
    while (end > 0 && space(text[end - 1]))
        --end;
    text.erase(end);
    size_t start = 0;
    while (start < end && space(text[start]))
        ++start;
    text.erase(0, start);
}

}  // namespace

bool XMLInfo::Execute(const std::string& text, XMLProcess& process, XMLNode* start)
{
    const XMLNode::Hold hold;
    process.path.assign(1, "root");
    process.output.clear();
    root.ResetOK();
    root.Prep();
    if (!start)
        start = &root;
    try {
        XMLEndTags endTags(text, process.poll);
        TestParse(start, endTags, 0, text.size(), process);
        reply = process.output;
    } catch (const AppStop&) {
        // A fatal error or a stop key inside a bound function ends the run,
        // not the program. The simulator's own stop signal is no AppStop and
        // passes on.
        reply = "Exception Thrown at ";
        for (const std::string& entry : process.path)
            reply += entry + " - ";
    } catch (const std::exception&) {
        reply = "Exception Thrown at ";
        for (const std::string& entry : process.path)
            reply += entry + " - ";
    }
    return process.errors == 0;
}

bool XMLInfo::TestParse(XMLNode* node, XMLEndTags& endTags, size_t begin, size_t end, XMLProcess& process)
{
    TagReader reader(endTags.text, begin, end, process.poll);
    // The element's text, which may be most of the document: charged as it
    // is read, and handed to the node without a copy.
    ChargedText accumulated;
    bool endTagSeen = false;
    const int32_t changesAtEntry = process.changes;
    const bool define = process.DefineMode();

    for (;;) {
        process.poll.Step();
        if (!reader.ReadTo('<', accumulated))
            break;
        ChargedText tagText;
        if (!reader.ReadTo('>', tagText)) {
            accumulated.Append('<');
            accumulated.Append(tagText.Text());
            break;
        }
        std::string tag = tagText.Release();
        const TagOptions options(process.program, tag, node->SubAttr(), module, program, Calls());
        if (!tag.empty() && (tag[0] == '!' || tag[0] == '?'))
            continue;
        size_t innerBegin = 0;
        size_t innerEnd = 0;
        if (!options.selfClosing && reader.ContentUpTo(endTags, tag, innerBegin, innerEnd))
            endTagSeen = true;

        XMLNode* child = node->Find(tag);
        if (!child && node->IsContainer())
            child = _CheckBrackets(node, tag);
        if (!child && define)
            child = node->Add(tag, options.attr);
        if (!child) {
            process.output += "ERROR: Can't find tag '" + tag + "'\n";
            ++process.errors;
            continue;
        }
        if (define && options.decoded)
            child->SetOpts(options);
        process.path.push_back(tag);
        TestParse(child, endTags, innerBegin, innerEnd, process);
        process.path.pop_back();
    }

    std::string leaf = accumulated.Release();
    TrimInPlace(leaf);
    if (!leaf.empty() && leaf[0] == '?') {
        const int32_t n = leaf.size() > 1 ? std::atoi(leaf.c_str() + 1) : 0;
        process.output += _ActiveValue(node, n, process);
        return true;
    }
    if (leaf == ".")
        return true;
    if (leaf == "#" && define) {
        node->Clear();
        ++process.changes;
    } else if (!leaf.empty() || !endTagSeen) {
        if (node->SetValue(std::move(leaf), define))
            ++process.changes;
    }
    if (process.changes > changesAtEntry)
        node->ExecChangedFctIF();
    return true;
}

std::string XMLInfo::_ActiveValue(XMLNode* node, int32_t n, XMLProcess& process)
{
    const XMLPrefs asked(n);
    const XMLPrefs prefs(asked.pretty, asked.changedOnly, false, false, false);
    if (prefs.changedOnly && !node->HasChanged(true))
        return "";
    const std::vector<std::string>& path = process.path;
    const size_t k = path.size() - 1;
    std::string text;
    for (size_t i = 1; i <= k; ++i) {
        if (prefs.pretty && i > 1)
            text += "\n" + std::string(i - 1, '\t');
        text += "<" + path[i] + ">";
    }
    text += node->Value(prefs, prefs.pretty ? static_cast<int>(k) : 0);
    for (size_t j = k; j >= 1; --j) {
        text += "</" + path[j] + ">";
        if (prefs.pretty)
            text += "\n" + std::string(j > 2 ? j - 2 : 0, '\t');
    }
    if (prefs.pretty)
        text += "\n";
    return text;
}

XMLNode* XMLInfo::_CheckBrackets(XMLNode* node, const std::string& tagName)
{
    if (!node->IsContainer())
        return nullptr;
    const size_t open = tagName.find('[');
    const size_t close = tagName.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return nullptr;
    return node->GetNode(std::atoi(tagName.substr(open + 1, close - open - 1).c_str()));
}

XMLNode* XMLInfo::FindNode(const std::string& pathText)
{
    const XMLNode::Hold hold;
    root.ResetOK();
    root.Prep();
    std::string text = pathText.substr(0, pathText.find('/'));
    std::replace(text.begin(), text.end(), '<', ' ');
    std::replace(text.begin(), text.end(), '>', ' ');
    Trim(text);
    if (text.empty())
        return &root;
    ParseString items;
    items.NextLine(text);
    XMLNode* node = &root;
    for (unsigned i = 0; i < items.Count() && node; ++i)
        node = node->Find(items.ItemString(i));
    return node;
}
