#pragma once

#include <memory>
#include <string>
#include <vector>

#include "values/QelArray.h"
#include "values/UserStruct.h"

// An array of STRUCT values of one definition (type 29). Elements are whole
// values: they are stored, copied, moved and compared as values, never as
// raw bytes.
class QelStructArray : public QelArray {
public:
    // n fresh elements made from the definition; ready count 0.
    QelStructArray(uint32_t n, const UserStructDef& definition);
    QelStructArray(const QelStructArray& other);

    QelType Code() const override { return qtStructArray; }
    QelType ElementType() const override { return qtUserStruct; }
    QelPtr Clone() const override;
    QelPtr This() override { return HandleAs(qtStructArray); }
    // The template element, which takes what is written outside the storage.
    QelPtr FakeElement() override { return templ.HandleAs(qtUserStruct); }
    // New elements are fresh values of the definition.
    void _Resize(uint32_t n) override;
    void* TheData(uint32_t i) override;

    // Numbers are not elements: reads give 0 and appends are refused.
    double GetDouble(uint32_t) const override { return 0.0; }
    long GetLong(uint32_t) const override { return 0; }
    int16_t AppendLong(long) override { return -1; }
    int16_t AppendDouble(double) override { return -1; }
    // A fresh element of the definition reads the text and is appended.
    int16_t Append(const char* text) override;
    // A STRUCT value is appended; anything else is refused.
    int16_t AppendPtr(const QelPtr& value) override;
    // A STRUCT value is assigned to element i (below the size); else nothing.
    void Set(uint32_t i, const QelPtr& value) override;

    // Into free room by STRUCT assignment; a full unlocked array grows by a
    // copy of the value (refused, -1, when its member types differ); -1 when
    // full and locked.
    int16_t AppendStruct(const UserStruct& value);

    void Move(uint32_t to, uint32_t from, uint32_t count) override;
    // Equal ready counts, equal definitions, and every stored element equal.
    bool Compare(const QelArray& other) const override;
    // Elements are values, so a run of them can only be this very array.
    long Find(const QelArray& other) override;
    using QelArray::Find;
    void BuildXML(XMLNode* node, bool shallow) override;

    UserStructDef TheDef() const { return *definition; }
    const std::string& Name() const { return definition->name; }
    // Element i, or null outside the storage.
    UserStruct* Element(uint32_t i) { return i < size_ ? &data[i] : nullptr; }
    // TheData's address of element i, in line; and the address GetPtr gives
    // for an element inside the array's size, null outside it.
    void* ElementData(uint32_t i)
    {
        return i < data.size() ? static_cast<ComplexObject*>(&data[i]) : nullptr;
    }
    void* ElementInside(uint32_t i) { return i < size_ ? ElementData(i) : nullptr; }

private:
    // One copy, which every element shares.
    std::shared_ptr<const UserStructDef> definition;
    std::vector<UserStruct> data;
    UserStruct templ;
};
