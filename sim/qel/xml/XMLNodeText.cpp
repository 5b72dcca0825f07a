// The two renderings of a node: its XML text and its tree lines.
#include <vector>

#include "values/JStrings.h"
#include "xml/BoundCall.h"
#include "xml/XMLNode.h"

namespace {

// Characters of the display's set that tree lines use.
constexpr char kCollapsed = 16;
constexpr char kExpanded = 31;
constexpr char kBlank = 32;
// Codes above 127 turn negative where char is signed. BuildTree compares them with chars of the
// prefix, so both sides must be of type char.
constexpr char kBar = static_cast<char>(179);
constexpr char kCorner = static_cast<char>(192);
constexpr char kTee = static_cast<char>(195);
// Around an editable value: the attribute codes that set it apart.
constexpr char kEditableStart = static_cast<char>(129);
constexpr char kEditableEnd = static_cast<char>(128);

}  // namespace

// With changedOnly an unchanged node leaves out its own text, but its sub-nodes are still looked
// at. A node without sub-nodes returns here without any line break.
std::string XMLNode::Value(const XMLPrefs& prefs, int depth)
{
    std::string text;
    if (!prefs.changedOnly || attr.alwaysChanged || HasChanged(false))
        text = value;
    if (!HasChildren())
        return text;
    std::string lineEnd;
    std::string indent;
    if (prefs.pretty) {
        // The break carries the indent of this node's closing tag, and sub-nodes add one tab to
        // it. At depth 2 the sub-nodes stand two tabs in, and the break after the last leaves the
        // closing tag one tab in.
        lineEnd = "\n" + std::string(depth > 0 ? size_t(depth - 1) : 0, '\t');
        indent = depth > 0 ? "\t" : "";
    }
    text += lineEnd;
    // Read afresh at every step: a bound function may change the list.
    for (size_t slot = 0; slot < children_.Slots(); ++slot) {
        XMLNode* child = children_.AtSlot(slot);
        if (!child || !child->live || !child->attr.write)
            continue;
        if (prefs.changedOnly && !child->attr.alwaysChanged && !child->HasChanged(true))
            continue;
        // Copied first, so that the opening and closing tags agree even if a bound function
        // renames the child while its value is built.
        const std::string childName = child->name_;
        text += indent + "<" + childName + ">" + child->Value(prefs, depth + 1) + "</" + childName + ">" + lineEnd;
    }
    return text;
}

std::string XMLNode::FullValue(const XMLPrefs& prefs)
{
    std::string opening;
    std::string closing;
    // Stops at the node without a parent, whose name stays out of the path. For b in a below the
    // root, opening grows from <b> to <a><b> and closing from </b> to </b></a>.
    for (const XMLNode* node = this; node && node->Parent(); node = node->Parent()) {
        opening = "<" + node->name_ + ">" + opening;
        closing += "</" + node->name_ + ">";
    }
    return opening + Value(prefs, 0) + closing;
}

std::string XMLNode::_BuildTreeValueFct()
{
    // The get function is handed a copy, so what it writes there is displayed without going into
    // the stored value.
    std::string text = value;
    if (GetFct(attr.Extra().getFct))
        _ExecFct(attr.Extra().getFct, text);
    return text;
}

void XMLNode::BuildTree(const std::string& prefix, const std::string& label, JStrings& lines, const XMLPrefs& prefs,
                        int depth)
{
    if (attr.hidden || !attr.write)
        return;
    if (depth > 0 || prefs.showRoot) {
        std::string line = prefix;
        if (!HasChildren() || attr.hideSubNodes)
            line += kBlank;
        else
            line += state != 0 ? kExpanded : kCollapsed;
        // An unchanged node gets no line of its own here, but the walk goes on to its sub-nodes,
        // which may have changed.
        if (!prefs.changedOnly || HasChanged(false)) {
            const std::string shown = _BuildTreeValueFct();
            if (prefs.markChanged && HasChanged(true))
                line += "* ";
            if (prefs.namesOnly) {
                line += label;
            } else if (prefs.withNames) {
                line += label;
                if (!HasChildren() || !shown.empty()) {
                    line += attr.delim;
                    // Only an editable node whose access is not above 0 gets the attribute codes
                    // around its value.
                    if (attr.access > 0 || !IsEditable())
                        line += " " + shown;
                    else
                        line += std::string(1, kEditableStart) + " " + shown + " " + kEditableEnd;
                }
            } else {
                line += shown;
            }
            lines.AddObject(line, this, 0);
        }
        // A collapsed node ends its branch here. A start node without a line of its own skips this
        // test, so its sub-nodes are listed whatever its state.
        if (!HasChildren() || state == 0)
            return;
    }
    if (attr.hideSubNodes)
        return;
    // Gathered before any line is made, because the corner goes to the last entry of this filtered
    // list, not of all sub-nodes.
    std::vector<XMLNode*> shownChildren;
    for (const auto& child : children_)
        if (child->live && !child->attr.hidden && (!prefs.changedOnly || child->HasChanged(true)))
            shownChildren.push_back(child.get());
    if (shownChildren.empty())
        return;
    std::string base = prefix;
    // The last character is this node's own branch. After a corner nothing follows at that level,
    // so it becomes a blank; a tee becomes a bar that carries the line down. Thus a sub-node of a
    // tee node starts with bar and tee, or bar and corner if it is the last. At depth 0 the prefix
    // is the caller's and stays as given.
    if (depth > 0 && prefs.treeLines && !base.empty())
        base.back() = base.back() == kCorner ? kBlank : kBar;
    for (size_t i = 0; i < shownChildren.size(); ++i) {
        std::string childPrefix = base;
        if (prefs.treeLines)
            childPrefix += i + 1 == shownChildren.size() ? kCorner : kTee;
        else
            childPrefix += "  ";
        XMLNode* child = shownChildren[i];
        child->BuildTree(childPrefix, child->DisplayName(), lines, prefs, depth + 1);
    }
}
