#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/ListBox.h"
#include "values/JStrings.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"

class ListDocument;
class QelApp;

// A soft key that a program's list box shows only while it fits the node
// under the cursor (the edit, revert and revert-all keys of a document).
struct LBKeyInfo {
    bool defined = false;
    int16_t softKey = 0;
    std::string label;
    int16_t hotKey = 0;
    int16_t op = 0;

    void Set(int16_t key, const std::string& text, int16_t hot, int16_t code)
    {
        defined = true;
        softKey = key;
        label = text;
        hotKey = hot;
        op = code;
    }
};

// The language's list box (type 21, printed "ListBox"), made by LBNEW and
// owned by a program: a ListBox over lines it owns, with one language
// object per line (an empty handle for a line without one). Runs of lines
// can show a document's nodes (ListDocument): each such line's object is the
// document and its attached JObject the node; the node actions 160 to 167
// then rebuild those lines, and the document's edit, revert and revert-all
// soft keys come and go with the node under the cursor.
//
// A type-21 handle addresses the box as an OwnedObject; FromHandle checks it
// against the live-object registry.
class QelListBox : public ListBox, public OwnedObject {
public:
    // Owned by the program (null: by none); a bar of numKeys keys in rows rows.
    QelListBox(QelApp* owner, int numKeys, int rows);
    ~QelListBox() override;

    uint32_t Count() const { return text_.Count(); }
    void Append(const std::string& text);
    void AppObj(const std::string& text, const QelPtr& object);
    // No lines and no objects; settings and key tables stay.
    void Clear();
    // The text of line i, "" when there is none.
    std::string GetStr(uint32_t i) const;
    // Replaces the text of line i; false when there is none.
    bool SetStr(uint32_t i, const std::string& text);
    // A copy of object i, an empty handle when there is none.
    QelPtr GetObj(uint32_t i) const;
    // Replaces object i; false when there is none.
    bool SetObj(uint32_t i, const QelPtr& object);
    // Appends a document's lines after setting its list defaults. A handle
    // that is no document appends nothing.
    void Append(const std::string& label, const QelPtr& document, const std::string& path, int flags);
    // A document line's node text (ListDocument::NodeText); any other line's
    // text; "" when there is no line i.
    std::string GetNodeInfo(uint32_t i, int what);
    // From line `from` on, the first document line: its node at the path is
    // opened, and from there the first line showing that node becomes the
    // cursor. Nothing when there is no document or no such node.
    void StartingIndexNode(int from, const std::string& path);

    void SetXMLEditKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op);
    void SetXMLRevertKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op);
    void SetXMLRevertAllKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op);
    const LBKeyInfo& XMLEditKey() const { return editKey_; }

    void _NodeAction(EditOpCode op) override;
    void Special() override;

    // The list box a type-21 handle addresses, or null when the handle is of
    // another type or its box is gone.
    static QelListBox* FromHandle(const QelPtr& handle);

private:
    // The document of the cursor line: its first and last line (inclusive)
    // and the node the cursor shows; false when the line shows no node.
    struct DocumentLines {
        ListDocument* document = nullptr;
        QelPtr handle;
        uint32_t first = 0;
        uint32_t last = 0;
        JObject* node = nullptr;
    };
    bool _GetXMLInfo(DocumentLines& out) const;
    // The document's lines appended, with its handle as their objects.
    void _Insert(ListDocument* document, const QelPtr& handle);
    // Objects padded with empty handles (or cut) to one per line.
    void MatchObjects(const QelPtr& fill);
    void ShowKey(const LBKeyInfo& key, bool shown);

    JStrings text_;
    std::vector<QelPtr> objects_;
    LBKeyInfo editKey_;
    LBKeyInfo revertKey_;
    LBKeyInfo revertAllKey_;
};
