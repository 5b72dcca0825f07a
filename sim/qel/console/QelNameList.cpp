/*
 * Keeps ordered lists of labelled references to a program's variables, converts them to and from
 * text, and tells live lists from freed ones. Both constructors enter the ComplexObject address in
 * a shared registry and the destructor removes it; handles carry that same address, so FromHandle
 * needs only a lookup. Names in the text form are tied to variables through the symbols of the
 * list's program. Labels and ids may repeat, and the Find methods return the first match.
 */
#include "console/QelNameList.h"

#include <cstdio>
#include <unordered_set>

#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "values/JStrings.h"
#include "values/Parser.h"
#include "values/RuntimeError.h"
#include "values/TextUtils.h"

namespace {

// The live name lists, by the address of their ComplexObject part (language
// thread only).
std::unordered_set<const void*>& LiveLists()
{
    static std::unordered_set<const void*> live;
    return live;
}

// One pair of enclosing double quotes removed.
std::string Unquoted(const std::string& token)
{
    // The length test keeps a lone quote, which is both front and back, as it is; "Gain" becomes
    // Gain.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        return token.substr(1, token.size() - 2);
    return token;
}

}  // namespace

QelNameList::QelNameList(QelApp* program) : program_(program)
{
    Enlist();
}

// Written out because a default copy would not be registered, and FromHandle would then refuse
// handles to a clone. The NLNEW mark is left unset.
QelNameList::QelNameList(const QelNameList& other)
    : ComplexObject(other), entries_(other.entries_), program_(other.program_)
{
    Enlist();
}

QelNameList::~QelNameList()
{
    LiveLists().erase(static_cast<const ComplexObject*>(this));
}

void QelNameList::Enlist()
{
    LiveLists().insert(static_cast<const ComplexObject*>(this));
}

bool QelNameList::IsLive(const void* address)
{
    return address && LiveLists().count(address) != 0;
}

QelNameList* QelNameList::FromHandle(const QelPtr& handle)
{
    // The registry is asked before the object is touched. The cast below goes through
    // ComplexObject because that is the address the handle holds.
    if (handle.type != qtNameList || !IsLive(handle.ptr))
        return nullptr;
    return static_cast<QelNameList*>(static_cast<ComplexObject*>(handle.ptr));
}

QelPtr QelNameList::Clone() const
{
    return static_cast<ComplexObject*>(new QelNameList(*this))->HandleAs(qtNameList);
}

// ---- text form -------------------------------------------------------------------

bool QelNameList::SetValue(const char* text)
{
    if (!program_ || !text)
        return false;
    Parser entries(text);
    std::string entry;
    while (entries.Next(init_array_delim, entry)) {
        Parser items(entry);
        std::string label, name, id;
        if (!items.Next(init_array_delim, label) || !items.Next(init_array_delim, name) ||
            !items.Next(init_array_delim, id))
            return false;
        QelPtr variable;
        if (!program_->SearchPrivPub(name.c_str(), variable))
            return false;
        // The id is cut to a signed 16-bit number before it is widened: 7 stays 7, 40000 becomes
        // -25536.
        entries_.emplace_back(Unquoted(label), int32_t(int16_t(uint16_t(StringToLong(id)))), variable);
    }
    return true;
}

bool QelNameList::SetValue(const std::string& text)
{
    return SetValue(text.c_str());
}

bool QelNameList::SetValue(const QelPtr& source)
{
    const QelPtr value = source.Resolved();
    const QelNameList* other = FromHandle(value);
    if (!other)
        return false;
    if (other != this)
        entries_ = other->entries_;
    return true;
}

std::string QelNameList::SValue(bool) const
{
    // An empty list gives { }; one entry with label Gain, variable kp and id 7 gives { { "Gain" kp
    // 7 } }.
    std::string text = "{ ";
    for (const QelObj& entry : entries_) {
        std::string module;
        const std::string name = program_ ? find_name_from_address(program_, entry.object.ptr, module) : "<unknown>";
        char id[24];
        std::snprintf(id, sizeof id, " %d } ", int(entry.id));
        text += "{ \"" + entry.label + "\" " + name + id;
    }
    return text + "}";
}

// ---- entries ---------------------------------------------------------------------

QelObj QelNameList::Item(uint32_t index) const
{
    return index < entries_.size() ? entries_[index] : QelObj();
}

long QelNameList::FindLab(const std::string& label) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (jstricmp(entries_[i].label, label) == 0)
            return long(i);
    return -1;
}

long QelNameList::FindID(int32_t id) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id)
            return long(i);
    return -1;
}

bool QelNameList::ObjectFromID(int32_t id, QelObj& out) const
{
    const long i = FindID(id);
    if (i < 0)
        return false;
    out = entries_[size_t(i)];
    return true;
}

bool QelNameList::IDFromAddr(const QelPtr& handle, int32_t& id) const
{
    for (const QelObj& entry : entries_) {
        // Null counts like any address, so an empty handle finds the first entry whose own handle
        // is empty. The id stays untouched when nothing matches.
        if (entry.object.ptr == handle.ptr) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

void QelNameList::Delete(uint32_t index)
{
    if (index < entries_.size())
        entries_.erase(entries_.begin() + index);
}

uint32_t QelNameList::BuildNumericList(JStrings& lines, int32_t id) const
{
    uint32_t found = 0;
    for (const QelObj& entry : entries_) {
        if (!entry.object.IsSingleValueNumeric())
            continue;
        // Count is read before the line is added, so it is that line's index in the whole of
        // lines: with two lines already there and numeric entries 7 and 9, id 9 gives 3.
        if (entry.id == id)
            found = lines.Count();
        char number[24];
        std::snprintf(number, sizeof number, "%3d:", int(entry.id));
        lines.AddObject(number + entry.label, const_cast<QelObj*>(&entry), 0);
    }
    return found;
}

void* MakeNameList(const MakeInfo& request)
{
    // Cast before it becomes void*, so that the caller holds the registered address.
    return static_cast<ComplexObject*>(new QelNameList(request.program));
}
