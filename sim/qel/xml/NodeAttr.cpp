/*
 * Holds a node's attributes in two parts and converts between bound values and the text shown for
 * them. Rarely set attributes sit in a heap part: reads go through Extra, which falls back on
 * shared defaults, and changes go through EditExtra, which creates the part. GetValue turns a
 * value into text, while ValForBool and ValForOneOf turn a set text into an integer.
 */
#include "xml/NodeAttr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "io/FormatOut.h"
#include "values/MemoryBudget.h"
#include "values/QelArray.h"
#include "values/TextUtils.h"

namespace {

bool Has(const std::string& letters, char c)
{
    return letters.find(c) != std::string::npos;
}

// The text of one value as a node shows it.
std::string ValueText(const QelPtr& value, const std::string& format)
{
    return format.empty() ? value.SValue(true) : FormattedOut(value, format);
}

size_t PathBytes(const NameSub& path)
{
    // Counts capacity rather than size, as unused room is held on the heap too.
    return path.subs.capacity() * sizeof(int32_t);
}

const NodeAttrExtra& NoExtra()
{
    static const NodeAttrExtra none;
    return none;
}

}  // namespace

// Written out because a unique_ptr cannot be copied. A field added to the struct must be added
// here and in IsDefault, or copies silently lose it.
NodeAttr::NodeAttr(const NodeAttr& other)
    : id(other.id), access(other.access), hidden(other.hidden), hideSubNodes(other.hideSubNodes),
      isArray(other.isArray), isToggle(other.isToggle), isIndexOf(other.isIndexOf), noEdit(other.noEdit),
      alwaysChanged(other.alwaysChanged), write(other.write), delim(other.delim),
      extra_(other.extra_ ? std::make_unique<NodeAttrExtra>(*other.extra_) : nullptr)
{
}

NodeAttr& NodeAttr::operator=(const NodeAttr& other)
{
    if (this != &other) {
        // The copy is complete before the move replaces anything, so a failed allocation leaves
        // this object as it was.
        NodeAttr copy(other);
        *this = std::move(copy);
    }
    return *this;
}

NodeAttr::~NodeAttr() = default;

const NodeAttrExtra& NodeAttr::Extra() const
{
    return extra_ ? *extra_ : NoExtra();
}

NodeAttrExtra& NodeAttr::EditExtra()
{
    // Call this just for a real change: once the part exists, IsDefault is false even if its
    // contents are all defaults.
    if (!extra_)
        extra_ = std::make_unique<NodeAttrExtra>();
    return *extra_;
}

bool NodeAttr::IsDefault() const
{
    const NodeAttr plain;
    return !extra_ && id == plain.id && access == plain.access && hidden == plain.hidden
           && hideSubNodes == plain.hideSubNodes && isArray == plain.isArray && isToggle == plain.isToggle
           && isIndexOf == plain.isIndexOf && noEdit == plain.noEdit && alwaysChanged == plain.alwaysChanged
           && write == plain.write && delim == plain.delim;
}

size_t NodeAttr::ExtraBytes() const
{
    if (!extra_)
        return 0;
    const NodeAttrExtra& x = *extra_;
    // sizeof covers the string and vector objects themselves; what follows adds the separate heap
    // blocks they own. A new path or text member needs its own term here.
    size_t bytes = sizeof(NodeAttrExtra);
    for (const NameSub* path : {&x.addr, &x.nodes, &x.nodeArray, &x.subNodeArray, &x.indexOfArray})
        bytes += PathBytes(*path);
    bytes += x.toggleList.capacity() * sizeof(std::string);
    for (const std::string& name : x.toggleList)
        bytes += MemoryBudget::HeapTextBytes(name);
    return bytes + MemoryBudget::HeapTextBytes(x.fmtOut) + MemoryBudget::HeapTextBytes(x.fmtIn) + MemoryBudget::HeapTextBytes(x.disp);
}

