#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/QelPtr.h"
#include "xml/NameSub.h"

// The attributes that most nodes never set: what a node is bound to, its
// toggle names, formats and display name, and the functions that run when it
// is read, written, edited or changed.
struct NodeAttrExtra {
    NameSub addr;          // the variable holding the node's value ("addr")
    NameSub nodes;         // a STRUCT whose fields become sub-nodes ("nodes")
    NameSub nodeArray;     // the element values of an array container ("nodearray")
    NameSub subNodeArray;  // STRUCTs giving element nodes their sub-nodes ("subnodearray")
    NameSub indexOfArray;  // the array the node's integer value indexes, 1-based ("indexofarray")
    std::vector<std::string> toggleList;  // the name for 0, then the name for 1
    std::string fmtOut;          // a PRINT format for the value text
    std::string fmtIn;           // kept, used by nothing
    std::string disp;            // shown instead of the tag name
    QelPtr editFct;              // also the pointer-dialog marker
    QelPtr readFct;
    QelPtr writeFct;
    QelPtr onReadFct;
    QelPtr onWriteFct;
    QelPtr onCicFct;
    QelPtr getFct;
};

// The attributes of one XML node: how it may be set and shown and, in its
// extra part, what it is bound to. Tag text sets them by keys (TagOptions)
// and by letters (SetFrom).
//
// The extra part is kept apart and made only for the attribute sets that
// use it, so that a plain node stays small: Extra() reads it (the defaults
// when there is none), EditExtra() makes it for a change. Copies are deep.
struct NodeAttr {
    int32_t id = 0;
    // 0 read-write (d), 1 read-only (r), 2 set only in define mode (R),
    // -1 not set in define mode (D).
    int32_t access = 0;
    bool hidden = false;        // h, i
    bool hideSubNodes = false;  // H, I: shown as a leaf
    bool isArray = false;       // made as an array container
    bool isToggle = false;
    bool isIndexOf = false;
    bool noEdit = false;         // e, E
    bool alwaysChanged = false;  // c, C
    bool write = true;           // W, X: written in XML text and tree lines
    char delim = '=';

    NodeAttr() = default;
    NodeAttr(const NodeAttr& other);
    NodeAttr& operator=(const NodeAttr& other);
    NodeAttr(NodeAttr&&) noexcept = default;
    NodeAttr& operator=(NodeAttr&&) noexcept = default;
    ~NodeAttr();

    const NodeAttrExtra& Extra() const;
    NodeAttrExtra& EditExtra();
    bool HasExtra() const { return extra_ != nullptr; }
    // Every field as a new attribute set has it.
    bool IsDefault() const;
    // The heap bytes the extra part holds (0 without one), for the memory
    // budget.
    size_t ExtraBytes() const;

    // Applies attribute letters; letters that are absent change nothing.
    void SetFrom(const std::string& letters);
    // Clears the value bindings, the access, the display and array flags,
    // the toggle list, the formats and the functions other than "get". The
    // id, the index binding and flag, noEdit, alwaysChanged, write, disp,
    // the "get" function and the delimiter stay.
    void Reset();

    // A set text as the toggle's integer: by the toggle names, a leading
    // digit, or yes/on/true/ok.
    int32_t ValForBool(const std::string& text) const;
    // A set text as the 1-based index of the element of the index array that
    // reads the same (any case); 1 when none does.
    int32_t ValForOneOf(const std::string& text) const;
    // The text a bound variable reads as: the indexed element or the value
    // itself, through the output format, then the toggle names.
    std::string GetValue(const QelPtr& value) const;

private:
    std::unique_ptr<NodeAttrExtra> extra_;
};
