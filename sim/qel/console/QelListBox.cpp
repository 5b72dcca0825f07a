/*
 * Keeps a list box whose lines may be plain text or the written-out nodes of a document. Two
 * parallel sequences hold the content: text_ has the lines and objects_ the handle belonging to
 * each, so whatever adds or removes lines must change both alike. A document writes its lines into
 * text_, and MatchObjects then gives them the document's handle. Node actions and soft keys work
 * backwards from the cursor line's handle to the document and the range of lines it fills.
 */
#include "console/QelListBox.h"

#include "console/WindowContent.h"
#include "values/ComplexObject.h"
#include "xml/ListDocument.h"

QelListBox::QelListBox(QelApp* owner, int numKeys, int rows)
    : ListBox(&text_, short(numKeys), short(rows)), OwnedObject(owner)
{
}

QelListBox::~QelListBox() = default;

QelListBox* QelListBox::FromHandle(const QelPtr& handle)
{
    // The liveness test must come before the cast, because dynamic_cast reads the object and a
    // freed one cannot be read.
    if (handle.type != qtListBox || !OwnedObject::IsAlive(handle.ptr))
        return nullptr;
    return dynamic_cast<QelListBox*>(static_cast<OwnedObject*>(handle.ptr));
}

// ---- lines and objects -------------------------------------------------------------

void QelListBox::Append(const std::string& text)
{
    AppObj(text, QelPtr());
}

void QelListBox::AppObj(const std::string& text, const QelPtr& object)
{
    text_.Add(text);
    objects_.push_back(object);
}

void QelListBox::Clear()
{
    text_.Clear();
    objects_.clear();
}

std::string QelListBox::GetStr(uint32_t i) const
{
    return i < text_.Count() ? text_.GetStringObject(i).text : std::string();
}

bool QelListBox::SetStr(uint32_t i, const std::string& text)
{
    if (i >= text_.Count())
        return false;
    text_.Strings(i) = text;
    return true;
}

QelPtr QelListBox::GetObj(uint32_t i) const
{
    return i < objects_.size() ? objects_[i] : QelPtr();
}

bool QelListBox::SetObj(uint32_t i, const QelPtr& object)
{
    if (i >= objects_.size())
        return false;
    objects_[i] = object;
    return true;
}

void QelListBox::MatchObjects(const QelPtr& fill)
{
    // With 3 handles and 7 lines, entries 3 to 6 receive fill while 0 to 2 keep theirs. This
    // relies on the new lines having been added at the end.
    objects_.resize(text_.Count(), fill);
}

// ---- documents -----------------------------------------------------------------------

void QelListBox::Append(const std::string& label, const QelPtr& document, const std::string& path, int flags)
{
    ListDocument* doc = ListDocument::Of(document);
    if (!doc)
        return;
    // The defaults are set before _Insert, so they are in place when the document writes its
    // lines.
    doc->SetListDefaults(label, flags, path);
    _Insert(doc, document);
}

void QelListBox::_Insert(ListDocument* document, const QelPtr& handle)
{
    document->WriteToList(text_);
    MatchObjects(handle);
}

bool QelListBox::_GetXMLInfo(DocumentLines& out) const
{
    if (cursor_ < 0 || size_t(cursor_) >= objects_.size())
        return false;
    const auto c = uint32_t(cursor_);
    const QelPtr handle = objects_[c];
    ListDocument* document = ListDocument::Of(handle);
    if (!document)
        return false;
    out.document = document;
    out.handle = handle;
    out.node = text_.GetJObject(c);
    out.first = c;
    // The document's range is found by walking both ways from the cursor while the handle's
    // address is the same. For handles A A B B B C and cursor 3, first becomes 2 and last 4, both
    // inclusive.
    while (out.first > 0 && objects_[out.first - 1].ptr == handle.ptr)
        --out.first;
    out.last = c;
    while (out.last + 1 < objects_.size() && objects_[out.last + 1].ptr == handle.ptr)
        ++out.last;
    return true;
}

