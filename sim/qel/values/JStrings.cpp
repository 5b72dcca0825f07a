/*
 * Keeps an ordered list of lines, each with a text, an object pointer and an integer tag. Indexes
 * out of range are tolerated: reads give an empty or zero result, writes and deletions do nothing,
 * and insertion appends. The searches start at a given index and return the first match or -1.
 */
#include "values/JStrings.h"

#include <cstring>

#include "values/TextUtils.h"

size_t JStrings::TotalSize() const
{
    size_t total = 0;
    for (const StringObject& line : lines_)
        total += line.text.size();
    return total;
}

// The reference points into the vector, so adding, inserting or deleting lines can invalidate it.
// The out-of-range string is shared by every list.
std::string& JStrings::Strings(uint32_t i)
{
    if (InRange(i))
        return lines_[i].text;
    // Callers may write into what they get; out of range they get a string
    // that is emptied again on every call.
    static std::string empty;
    empty.clear();
    return empty;
}

JObject* JStrings::GetJObject(uint32_t i) const
{
    return InRange(i) ? lines_[i].object : nullptr;
}

int32_t JStrings::GetIntValue(uint32_t i) const
{
    return InRange(i) ? lines_[i].tag : 0;
}

void JStrings::SetJObject(uint32_t i, JObject* object)
{
    if (InRange(i))
        lines_[i].object = object;
}

StringObject JStrings::GetStringObject(uint32_t i) const
{
    return InRange(i) ? lines_[i] : StringObject();
}

void JStrings::Resize(uint32_t n)
{
    // Shrinking drops lines from the end; growing adds default ones.
    lines_.resize(n);
}

void JStrings::Append(const StringObject& line)
{
    lines_.push_back(line);
}

void JStrings::Append(const std::string& text)
{
    AddObject(text, nullptr, 0);
}

void JStrings::Append(const JStrings& other)
{
    // Inserting a vector's own range into itself is undefined, so the lines are copied first: a, b
    // becomes a, b, a, b.
    if (&other == this) {
        const std::vector<StringObject> copy = lines_;
        lines_.insert(lines_.end(), copy.begin(), copy.end());
        return;
    }
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

uint32_t JStrings::Add(const std::string& text)
{
    return AddObject(text, nullptr, 0);
}

uint32_t JStrings::AddObject(const std::string& text, JObject* object, int32_t tag)
{
    lines_.emplace_back(text, object, tag);
    // Returns the count after adding, not the new line's index.
    return Count();
}

void JStrings::Insert(uint32_t i, const std::string& text)
{
    InsertObject(i, text, nullptr);
}

void JStrings::InsertObject(uint32_t i, const std::string& text, JObject* object)
{
    // An index equal to the count is out of range too, and so appends.
    if (!InRange(i)) {
        lines_.emplace_back(text, object, 0);
        return;
    }
    lines_.insert(lines_.begin() + i, StringObject(text, object, 0));
}

void JStrings::Delete(uint32_t i)
{
    // Later lines move down by one, so a forward loop must not advance after a deletion.
    if (InRange(i))
        lines_.erase(lines_.begin() + i);
}

long JStrings::Find(const std::string& text, uint32_t from) const
{
    // The whole line must match; a start beyond the end gives -1.
    for (size_t i = from; i < lines_.size(); ++i)
        if (jstricmp(lines_[i].text, text) == 0)
            return static_cast<long>(i);
    return -1;
}

long JStrings::FindIn(const std::string& text, uint32_t from) const
{
    // Compared as zero-terminated texts: the search stops at a zero byte.
    const std::string pattern = LowerCaseCopy(text);
    for (size_t i = from; i < lines_.size(); ++i) {
        const std::string line = LowerCaseCopy(lines_[i].text);
        // An empty pattern matches the first line examined, so the result is from itself when that
        // line exists.
        if (std::strstr(line.c_str(), pattern.c_str()))
            return static_cast<long>(i);
    }
    return -1;
}

long JStrings::FindObj(const JObject* object, uint32_t from) const
{
    // Compares addresses, so a null object finds the first line that has none attached.
    for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].object == object)
            return static_cast<long>(i);
    return -1;
}
