#pragma once

#include <string>

#include "console/ListBox.h"
#include "xml/XMLPrefs.h"

class XMLInfo;
class XMLNode;

// The tree browser of XMVIEW: a framed list of one level of an XML object's
// tree at a time. The arrows walk into and out of nodes, letters jump to
// names, soft key 1 opens and closes, Enter edits, and the revert keys give
// nodes back their captured values after a confirmation. Node states
// (open or closed) live in the nodes and outlast the dialog.
class XMLDialog : public ListBox {
public:
    // A bar of keys keys in rows rows; tree lines and change marks on.
    XMLDialog(XMLInfo* info, const std::string& title, short keys, short rows);
    ~XMLDialog() override;

    // XMVIEW's flags: 1 plain indented values with the highlight bar (else
    // names, branch lines and marked editable values), 2 change marks, 4 a
    // window that ends above row 8's frame line.
    void ApplyFlags(int flags);

    // Runs until Escape; 0.
    short Execute() override { return Execute(false); }
    short Execute(bool once) override;

    // One command key: characters (upper case), 2 and 3 for the right and
    // left arrows, and the keys of list codes that end a wait.
    short KeyHandler();
    XMLNode* FindNext(short letter, XMLNode* node, bool flag = false);

    const XMLPrefs& Prefs() const { return prefs; }

private:
    void _ToggleState(XMLNode* node);
    void _UpdateKeys(XMLNode* selected, XMLNode* top);
    bool _Revert(XMLNode* node);
    void _ExecFct(XMLNode* node);

    std::string title;
    XMLInfo* info;
    XMLPrefs prefs;
    bool fixedBottom = false;
};
