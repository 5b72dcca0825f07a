/*
 * Builds STRUCT values from definitions, and copies, moves, sets, prints and compares them.
 * Construction makes one owned value per element, applies its initial text, and then derives the
 * flattened list, whose handles refer to the same values as the fields and to those of nested
 * STRUCTs. Handles of plain members carry the identity in members_, which is retired before the
 * fields are freed. A per-thread stack of the definitions being built ends the recursion of a
 * definition that contains itself. Text is parsed field by field, unless it looks like tag text,
 * which goes to the installed runner.
 */
#include "values/UserStruct.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "values/Parser.h"
#include "values/QelStructArray.h"
#include "values/TextUtils.h"

namespace {

// Null until InstallXMLRunner is called; one runner serves all STRUCT values.
UserStruct::XMLTextRunner xmlRunner = nullptr;

// A definition that contains itself, directly or through other definitions,
// would be built without end: the definitions being built are kept here, and
// a member that would start one of them again (or nest deeper than any real
// program does) is made as a STRUCT value or array with no members.
constexpr size_t kMaxNesting = 32;
thread_local std::vector<const UserStructDef*> building;

// The destructor takes the entry off again, so the stack stays balanced when a build ends with an
// exception.
class BuildingGuard {
public:
    explicit BuildingGuard(const UserStructDef* def) { building.push_back(def); }
    ~BuildingGuard() { building.pop_back(); }
    BuildingGuard(const BuildingGuard&) = delete;
    BuildingGuard& operator=(const BuildingGuard&) = delete;
};

bool WouldRecurse(const StructElement& element)
{
    if (element.type != qtUserStruct && element.type != qtStructArray)
        return false;
    if (building.size() >= kMaxNesting)
        return true;
    // Definitions are matched by address, not by content; the depth limit above ends any nesting
    // that this search does not recognise.
    return std::find(building.begin(), building.end(), element.request.definition) != building.end();
}

// A member's value; plain storage (a number, a pointer) is the STRUCT's,
// and its handle carries the identity of the STRUCT's members.
QelPtr MakeMember(const StructElement& element, OwnerId members)
{
    if (!WouldRecurse(element)) {
        // The member's definition is on the stack while Make runs, so members built deeper down
        // are checked against it too.
        BuildingGuard guard(element.request.definition);
        // The request is copied because the element belongs to a definition that several values
        // may share, while the owner differs for each value.
        MakeInfo request = element.request;
        request.owner = members;
        return QelPtr(element.type, nullptr).Make(request);
    }
    // The definition without members keeps the name, and an array below keeps its element count,
    // so only the members are left out.
    const UserStructDef empty(element.request.definition ? element.request.definition->name : std::string());
    if (element.type == qtUserStruct)
        return static_cast<ComplexObject*>(new UserStruct(empty))->HandleAs(qtUserStruct);
    return static_cast<ComplexObject*>(new QelStructArray(element.request.count, empty))->HandleAs(qtStructArray);
}

UserStruct* AsStruct(const QelPtr& value)
{
    // The storage is read as the ComplexObject base it was stored as, and only then cast down. Any
    // other type, or a handle without storage, gives null.
    return value.type == qtUserStruct && value.ptr ? static_cast<UserStruct*>(static_cast<ComplexObject*>(value.ptr))
                                                   : nullptr;
}

}  // namespace

UserStruct::UserStruct(const UserStructDef& def) : definition(std::make_shared<const UserStructDef>(def))
{
    // The caller's definition goes on the stack, not the copy just made: the search in
    // WouldRecurse is by address, and a member that refers back to this definition holds the
    // address of the original.
    Build(&def);
}

UserStruct::UserStruct(std::shared_ptr<const UserStructDef> def) : definition(std::move(def))
{
    // Name, Definition and Compare use the definition without a test, so a null one is replaced by
    // an empty one.
    if (!definition)
        definition = std::make_shared<const UserStructDef>();
    Build(definition.get());
}

void UserStruct::Build(const UserStructDef* def)
{
    BuildingGuard guard(def);
    fields.reserve(definition->elements.size());
    // An initial text can end the build with an error (an XML member's, say):
    // the members made so far are then destroyed here, as no destructor runs
    // for a value whose constructor did not finish.
    try {
        for (const StructElement& element : definition->elements) {
            // The member is in fields before its initial text is applied, so Destroy frees it too
            // when that text throws.
            fields.emplace_back(element.name, MakeMember(element, members_.Id()));
            if (!element.initial.empty())
                fields.back().second.SetValue(element.initial.c_str());
        }
        GetNameList("", flattened);
    } catch (...) {
        Destroy();
        throw;
    }
}

UserStruct::UserStruct(const UserStruct& other) : ComplexObject(other), definition(other.definition)
{
    fields.reserve(other.fields.size());
    try {
        for (const Member& field : other.fields) {
            QelPtr copy = field.second.Clone();
            // A cloned number or pointer now belongs to this value, so its handle takes this
            // value's identity and is refused once this value is destroyed. Other members keep the
            // owner that Clone gave them.
            if (IsScalarType(copy.type) || copy.type == qtPtr)
                copy.owner = members_.Id();
            fields.emplace_back(field.first, copy);
        }
        // The list is derived anew, because the entries of the other's list refer to the other's
        // members.
        GetNameList("", flattened);
    } catch (...) {
        Destroy();
        throw;
    }
}

