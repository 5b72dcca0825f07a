/*
 * Keeps one node tree as a language value: assigned text clears the tree and runs as tag text from
 * the root, and printing first refreshes the tree from its bindings. Assignment, printing and the
 * list actions take a Hold before they touch nodes, so that a node removed by a bound function
 * stays allocated until they end. List boxes pass back node pointers that may be out of date;
 * these go through OwnNode, which searches the tree for the address, before anything is done with
 * them. WriteToList shows what SetDefaults last set.
 */
#include "xml/XMLInfo.h"

#include <cctype>

#include "values/TextUtils.h"
#include "xml/BoundCall.h"

XMLInfo* AsXMLInfo(const QelPtr& handle)
{
    // The cast goes by way of ComplexObject because XMLInfo has two bases, and the address of the
    // whole object has to be worked out from that one.
    if (handle.type != qtXMLInfo || !handle.ptr)
        return nullptr;
    return static_cast<XMLInfo*>(static_cast<ComplexObject*>(handle.ptr));
}

XMLInfo::XMLInfo() : root(false)
{
    // The constructors and the destructor pass the address of the ComplexObject part, which
    // differs from that of the ListDocument part, so Unregister names the same object as Register
    // did.
    ListDocument::Register(static_cast<const ComplexObject*>(this));
}

XMLInfo::XMLInfo(const XMLInfo& other) : ComplexObject(other), ListDocument(), root(other.root)
{
    root.ParentCheck();
    ListDocument::Register(static_cast<const ComplexObject*>(this));
}

XMLInfo::~XMLInfo()
{
    ListDocument::Unregister(static_cast<const ComplexObject*>(this));
}

QelPtr XMLInfo::Clone() const
{
    auto* copy = new XMLInfo(*this);
    copy->module = module;
    copy->program = program;
    return copy->HandleAs(qtXMLInfo);
}

bool XMLInfo::SetValue(const char* text)
{
    return SetValue(std::string(text ? text : ""));
}

bool XMLInfo::SetValue(const std::string& text)
{
    const XMLNode::Hold hold;
    Clear();
    std::string body = text;
    // Takes off one layer per pass, in any nesting: "{ <A>1</A> }" in quotes loses the quotes,
    // then the braces, then the leading blank, and "<A>1</A> " is run.
    while (!body.empty() && body[0] != '<') {
        const char first = body[0];
        if (first == '"' || first == '{') {
            // A quote or brace whose partner does not end the text cannot be
            // taken off: the text is no tag text, and the tree stays empty.
            const char last = first == '"' ? '"' : '}';
            // The size test keeps a lone quote from serving as its own partner, as it is both the
            // first and the last character.
            if (body.size() < 2 || body.back() != last)
                return true;
            body = body.substr(1, body.size() - 2);
        } else if (std::isspace(static_cast<unsigned char>(first))) {
            body.erase(0, 1);
        } else {
            return true;
        }
    }
    if (body.empty())
        return true;
    // Clear leaves the root's runner in place, so it can still be asked for the defining program
    // here.
    XMLProcess process(root.calls ? root.calls->DefiningProgram() : nullptr);
    return Execute(body, process, nullptr);
}

bool XMLInfo::SetValue(const QelPtr& source)
{
    if (const XMLInfo* other = AsXMLInfo(source)) {
        const XMLNode::Hold hold;
        // Copies the nodes themselves, not their text, so attributes and captured values come
        // along; a runner this root already has is kept.
        root = other->root;
        root.ParentCheck();
        return true;
    }
    return SetValue(source.SValue(true));
}

std::string XMLInfo::SValue(bool braces) const
{
    const XMLNode::Hold hold;
    root.Prep();
    const std::string text = root.Value(XMLPrefs(false, false, true, false, false), 0);
    return braces ? "{ " + text + " }" : text;
}

void XMLInfo::SetCalls(BoundCalls* calls)
{
    // Every node shares the root's runner, so a document that has this one
    // has it everywhere: a program hands it at every keyword and store, and
    // only a new one walks the tree.
    if (calls && calls != root.calls)
        root.ShareCalls(calls);
}

void XMLInfo::Clear()
{
    const XMLNode::Hold hold;
    root.Clear();
}

void XMLInfo::Remove(XMLNode* node)
{
    if (node && node->Parent())
        node->Parent()->Remove(node);
}

