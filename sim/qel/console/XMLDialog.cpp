/*
 * Runs the tree browser as a loop around the list box. Each pass rebuilds the lines from the node
 * at the top, places the cursor, waits in KeyHandler for one command and then changes the top
 * node, the selected node or a node's open state. The lines are never patched; a change shows
 * because the next pass builds them anew. Reverting and editing go through the XMLInfo and the
 * node, after which both node pointers are checked against the tree before they are used again.
 */
#include "console/XMLDialog.h"

#include <cctype>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "values/JStrings.h"
#include "xml/XMLInfo.h"

namespace {

constexpr short kRightArrow = 0x2700;
constexpr short kLeftArrow = 0x2500;
// The commands KeyHandler gives for the arrows and the revert keys.
constexpr short kOpenNode = 1;
constexpr short kGoRight = 2;
constexpr short kGoLeft = 3;
constexpr short kRevertNode = 4;
constexpr short kRevertAll = 5;

XMLNode* NodeOfLine(const JStrings& lines, int index)
{
    // A negative index means that no line is chosen. The cast holds only for lists whose lines
    // carry XMLNode objects, as those filled by BuildTree must.
    if (index < 0)
        return nullptr;
    return static_cast<XMLNode*>(lines.GetJObject(static_cast<uint32_t>(index)));
}

}  // namespace

XMLDialog::XMLDialog(XMLInfo* info_, const std::string& title_, short keys, short rows)
    : ListBox(nullptr, keys, rows), title(title_), info(info_), prefs(false, false, false, true, true)
{
}

XMLDialog::~XMLDialog() = default;

void XMLDialog::ApplyFlags(int flags)
{
    // All the settings are replaced, not added to: flags of 3 give plain values with the highlight
    // bar and change marks, while flags of 4 give names, branch lines and the fixed bottom but no
    // change marks.
    const bool plain = flags & 1;
    Highlight(plain);
    AttributeCodes(!plain);
    prefs.withNames = !plain;
    prefs.treeLines = !plain;
    prefs.markChanged = (flags & 2) != 0;
    fixedBottom = (flags & 4) != 0;
}

short XMLDialog::Execute(bool)
{
    const XMLNode::Hold hold;
    XMLNode& root = info->TheRoot();
    XMLNode* top = &root;
    XMLNode* selected = nullptr;
    int cursor = 0;
    JStrings lines;

    Window(left_, top_, 0, fixedBottom ? 8 : 0);
    const char openClose[] = {' ', ' ', 31, '/', 16, 0};
    AddSoftKey(1, openClose, eoExitSelect, kOpenNode);
    AddSoftKey(4, " EXIT", eoExitCancel, KeyCode::Escape);
    AddSoftKey(5, " SELECT", eoExitSelect, KeyCode::Enter);
    if (AlphaManager* console = AlphaManager::Current())
        console->Cursor(ctUnderline);
    // The list box works on a list local to this function, so lines_ is set back to null before
    // the return on Escape.
    lines_ = &lines;
    Border(FrameInfo(btDouble, ltNone, nullptr));
    Paint();
    root.ResetOK();

    for (;;) {
        top->Prep();
        std::string label = title;
        if (top != &root)
            label = prefs.withNames ? top->Name("/", true) : top->Value("/", false);
        Border(FrameInfo(btDouble, ltTopLeft, label.c_str()));

        lines.Clear();
        top->BuildTree("", top->Name("", false), lines, prefs, 0);
        _UpdateKeys(selected, top);
        // Opening, closing or changing the top moves lines about, so the selected node is looked
        // up again in the new list. With no selected node the cursor keeps its last line number.
        if (selected)
            cursor = static_cast<int>(lines.FindObj(selected, 0));
        StartingIndex(cursor);

        const short key = KeyHandler();
        if (key == KeyCode::Escape) {
            Erase();
            lines_ = nullptr;
            return 0;
        }
        // The index still fits the list here, because lines are rebuilt only at the start of the
        // next pass.
        selected = NodeOfLine(lines, SelectedIndex());
        // Every action below needs the node of the cursor line; an empty
        // list has none, and then nothing happens.
        if (key >= 'A' && key <= 'Z') {
            if (selected)
                selected = FindNext(key, selected);
        } else if (key == kOpenNode) {
            if (selected && selected->HasChildren())
                _ToggleState(selected);
            else if (selected)
                _ExecFct(selected);
        } else if (key == kGoRight) {
            // A node with children becomes the new top. On a leaf its parent does, so the arrow on
            // a leaf two levels down narrows the view to the branch around it; a leaf without a
            // parent changes nothing.
            if (selected)
                top = selected->HasChildren() ? selected : (selected->Parent() ? selected->Parent() : top);
        } else if (key == kGoLeft) {
            // The node just left becomes the selected one, so the cursor lands on it in the
            // parent's list. At the root nothing happens.
            if (top->Parent()) {
                selected = top;
                top = top->Parent();
            }
        } else if (key == kRevertNode) {
            if (selected)
                _Revert(selected);
        } else if (key == kRevertAll) {
            // This reverts the node now at the top, which is the whole tree only while the root is
            // shown.
            _Revert(top);
        } else if (key == KeyCode::Enter) {
            if (selected)
                _ExecFct(selected);
        }
        // A bound function may have taken nodes out of the tree: the
        // browser only goes on from nodes that are still in it.
        if (!root.Holds(top)) {
            top = &root;
            selected = nullptr;
        }
        if (selected && !root.Holds(selected))
            selected = nullptr;
    }
}