void NodeAttr::SetFrom(const std::string& letters)
{
    // The access letters exclude one another and are tried in the order r, R, D, d, whatever their
    // order in the text: "dr" gives 1.
    if (Has(letters, 'r'))
        access = 1;
    else if (Has(letters, 'R'))
        access = 2;
    else if (Has(letters, 'D'))
        access = -1;
    else if (Has(letters, 'd'))
        access = 0;
    // In each pair below the later test wins when both letters are present: "hi" leaves hidden
    // false, "cC" leaves alwaysChanged true.
    if (Has(letters, 'h'))
        hidden = true;
    if (Has(letters, 'i'))
        hidden = false;
    if (Has(letters, 'H'))
        hideSubNodes = true;
    if (Has(letters, 'I'))
        hideSubNodes = false;
    if (Has(letters, 'e'))
        noEdit = true;
    if (Has(letters, 'E'))
        noEdit = false;
    if (Has(letters, 'c'))
        alwaysChanged = false;
    if (Has(letters, 'C'))
        alwaysChanged = true;
    if (Has(letters, 'W'))
        write = true;
    if (Has(letters, 'X'))
        write = false;
}

// This may destroy the extra part, so a reference obtained from Extra or EditExtra must not be
// kept across the call.
void NodeAttr::Reset()
{
    access = 0;
    hidden = false;
    hideSubNodes = false;
    isArray = false;
    isToggle = false;
    if (!extra_)
        return;
    NodeAttrExtra& x = *extra_;
    x.addr.Reset();
    x.nodes.Reset();
    x.nodeArray.Reset();
    x.subNodeArray.Reset();
    x.toggleList.clear();
    x.fmtOut.clear();
    x.fmtIn.clear();
    x.editFct = QelPtr();
    x.readFct = QelPtr();
    x.writeFct = QelPtr();
    x.onReadFct = QelPtr();
    x.onWriteFct = QelPtr();
    x.onCicFct = QelPtr();
    // What stays may be nothing at all: the extra part goes then.
    if (x.indexOfArray.base.IsEmpty() && x.indexOfArray.subs.empty() && x.disp.empty() && x.getFct.IsEmpty())
        extra_.reset();
}

int32_t NodeAttr::ValForBool(const std::string& text) const
{
    if (text.empty())
        return 0;
    const std::vector<std::string>& toggleList = Extra().toggleList;
    // Toggle names come before the general rules and so override them: with the names "1" and "0",
    // the text "1" gives 0.
    if (toggleList.size() > 1) {
        if (jstricmp(text, toggleList[0]) == 0)
            return 0;
        if (jstricmp(text, toggleList[1]) == 0)
            return 1;
    }
    // The number is not reduced to 0 or 1: "12abc" gives 12. A leading minus is no digit, so "-1"
    // goes on to the word test and gives 0.
    if (std::isdigit(static_cast<unsigned char>(text[0])))
        return std::atoi(text.c_str());
    const std::string upper = UpperCaseCopy(text);
    return upper[0] == 'Y' || upper == "YES" || upper == "ON" || upper == "TRUE" || upper == "OK" ? 1 : 0;
}

int32_t NodeAttr::ValForOneOf(const std::string& text) const
{
    QelArray* array = IsArray(Extra().indexOfArray.FinalItem());
    // The result 1 is ambiguous: it stands for a match with the first element, for no match and
    // for a missing array. Among equal elements the lowest index wins.
    if (!array)
        return 1;
    for (uint32_t i = 0; i < array->Ready(); ++i) {
        const QelPtr element = array->GetPtr(i).Resolved();
        // A text element matches its quoted text form or its plain text.
        if (jstricmp(text, element.SValue(true)) == 0 || jstricmp(text, element.SValue(false)) == 0)
            return static_cast<int32_t>(i + 1);
    }
    return 1;
}

std::string NodeAttr::GetValue(const QelPtr& value) const
{
    const NodeAttrExtra& x = Extra();
    if (isIndexOf) {
        if (QelArray* array = IsArray(x.indexOfArray.FinalItem())) {
            // Out-of-range indexes are clamped to the nearest end: with three elements, 0 shows
            // the first and 9 the third.
            long i = std::max(value.LValue(), 1L);
            i = std::min(i, static_cast<long>(array->Ready()));
            // An empty array gives its spare element.
            const QelPtr element = array->GetPtr(static_cast<uint32_t>(i - 1)).Resolved();
            return ValueText(element, x.fmtOut);
        }
    }
    // An index binding whose array cannot be reached also arrives here and shows the plain value.
    std::string text = ValueText(value, x.fmtOut);
    if (isToggle && x.toggleList.size() > 1) {
        Trim(text);
        // The formatted text decides, not the value itself: "2" selects the second name, while
        // "0.5" selects the first because atoi reads 0.
        return text.empty() || std::atoi(text.c_str()) == 0 ? x.toggleList[0] : x.toggleList[1];
    }
    return text;
}
