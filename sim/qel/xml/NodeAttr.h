#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/QelPtr.h"
#include "xml/NameSub.h"

// The attributes of one XML node: what it is bound to, how it may be set and
// shown, and the functions that run when it is read, written, edited or
// changed. Tag text sets them by keys (TagOptions) and by letters (SetFrom).
struct NodeAttr {
    NameSub addr;          // the variable holding the node's value ("addr")
    NameSub nodes;         // a STRUCT whose fields become sub-nodes ("nodes")
    NameSub nodeArray;     // the element values of an array container ("nodearray")
    NameSub subNodeArray;  // STRUCTs giving element nodes their sub-nodes ("subnodearray")
    NameSub indexOfArray;  // the array the node's integer value indexes, 1-based ("indexofarray")
    int32_t id = 0;
    // 0 read-write (d), 1 read-only (r), 2 set only in define mode (R),
    // -1 not set in define mode (D).
    int32_t access = 0;
    bool hidden = false;        // h, i
    bool hideSubNodes = false;  // H, I: shown as a leaf
    bool isArray = false;       // made as an array container
    bool isToggle = false;
    std::vector<std::string> toggleList;  // the name for 0, then the name for 1
    bool isIndexOf = false;
    bool noEdit = false;         // e, E
    bool alwaysChanged = false;  // c, C
    bool write = true;           // W, X: written in XML text and tree lines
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
    char delim = '=';

    // Applies attribute letters; letters that are absent change nothing.
    void SetFrom(const std::string& letters);
    // Clears the value bindings, the access, the display and array flags,
    // the toggle list, the formats and the functions other than "get". The
    // id, the index binding and flag, noEdit, alwaysChanged, write, disp,
    // the "get" function and the delimiter stay.
    void Reset();

    // A set text as the toggle's integer: by the toggle names, a leading
    // digit, or yes/on/true/ok.
    int32_t ValForBool(const std::string& text);
    // A set text as the 1-based index of the element of the index array that
    // reads the same (any case); 1 when none does.
    int32_t ValForOneOf(const std::string& text);
    // The text a bound variable reads as: the indexed element or the value
    // itself, through the output format, then the toggle names.
    std::string GetValue(const QelPtr& value);
};