short XMLDialog::KeyHandler()
{
    if (!drawn_)
        Paint();
    ReadSize();
    _Paint();
    for (;;) {
        // The line mark is toggled on for the wait and off after it. The two calls must stay
        // paired, or the next one would do the opposite.
        if (highlight_)
            StdOps(eoToggleLineMark);
        short key = bar_.WaitForAnyKey(0, false);
        if (highlight_)
            StdOps(eoToggleLineMark);
        // A wait without time-out gives no key only when no key can ever
        // come: leave as if escaped.
        if (key == KeyCode::NoKey)
            return KeyCode::Escape;
        // The cast makes negative keys large, so they do not pass for characters. A character
        // returns at once in upper case, 'n' as 'N'; the small command numbers 1 to 5 have no
        // upper case and come through unchanged.
        if (static_cast<uint16_t>(key) < 256)
            return static_cast<short>(std::toupper(static_cast<unsigned char>(key)));
        if (key == kRightArrow)
            return kGoRight;
        if (key == kLeftArrow)
            return kGoLeft;
        // Other keys are list operations, such as moving the cursor, and the wait goes on until
        // one of them sets an exit code in lastOp_.
        _ProcessKey(key);
        if (IsExitCode(lastOp_))
            return key;
    }
}

XMLNode* XMLDialog::FindNext(short letter, XMLNode* node, bool)
{
    // Children are tried before siblings, and a hit opens the node so that the child has a line to
    // put the cursor on.
    for (const auto& child : node->Children()) {
        if (child->live && !child->TagName().empty() && child->TagName()[0] == letter) {
            node->state = 1;
            return child.get();
        }
    }
    if (!node->Parent())
        return node;
    // Only siblings after the node count, without wrapping round: among ADDR, BOOK and AGE, the
    // letter A on BOOK finds AGE. When nothing matches the node itself is returned, so the cursor
    // stays.
    bool passed = false;
    for (const auto& sibling : node->Parent()->Children()) {
        if (!sibling->live)
            continue;
        if (passed && !sibling->TagName().empty() && sibling->TagName()[0] == letter)
            return sibling.get();
        if (sibling.get() == node)
            passed = true;
    }
    return node;
}

void XMLDialog::_ToggleState(XMLNode* node)
{
    node->state = node->state == 0 ? 1 : 0;
    // A node opened on the last shown line would have its children below the window, so its line
    // is moved to the top of the list.
    if (node->state != 0 && CursorIndex() == LastShown())
        FirstShown(CursorIndex(), false);
}

void XMLDialog::_UpdateKeys(XMLNode* selected, XMLNode* top)
{
    // The revert keys are kept only where names and change marks are both shown. An empty label
    // with eoNone takes a key out of use when there is nothing to revert.
    if (!prefs.withNames || !prefs.markChanged)
        return;
    if (selected && selected->HasChanged(true))
        AddSoftKey(2, "Revert", eoExitSelect, kRevertNode);
    else
        AddSoftKey(2, "", eoNone, kRevertNode);
    if (top->HasChanged(true))
        AddSoftKey(3, "RvrtAll", eoExitSelect, kRevertAll);
    else
        AddSoftKey(3, "", eoNone, kRevertAll);
}

bool XMLDialog::_Revert(XMLNode* node)
{
    std::string message;
    if (node->Parent()) {
        message = "OK to revert node\n" + node->Name("/", true);
        if (node->HasChildren())
            message += "\nand its sub-nodes";
        message += " ?";
    } else {
        message = "OK to revert ALL nodes?";
    }
    short yesNo[] = {'Y', 'N', 0};
    // Anything but Y leaves the nodes alone. The key list ends with 0, as the one MESSBOX builds
    // does.
    if (ConMess(message.c_str(), "(Y/N)", ltBottomRight, nullptr, ltNone, 1, yesNo, 0) != 'Y')
        return false;
    info->RevertThis(node);
    return true;
}

void XMLDialog::_ExecFct(XMLNode* node)
{
    // A node without an edit action of its own opens or closes instead, if it has children.
    if (!node->ExecEditFct() && node->HasChildren())
        _ToggleState(node);
}
