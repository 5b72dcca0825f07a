#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "values/ComplexObject.h"
#include "values/Owners.h"
#include "values/UserStructDef.h"

class XMLNode;

// A STRUCT value (type 28). It owns one value per member of its definition
// (the fields) and keeps a flattened list in which every member, nested
// members included, has a path name such as ".a.b"; compiled code reaches a
// member by its position in that list.
class UserStruct : public ComplexObject {
public:
    using Member = std::pair<std::string, QelPtr>;

    // A value of its own copy of the definition.
    explicit UserStruct(const UserStructDef& definition);
    // A value of a definition it shares (the elements of one STRUCT array
    // share theirs). Never null.
    explicit UserStruct(std::shared_ptr<const UserStructDef> definition);
    // A deep copy: every field value is cloned; the definition is shared.
    UserStruct(const UserStruct& other);
    UserStruct(UserStruct&& other) noexcept;
    UserStruct& operator=(const UserStruct&) = delete;
    UserStruct& operator=(UserStruct&& other) noexcept;
    ~UserStruct() override;

    QelType Code() const override { return qtUserStruct; }
    // A handle of type 28 to this value.
    QelPtr This() { return HandleAs(qtUserStruct); }
    QelPtr Clone() const override;
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    bool SetValue(const QelPtr& source) override;
    // Common leading fields with equal types take the other's values; false,
    // and nothing changed, when any of their types differ.
    bool SetValue(const UserStruct& other);
    std::string SValue(bool braces) const override;

    // Field access; an empty handle out of range.
    QelPtr GetItem(long index) const;
    // Index of the first field so named (any case), or -1.
    long GetItemName(const std::string& name) const;
    // Flattened member access by position; an empty handle out of range.
    // Always in line, as MemberOfStruct is.
    [[gnu::always_inline]] QelPtr Lookup(long index) const
    {
        // A negative index reads as past the end.
        if (static_cast<unsigned long>(index) >= flattened.size())
            return QelPtr();
        return flattened[static_cast<size_t>(index)].second;
    }
    // Position of the flattened member with this full path name (any case,
    // leading dot required), or -1.
    long Lookup(const std::string& pathName) const;
    // Appends (path name, handle) for every member, nested ones in pre-order.
    void GetNameList(const std::string& prefix, std::vector<Member>& list) const;

    const std::string& Name() const { return definition->name; }
    const UserStructDef& Definition() const { return *definition; }
    size_t FieldCount() const { return fields.size(); }
    const std::vector<Member>& Flattened() const { return flattened; }

    // Tag text is recognised by holding "<", ">" and "</".
    static bool IsXML(const std::string& text);
    // Sets members from XML tag text; on failure the run's reply explains why.
    bool SetValueXML(const std::string& text, std::string& reply);
    // Adds one node per field under the node, bound to the field's value.
    void BuildXML(XMLNode* node);

    // Equal definitions (member types) and equal member values, member by
    // member through the flattened lists.
    bool Compare(const UserStruct& other) const;

    // The identity the handles of its members' storage carry (values/
    // Owners.h), so that one kept after the value is gone is refused
    // without reading the member. It moves with the members: a STRUCT array
    // that grows moves its elements, not their members, while the handle
    // of a moved element (Identity) is refused.
    OwnerId MembersOwner() const { return members_.Id(); }

    // The XML subsystem installs the runner of tag text against a STRUCT
    // value: it builds the value's members as nodes under a temporary XML
    // object's root (BuildXML), runs the text with a processing record of no
    // program, and gives the run's result, with its reply when it failed.
    using XMLTextRunner = bool (*)(UserStruct& value, const std::string& text, std::string& reply);
    static void InstallXMLRunner(XMLTextRunner runner);

private:
    // Makes the fields; building names the definition being built, against
    // which nested members check for recursion.
    void Build(const UserStructDef* building);
    void Destroy();

    // Never null; a moved-from value keeps it.
    std::shared_ptr<const UserStructDef> definition;
    std::vector<Member> fields;
    std::vector<Member> flattened;
    OwnerIdentity members_;
};

// The member (flattened position) of the STRUCT value a kept handle names
// (a local's, a reference's bound to a STRUCT array's element): the empty
// handle when the handle names no live STRUCT (InPlace) or the position
// lies outside. Always in line: the interpreter's records ask it at every
// member they read or address.
[[gnu::always_inline]] inline QelPtr MemberOfStruct(const QelPtr& handle, long index)
{
    if (handle.type != qtUserStruct || !InPlace(handle.ptr, handle.owner))
        return QelPtr();
    return static_cast<const UserStruct*>(static_cast<ComplexObject*>(handle.ptr))->Lookup(index);
}