std::string QelListBox::GetNodeInfo(uint32_t i, int what)
{
    if (i >= text_.Count())
        return {};
    // A line without a document falls through to its plain text, whatever information was asked
    // for.
    if (ListDocument* document = i < objects_.size() ? ListDocument::Of(objects_[i]) : nullptr)
        return document->NodeText(text_.GetJObject(i), what);
    return GetStr(i);
}

void QelListBox::StartingIndexNode(int from, const std::string& path)
{
    const uint32_t n = uint32_t(objects_.size());
    // A negative start counts as 0. The search takes the first document line at or after it, and
    // the starting index stays unchanged if no document, node or matching line is found.
    uint32_t line = from > 0 ? uint32_t(from) : 0;
    while (line < n && !ListDocument::Of(objects_[line]))
        ++line;
    if (line >= n)
        return;
    JObject* node = ListDocument::Of(objects_[line])->OpenNode(path);
    if (!node)
        return;
    const long shown = text_.FindObj(node, line);
    if (shown >= 0)
        StartingIndex(int(shown));
}

void QelListBox::_NodeAction(EditOpCode op)
{
    DocumentLines doc;
    if (!_GetXMLInfo(doc))
        return;
    WindowCS saved;
    saved.GetContent();

    // _Insert fills handles in at the end of the list, so the lines behind the document are set
    // aside and added again afterwards. Whole StringObjects are copied, not just their text, so
    // that what else a line carries comes back too.
    std::vector<StringObject> afterText;
    std::vector<QelPtr> afterObjects;
    for (uint32_t i = doc.last + 1; i < text_.Count(); ++i) {
        afterText.push_back(text_.GetStringObject(i));
        afterObjects.push_back(GetObj(i));
    }

    // If a toggle has just expanded a node on the last shown line, its subnodes would fall below
    // the visible part, so the cursor line is made the first one shown. The test needs the
    // document's new state, hence it follows DoOpCode.
    doc.document->DoOpCode(op, doc.node);
    if ((op == eoNodeToggleAll || op == eoNodeToggle) && doc.document->IsExpanded(doc.node) &&
        doc.document->HasSubNodes(doc.node) && CursorIndex() == LastShown())
        FirstShown(cursor_, false);

    text_.Resize(doc.first);
    objects_.resize(doc.first);
    _Insert(doc.document, doc.handle);
    for (size_t i = 0; i < afterText.size(); ++i) {
        text_.Append(afterText[i]);
        objects_.push_back(afterObjects[i]);
    }

    saved.PutContent();
    _Paint();
}

// ---- document soft keys ------------------------------------------------------------

void QelListBox::SetXMLEditKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op)
{
    editKey_.Set(softKey, label, hotKey, op);
}

void QelListBox::SetXMLRevertKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op)
{
    revertKey_.Set(softKey, label, hotKey, op);
}

void QelListBox::SetXMLRevertAllKey(int16_t softKey, const std::string& label, int16_t hotKey, int16_t op)
{
    revertAllKey_.Set(softKey, label, hotKey, op);
}

void QelListBox::ShowKey(const LBKeyInfo& key, bool shown)
{
    // A key that was never set up is left alone; a defined one that does not apply is blanked with
    // an empty label, eoNone and no hot key.
    if (!key.defined)
        return;
    if (shown)
        AddSoftKey(key.softKey, key.label.c_str(), EditOpCode(uint16_t(key.op)), key.hotKey);
    else
        AddSoftKey(key.softKey, "", eoNone, 0);
}

void QelListBox::Special()
{
    if (!editKey_.defined && !revertKey_.defined && !revertAllKey_.defined)
        return;
    DocumentLines doc;
    if (!_GetXMLInfo(doc))
        return;
    // Edit and revert depend on the cursor's node, while revert-all depends on a change anywhere
    // in the document.
    ShowKey(editKey_, doc.document->IsEditable(doc.node));
    ShowKey(revertKey_, doc.document->HasChanged(doc.node));
    ShowKey(revertAllKey_, doc.document->AnyChanged());
}