// The definition is copied rather than moved, so the source still has one to answer with.
UserStruct::UserStruct(UserStruct&& other) noexcept
    : ComplexObject(other),
      definition(other.definition),
      fields(std::move(other.fields)),
      flattened(std::move(other.flattened)),
      members_(std::move(other.members_))
{
    // The members belong to the new value now, and the source's destructor must find none to free.
    other.fields.clear();
    other.flattened.clear();
}

UserStruct& UserStruct::operator=(UserStruct&& other) noexcept
{
    if (&other != this) {
        // The old members are freed before their handles are overwritten, as nothing else would
        // free them afterwards. The self-assignment test above matters for this reason: it keeps a
        // value from destroying the members it is about to take.
        Destroy();
        definition = other.definition;
        fields = std::move(other.fields);
        flattened = std::move(other.flattened);
        members_ = std::move(other.members_);
        other.fields.clear();
        other.flattened.clear();
    }
    return *this;
}

UserStruct::~UserStruct()
{
    Destroy();
}

void UserStruct::Destroy()
{
    // The members go: every handle kept of them is refused from now on.
    members_.Retire();
    // The flattened entries refer to values that the fields, or STRUCTs nested in them, own. They
    // are only dropped; freeing through both lists would free a member twice.
    flattened.clear();
    for (const Member& field : fields)
        field.second.Suicide();
    fields.clear();
}

QelPtr UserStruct::Clone() const
{
    return static_cast<ComplexObject*>(new UserStruct(*this))->HandleAs(qtUserStruct);
}

QelPtr UserStruct::GetItem(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= fields.size())
        return QelPtr();
    return fields[static_cast<size_t>(index)].second;
}

long UserStruct::GetItemName(const std::string& name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (jstricmp(fields[i].first, name) == 0)
            return static_cast<long>(i);
    return -1;
}

long UserStruct::Lookup(const std::string& pathName) const
{
    for (size_t i = 0; i < flattened.size(); ++i)
        if (jstricmp(flattened[i].first, pathName) == 0)
            return static_cast<long>(i);
    return -1;
}

void UserStruct::GetNameList(const std::string& prefix, std::vector<Member>& list) const
{
    // The position in this list is what Lookup takes, so the order matters: a STRUCT a with member
    // x, followed by b, gives ".a", ".a.x" and ".b" at 0, 1 and 2. Only STRUCT members are
    // entered; a STRUCT array stays a single entry.
    for (const Member& field : fields) {
        const std::string path = prefix + "." + field.first;
        list.emplace_back(path, field.second);
        if (const UserStruct* nested = AsStruct(field.second))
            nested->GetNameList(path, list);
    }
}

std::string UserStruct::SValue(bool braces) const
{
    std::string text = braces ? "{ " : "";
    // Each field leaves a space behind it: fields that print as 1 and 2 give "1 2 " without
    // braces, and with braces two spaces before the closing one.
    for (const Member& field : fields) {
        text += field.second.SValue(braces);
        text += ' ';
    }
    if (braces)
        text += " }";
    return text;
}

bool UserStruct::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool UserStruct::SetValue(const std::string& text)
{
    if (IsXML(text)) {
        std::string reply;
        return SetValueXML(text, reply);
    }
    Parser parser(text);
    std::string token;
    for (Member& field : fields) {
        // When the text runs out early, the fields already set keep their new values although the
        // result is false. Text beyond the last field is not read.
        if (!parser.Next(init_array_delim, token))
            return false;
        field.second.SetValue(token.c_str());
    }
    return true;
}

bool UserStruct::SetValue(const UserStruct& other)
{
    if (&other == this)
        return true;
    const size_t n = std::min(fields.size(), other.fields.size());
    // All types are checked before the first assignment, so a mismatch in a later field cannot
    // leave the value half changed.
    for (size_t i = 0; i < n; ++i)
        if (fields[i].second.type != other.fields[i].second.type)
            return false;
    for (size_t i = 0; i < n; ++i)
        fields[i].second.SetValue(other.fields[i].second);
    return true;
}

bool UserStruct::SetValue(const QelPtr& source)
{
    if (const UserStruct* other = AsStruct(source))
        return SetValue(*other);
    // Any other kind of value is written out as text and read back field by field.
    return SetValue(source.SValue(true));
}

bool UserStruct::IsXML(const std::string& text)
{
    // Only the presence of the three marks counts, not their order or nesting.
    return text.find('<') != std::string::npos && text.find('>') != std::string::npos &&
           text.find("</") != std::string::npos;
}

void UserStruct::InstallXMLRunner(XMLTextRunner runner)
{
    xmlRunner = runner;
}

bool UserStruct::SetValueXML(const std::string& text, std::string& reply)
{
    std::string body = text;
    // White space goes first, since a blank outside the braces would hide them from TrimQuotes: "
    // {<a>1</a>} " becomes "<a>1</a>".
    Trim(body);
    TrimQuotes(body, '{', '}');
    if (!xmlRunner) {
        reply = "XML tag text cannot be processed here";
        return false;
    }
    return xmlRunner(*this, body, reply);
}

bool UserStruct::Compare(const UserStruct& other) const
{
    // With equal definitions the same position names the same member in both lists. The shorter
    // list still bounds the loop, because a moved-from value keeps its definition but has no
    // members.
    if (!definition->Compare(*other.definition))
        return false;
    const size_t n = std::min(flattened.size(), other.flattened.size());
    for (size_t i = 0; i < n; ++i)
        if (!flattened[i].second.Compare(other.flattened[i].second))
            return false;
    return true;
}