void XMLInfo::RevertThis(XMLNode* node)
{
    // A node added since the last capture has no captured state to return to; it is dropped when
    // its parent reverts. The root has no parent to drop it, so it goes on even when new.
    if (!node || (node->IsAlien() && node->Parent()))
        return;
    // The node is used again after RevertValue, whose functions may remove it from the tree.
    const XMLNode::Hold hold;
    node->RevertValue();
    node->ExecAncestorsChangedFcts();
}

// ---- list boxes -----------------------------------------------------------------------

void XMLInfo::SetDefaults(const std::string& label, int32_t flags, const std::string& path)
{
    prefs = XMLPrefs(flags);
    defaultLabel = label;
    defaultPath = path;
}

void XMLInfo::WriteToList(JStrings& lines)
{
    const XMLNode::Hold hold;
    XMLNode* node = FindNode(defaultPath);
    if (!node || node->Attributes().hidden)
        return;
    // Clears the expansion marks, so array containers can expand afresh for these lines.
    node->ResetOK();
    node->BuildTree("", defaultLabel.empty() ? node->DisplayName() : defaultLabel, lines, prefs, 0);
}

namespace {

// Compares addresses and never looks inside wanted, which may point to a node already freed.
XMLNode* FindAttached(XMLNode* node, const JObject* wanted)
{
    if (static_cast<const JObject*>(node) == wanted)
        return node;
    for (const auto& child : node->Children())
        if (XMLNode* found = FindAttached(child.get(), wanted))
            return found;
    return nullptr;
}

}  // namespace

XMLNode* XMLInfo::OwnNode(const JObject* node) const
{
    return node ? FindAttached(&root, node) : nullptr;
}

void XMLInfo::DoOpCode(XMLNode* node, int32_t code)
{
    const XMLNode::Hold hold;
    node = OwnNode(node);
    if (!node)
        return;
    switch (code) {
    case 160: node->ToggleState(true); break;
    case 163: node->ExecEditFct(); break;
    case 164: node->ToggleState(false); break;
    case 165: RevertThis(node); break;
    // Reverts the whole tree, yet the node passed in must still belong to it, or the check above
    // has already returned.
    case 166: RevertThis(&root); break;
    // A collapsed node with sub-nodes opens. Otherwise the edit function is tried, and an open
    // node for which that gives false closes again.
    case 167:
        if (node->HasChildren() && !node->IsExpanded())
            node->ToggleState(true);
        else if (!node->ExecEditFct() && node->HasChildren())
            node->ToggleState(true);
        break;
    default: break;
    }
}

void XMLInfo::SetListDefaults(const std::string& label, int flags, const std::string& path)
{
    SetDefaults(label, flags, path);
}

void XMLInfo::DoOpCode(int32_t code, JObject* node)
{
    DoOpCode(OwnNode(node), code);
}

bool XMLInfo::IsExpanded(const JObject* node) const
{
    const XMLNode* own = OwnNode(node);
    return own && own->IsExpanded();
}

bool XMLInfo::HasSubNodes(const JObject* node) const
{
    const XMLNode* own = OwnNode(node);
    return own && own->HasChildren();
}

bool XMLInfo::IsEditable(const JObject* node) const
{
    const XMLNode* own = OwnNode(node);
    return own && own->IsEditable();
}

bool XMLInfo::HasChanged(const JObject* node) const
{
    XMLNode* own = OwnNode(node);
    return own && own->HasChanged(true);
}

bool XMLInfo::AnyChanged() const
{
    return root.HasChanged(true);
}

std::string XMLInfo::NodeText(const JObject* node, int what) const
{
    XMLNode* own = OwnNode(node);
    if (!own)
        return {};
    switch (what) {
    // For B below A below an unnamed root this gives " A B": the root adds its bare name, each
    // level below it a blank and its own.
    case 0: return own->Name(" ", true);
    case 1: return own->Value("", false);
    case 2: return own->FullValue(XMLPrefs());
    default: return {};
    }
}

JObject* XMLInfo::OpenNode(const std::string& path)
{
    const XMLNode::Hold hold;
    XMLNode* node = FindNode(path);
    // State 1 with flag 2 expands the node and its ancestors and leaves the nodes below as they
    // are.
    if (node)
        node->SetState(1, 2);
    return node;
}
