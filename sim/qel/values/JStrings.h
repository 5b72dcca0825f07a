#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/JObject.h"

class IOPath;

// One line of a string list: its text, an attached object (not owned) and an
// integer tag.
struct StringObject {
    std::string text;
    JObject* object = nullptr;
    int32_t tag = 0;

    StringObject() = default;
    StringObject(std::string t, JObject* o, int32_t g) : text(std::move(t)), object(o), tag(g) {}
};

// A list of text lines, as list boxes, soft-key bars, the filer, the editors'
// lists and the run-time error report keep them. The list owns its lines but
// never the objects attached to them. Additions go through the virtual
// AddObject and InsertObject (and Count), so a specialised list sees every
// one. Indexes at or beyond Count() are out of range and answer empty.
class JStrings {
public:
    JStrings() = default;
    JStrings(const JStrings&) = default;
    JStrings& operator=(const JStrings&) = default;
    virtual ~JStrings() { Clear(); }

    virtual uint32_t Count() const { return static_cast<uint32_t>(lines_.size()); }
    // Sum of the texts' lengths, line breaks not counted.
    virtual size_t TotalSize() const;
    // The text of line i; out of range, a shared empty string that is
    // emptied again on every such call.
    virtual std::string& Strings(uint32_t i);
    virtual JObject* GetJObject(uint32_t i) const;
    virtual int32_t GetIntValue(uint32_t i) const;
    virtual void SetJObject(uint32_t i, JObject* object);
    virtual StringObject GetStringObject(uint32_t i) const;
    // Cuts the list to n lines or pads it with empty lines.
    virtual void Resize(uint32_t n);
    virtual void Append(const StringObject& line);
    virtual void Append(const std::string& text);
    virtual void Append(const JStrings& other);
    // Appends the text; gives the new Count().
    virtual uint32_t Add(const std::string& text);
    virtual uint32_t AddObject(const std::string& text, JObject* object, int32_t tag);
    virtual void Clear() { lines_.clear(); }
    virtual void Insert(uint32_t i, const std::string& text);
    // Inserts before line i; appends when i is out of range.
    virtual void InsertObject(uint32_t i, const std::string& text, JObject* object);
    virtual void Delete(uint32_t i);
    // Index of the first line at or after from whose text equals text
    // ignoring case (jstricmp); -1 when none.
    virtual long Find(const std::string& text, uint32_t from) const;
    // Index of the first line at or after from whose text contains text,
    // both folded to lower case; -1 when none.
    virtual long FindIn(const std::string& text, uint32_t from) const;
    // Index of the first line at or after from that carries the object; -1
    // when none.
    virtual long FindObj(const JObject* object, uint32_t from) const;

    // Writes every text followed by a line feed to the path.
    void SaveToPath(IOPath* path) const;
    // Writes, for every line, before, the text and after; no line feed of
    // its own.
    void SaveToPath(IOPath* path, const std::string& before, const std::string& after) const;

private:
    bool InRange(uint32_t i) const { return i < lines_.size(); }

    std::vector<StringObject> lines_;
};
