#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/ComplexObject.h"
#include "values/JObject.h"
#include "values/MakeInfo.h"
#include "values/QelPtr.h"

class JStrings;
class QelApp;

// One entry of a name list: a program's variable, a numeric id and a display
// label. The entry refers to the variable; it never owns it. It is a JObject
// so that a pick list can carry it on the line that shows it.
class QelObj : public JObject {
public:
    QelObj() = default;
    QelObj(const std::string& label, int32_t id, const QelPtr& object) : object(object), id(id), label(label) {}

    // Empty again: empty handle, id 0, empty label.
    void Reset() { *this = QelObj(); }

    QelPtr object;
    int32_t id = 0;
    std::string label;
};

// The name list (type 23, printed "NameList"): an ordered list of labelled
// references to a program's variables, which the graph manager and the
// stability trackers look up by id or by address. Its text form is
//   { { "label" variable id } ... }
// with the variables named by the symbols of the list's program.
//
// Every live name list is known by the address of its ComplexObject part (the
// address a type-23 handle holds), so a handle kept after the list was freed
// is recognised without reading freed storage (IsLive).
class QelNameList : public ComplexObject {
public:
    // An empty list whose text form names the program's variables (null: no
    // program, so nothing can be read from text).
    explicit QelNameList(QelApp* program);
    // The same entries and program; not made by NLNEW.
    QelNameList(const QelNameList& other);
    QelNameList& operator=(const QelNameList&) = delete;
    ~QelNameList() override;

    QelType Code() const override { return qtNameList; }
    QelPtr Clone() const override;
    // Appends the entries of a text form: false when an entry has fewer than
    // three items or names no variable of the program (the entries before it
    // stay), or when the list has no program.
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    // A copy of another name list's entries; false for any other value.
    bool SetValue(const QelPtr& source) override;
    // The text form; the flag is not used.
    std::string SValue(bool braces) const override;

    uint32_t Count() const { return uint32_t(entries_.size()); }
    // A copy of the entry, or an empty entry out of range.
    QelObj Item(uint32_t index) const;
    void AddObject(const QelObj& entry) { entries_.push_back(entry); }
    void Clear() { entries_.clear(); }
    // The first entry whose label equals the text ignoring case; -1 when none.
    long FindLab(const std::string& label) const;
    // The first entry with the id; -1 when none.
    long FindID(int32_t id) const;
    bool ObjectFromID(int32_t id, QelObj& out) const;
    // The id of the first entry that refers to the handle's storage (the type
    // is not compared).
    bool IDFromAddr(const QelPtr& handle, int32_t& id) const;
    void Delete(uint32_t index);
    // Appends a line "%3d:label" with the entry attached for every entry that
    // holds a single number; the line index of the last entry with the id,
    // 0 when none has it. The lines refer to the list's entries: they are
    // valid while the list is unchanged.
    uint32_t BuildNumericList(JStrings& lines, int32_t id) const;

    QelApp* Program() const { return program_; }
    bool MadeByNLNEW() const { return madeByNew_; }
    void SetMadeByNLNEW() { madeByNew_ = true; }

    // True when the address is that of a live name list's ComplexObject part.
    static bool IsLive(const void* address);
    // The name list a handle addresses, or null when it is of another type
    // or its list is gone.
    static QelNameList* FromHandle(const QelPtr& handle);

private:
    void Enlist();

    std::vector<QelObj> entries_;
    QelApp* program_ = nullptr;
    bool madeByNew_ = false;
};

// New storage for a declared or MAKEd name list (the value table's make for
// type 23): an empty list of the request's program.
void* MakeNameList(const MakeInfo& request);
