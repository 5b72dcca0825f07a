/*
 * Implements the tree nodes, whose text may be tied to variables and functions. Prep carries bound
 * values into the nodes, and SetValue carries a new text out to the variable, each running bound
 * functions at fixed points on the way. CaptureValue marks a state that HasChanged compares with
 * and RevertValue goes back to. Attach and Detach keep the reader counts right along the chain of
 * parents; Clear and assignment empty the list in one go and then correct the count themselves.
 * Nodes taken out go to Discard, which keeps them allocated while a Hold is alive, since a walk
 * further up the call stack may still stand on them.
 */
#include "xml/XMLNode.h"

#include <algorithm>

#include "values/MemoryBudget.h"
#include "values/TextUtils.h"
#include "xml/BoundCall.h"
#include "xml/TagOptions.h"
#include "xml/XMLArrayHandler.h"

// ---- keeping removed nodes alive ---------------------------------------------

namespace {

// holds counts the live Hold objects, which may nest; the two lists own what was taken out of
// trees in the meantime.
struct Parked {
    int holds = 0;
    std::vector<std::unique_ptr<XMLNode>> nodes;
    std::vector<std::unique_ptr<XMLHandler>> handlers;
};

Parked& TheParked()
{
    // One set per thread, so no lock is needed, but a Hold delays only what its own thread
    // discards.
    thread_local Parked parked;
    return parked;
}

}  // namespace

XMLNode::Hold::Hold()
{
    ++TheParked().holds;
}

XMLNode::Hold::~Hold()
{
    Parked& parked = TheParked();
    if (--parked.holds > 0)
        return;
    // Freeing a node never runs a bound function, so nothing is parked
    // while these go.
    std::vector<std::unique_ptr<XMLNode>> nodes = std::move(parked.nodes);
    // Both lists are moved into locals and freed at the closing brace, so the shared lists are
    // already empty while the destructors run.
    std::vector<std::unique_ptr<XMLHandler>> handlers = std::move(parked.handlers);
}

void XMLNode::Discard(std::unique_ptr<XMLNode> node)
{
    Parked& parked = TheParked();
    // With no Hold alive the node stays in the parameter, and it is freed with its subtree as the
    // call ends.
    if (node && parked.holds > 0)
        parked.nodes.push_back(std::move(node));
}

void XMLNode::Discard(std::unique_ptr<XMLHandler> handler)
{
    Parked& parked = TheParked();
    if (handler && parked.holds > 0)
        parked.handlers.push_back(std::move(handler));
}

// ---- construction and copies ---------------------------------------------------

namespace {

std::unique_ptr<XMLHandler> MakeHandler(bool array)
{
    if (array)
        return std::make_unique<XMLArrayHandler>();
    return nullptr;
}

const NodeAttr& NoSubAttr()
{
    static const NodeAttr none;
    return none;
}

// What the allocator takes for a block of that many bytes: a word of its
// own, rounded up to 16.
size_t Block(size_t bytes)
{
    // With an 8-byte size_t, 24 bytes give 47, cut down to 32; 25 bytes give 48, which stays 48.
    return (bytes + sizeof(size_t) + 15) & ~size_t(15);
}

}  // namespace

XMLNode::XMLNode(bool array) : handler_(MakeHandler(array))
{
    // Needs the attributes and the handler in place. The count is set directly, because no list
    // holds the node yet; Attach later adds it to the nodes above.
    readsSelf_ = ReadsOnRefresh();
    readers_ = readsSelf_ ? 1 : 0;
    ChargeText();
}

XMLNode::XMLNode(const std::string& name, const NodeAttr& attributes, XMLNode* parent)
    : id(attributes.id), attr(attributes), calls(parent ? parent->calls : nullptr),
      handler_(MakeHandler(attributes.isArray)), name_(name), parent_(parent)
{
    readsSelf_ = ReadsOnRefresh();
    readers_ = readsSelf_ ? 1 : 0;
    ChargeText();
}

// The copy stands in no list, so inList_ and slot_ keep their defaults although parent_ already
// names the source's parent. Handler and sub-node defaults are duplicated, while the runner, which
// is not owned, is shared.
XMLNode::XMLNode(const XMLNode& other)
    : JObject(other), live(other.live), alien(other.alien), ok(other.ok), linked_(other.linked_), id(other.id),
      state(other.state), value(other.value), capturedValue(other.capturedValue), attr(other.attr),
      calls(other.calls), handler_(other.Handler().CopyForNode()),
      subAttr_(other.subAttr_ ? std::make_unique<NodeAttr>(*other.subAttr_) : nullptr), name_(other.name_),
      parent_(other.parent_)
{
    readsSelf_ = ReadsOnRefresh();
    readers_ = readsSelf_ ? 1 : 0;
    ChargeText();
    // Comes after the node's own count is set: Attach adds each sub-node's readers to it, and
    // setting it later would lose them.
    CopyChildrenFrom(other);
}

XMLNode& XMLNode::operator=(const XMLNode& other)
{
    if (this == &other)
        return *this;
    // The other node may lie below this one: copy it whole before anything
    // of this node is released.
    XMLNode copy(other);
    for (auto& child : children_.TakeAll())
        Discard(std::move(child));
    children_ = std::move(copy.children_);
    // The moved sub-nodes still name the local copy as their parent, which is gone once this
    // returns.
    for (const auto& child : children_)
        child->parent_ = this;
    Discard(std::move(handler_));
    handler_ = std::move(copy.handler_);
    live = copy.live;
    alien = copy.alien;
    SetName(std::move(copy.name_));
    value = std::move(copy.value);
    capturedValue = std::move(copy.capturedValue);
    id = copy.id;
    state = copy.state;
    ok = copy.ok;
    attr = std::move(copy.attr);
    subAttr_ = std::move(copy.subAttr_);
    // A runner this node already has wins and is handed to the new sub-nodes too; the source's is
    // taken only when there is none.
    ShareCalls(calls ? calls : copy.calls);
    // What this node and its new sub-nodes read, counted afresh.
    readsSelf_ = ReadsOnRefresh();
    int64_t readers = readsSelf_ ? 1 : 0;
    for (const auto& child : children_)
        readers += child->readers_;
    // readers_ still holds the old total, so the difference is what the nodes above must take
    // over: 3 before and 1 now passes -2 up.
    AddReaders(readers - static_cast<int64_t>(readers_));
    ChargeText();
    return *this;
}

XMLNode::~XMLNode() = default;

size_t XMLNode::Footprint() const
{
    size_t bytes = Block(sizeof(XMLNode)) + MemoryBudget::HeapTextBytes(name_) + MemoryBudget::HeapTextBytes(value)
                   + MemoryBudget::HeapTextBytes(capturedValue) + attr.ExtraBytes() + children_.Bytes();
    if (handler_)
        bytes += Block(handler_->Bytes());
    if (subAttr_)
        bytes += Block(sizeof(NodeAttr)) + subAttr_->ExtraBytes();
    return bytes;
}

void XMLNode::ChargeText(size_t valueSize)
{
    // A value about to be set takes at least its size; the one it replaces
    // is counted as it is, for its room may be kept.
    const size_t coming = valueSize > std::string().capacity() ? valueSize + 1 : 0;
    const size_t held = MemoryBudget::HeapTextBytes(value);
    charge_.Set(Footprint() - held + std::max(held, coming));
}

const NodeAttr& XMLNode::SubAttr() const
{
    return subAttr_ ? *subAttr_ : NoSubAttr();
}

void XMLNode::SetSubAttr(const NodeAttr& defaults)
{
    // Defaults equal to a new attribute set are not stored; SubAttr then answers with the one
    // shared constant, which spares the node a block.
    if (defaults.IsDefault())
        subAttr_.reset();
    else if (subAttr_)
        *subAttr_ = defaults;
    else
        subAttr_ = std::make_unique<NodeAttr>(defaults);
    ChargeText();
}

void XMLNode::SetOpts(const TagOptions& options)
{
    Handler()._SetOpts(*this, options);
    ChargeText();
}

// The new set may bind or unbind the node, so its count is corrected up the tree. The handler
// stays as it was made: an array flag in the new set does not turn a plain node into a container.
void XMLNode::SetAttributes(const NodeAttr& attributes)
{
    attr = attributes;
    RecountSelf();
}

void XMLNode::CopyChildrenFrom(const XMLNode& other)
{
    children_.Reserve(other.children_.size());
    for (const auto& child : other.children_) {
        XMLNode* copy = Attach(std::make_unique<XMLNode>(*child));
        // The copy took over the source's flag, which is false where Clear had cut the link.
        copy->linked_ = true;
    }
}

XMLNode* XMLNode::Attach(std::unique_ptr<XMLNode> child)
{
    child->parent_ = this;
    XMLNode* added = children_.Append(std::move(child));
    // The new node brings its count with it, so that count does not change here and AddReaders
    // would not mark it. It is marked by hand, and the counting starts at this node.
    if (added->readers_ > 0) {
        children_.MarkReading(added);
        AddReaders(added->readers_);
    }
    return added;
}

std::unique_ptr<XMLNode> XMLNode::Detach(XMLNode* child)
{
    std::unique_ptr<XMLNode> taken = children_.Take(child);
    // The node taken out keeps its own count; only this node and those above it lose it.
    if (taken && taken->readers_ > 0)
        AddReaders(-static_cast<int64_t>(taken->readers_));
    return taken;
}

// A mark changes only when a count leaves or reaches 0. A first reading leaf takes itself and its
// parent from 0 to 1, and both are marked in the lists that hold them; a second leaf takes the
// parent from 1 to 2, which changes no mark but still counts all the way up.
void XMLNode::AddReaders(int64_t delta)
{
    for (XMLNode* node = this; delta != 0;) {
        const bool before = node->readers_ > 0;
        node->readers_ = static_cast<uint32_t>(static_cast<int64_t>(node->readers_) + delta);
        const bool after = node->readers_ > 0;
        // A node no list holds (a root, a copy on its own) ends the count.
        if (!node->inList_)
            return;
        XMLNode* parent = node->parent_;
        if (before != after) {
            if (after)
                parent->children_.MarkReading(node);
            else
                parent->children_.UnmarkReading(node);
        }
        node = parent;
    }
}

void XMLNode::RecountSelf()
{
    const bool reads = ReadsOnRefresh();
    // readsSelf_ remembers what was last counted, so repeated calls do not count the node twice.
    if (reads == readsSelf_)
        return;
    readsSelf_ = reads;
    AddReaders(reads ? 1 : -1);
}

// Has to cover whatever PrepOwn reads: a node for which this is false is passed over by Prep when
// nothing below it reads either.
bool XMLNode::ReadsOnRefresh() const
{
    const NodeAttrExtra& extra = attr.Extra();
    return handler_ || !extra.addr.base.IsEmpty() || !extra.readFct.IsEmpty() || !extra.onReadFct.IsEmpty();
}

void XMLNode::SetName(std::string newName)
{
    if (parent_)
        parent_->children_.Rename(*this, std::move(newName));
    else
        name_ = std::move(newName);
}

// ---- structure ---------------------------------------------------------------------

XMLNode* XMLNode::Add(const std::string& childName, const NodeAttr& attributes)
{
    // A node at depth 255 may still take a sub-node, which then stands at 256; a node at 256 may
    // not.
    if (Depth() >= kMaxDepth)
        return nullptr;
    XMLNode* added = Attach(std::make_unique<XMLNode>(childName, attributes, this));
    ChargeText();
    return added;
}

void XMLNode::Remove(XMLNode* child)
{
    // The node is read before the list is asked, so it must still be allocated. If this list does
    // not hold it, Detach gives null and nothing is discarded.
    if (child && child->live)
        Discard(Detach(child));
    if (IsContainer()) {
        // Element access counts positions: no empty slots in a container.
        children_.Compact();
        int32_t k = 0;
        for (const auto& node : children_)
            node->id = ++k;
    } else {
        children_.CompactIfSparse();
    }
    ChargeText();
}

XMLNode* XMLNode::GetNode(int32_t n)
{
    return Handler()._GetNode(*this, n);
}

int32_t XMLNode::GetNodeNames(std::string& dest) const
{
    for (const auto& child : children_)
        dest += "\"" + child->name_ + "\"\n";
    return static_cast<int32_t>(children_.size());
}

void XMLNode::ParentCheck()
{
    for (const auto& child : children_) {
        child->parent_ = this;
        child->linked_ = true;
        child->ParentCheck();
    }
}

void XMLNode::ShareCalls(BoundCalls* shared)
{
    calls = shared;
    for (const auto& child : children_)
        child->ShareCalls(shared);
}

// The runner, the handler and the sub-node defaults stay, so a cleared container is still a
// container. The node also keeps its place in its parent's list, which is why the new name goes
// through SetName.
void XMLNode::Clear()
{
    for (auto& child : children_.TakeAll())
        Discard(std::move(child));
    SetName(std::string());
    value.clear();
    capturedValue.clear();
    state = 0;
    linked_ = false;
    attr.Reset();
    readsSelf_ = ReadsOnRefresh();
    // With sub-nodes and bindings gone, only a container's handler still reads. A plain node that
    // counted 4 goes to 0 and passes -4 up; a container goes to 1.
    AddReaders(static_cast<int64_t>(readsSelf_ ? 1 : 0) - static_cast<int64_t>(readers_));
    ChargeText();
}

int XMLNode::Depth() const
{
    int depth = 0;
    for (const XMLNode* node = parent_; node; node = node->parent_)
        ++depth;
    return depth;
}

int XMLNode::Height() const
{
    int height = 0;
    for (const auto& child : children_)
        height = std::max(height, child->Height() + 1);
    return height;
}

bool XMLNode::Holds(const XMLNode* node) const
{
    if (node == this)
        return true;
    for (const auto& child : children_)
        if (child->Holds(node))
            return true;
    return false;
}

bool XMLNode::IsUserStruct(QelPtr& out)
{
    const QelPtr bound = attr.Extra().addr.FinalItem();
    if (bound.type != qtUserStruct)
        return false;
    out = bound;
    return true;
}

std::string XMLNode::Name(const std::string& separator, bool full) const
{
    if (!Parent())
        return name_;
    return (full ? parent_->Name(separator, true) : std::string()) + separator + name_;
}

std::string XMLNode::Value(const std::string& separator, bool full) const
{
    if (!Parent())
        return value;
    return (full ? parent_->Value(separator, true) : std::string()) + separator + value;
}

// ---- values ------------------------------------------------------------------------

void XMLNode::Prep()
{
    // A caller needs a Hold, since a read function may remove the very node whose refresh is still
    // running.
    if (readers_ == 0)
        return;
    if (readsSelf_)
        PrepOwn();
    // Only the sub-nodes below which something reads, looked up afresh
    // after each: a bound function may change the list.
    for (XMLNode* child = children_.NextReading(XMLNodeList::kFromStart); child;) {
        // Noted before the sub-node runs, because its functions may take it out of the list, and
        // its slot would then no longer tell where to go on.
        const size_t slot = XMLNodeList::SlotOf(child);
        if (child->live)
            child->Prep();
        child = children_.NextReading(slot);
    }
}

void XMLNode::PrepOwn()
{
    if (!readsSelf_)
        return;
    // Runs before the variable is read, so a value this function stores there is picked up in the
    // same refresh.
    _ExecFct(attr.Extra().onReadFct);
    Handler()._Prep(*this);
    // An unbound node keeps its value (_thisValue would copy it).
    const QelPtr bound = attr.Extra().addr.FinalItem();
    if (!bound.IsEmpty()) {
        std::string current = attr.GetValue(bound);
        ChargeText(current.size());
        value = std::move(current);
    }
    if (GetFct(attr.Extra().readFct)) {
        // The function works on a copy that is stored afterwards, so its result stands even if it
        // sets this node's value itself while it runs.
        std::string text = value;
        _ExecFct(attr.Extra().readFct, text);
        ChargeText(text.size());
        value = std::move(text);
    }
}

std::string XMLNode::_thisValue()
{
    const QelPtr bound = attr.Extra().addr.FinalItem();
    if (bound.IsEmpty())
        return value;
    return attr.GetValue(bound);
}

bool XMLNode::SetValue(std::string text, bool define)
{
    // Access 1 refuses every write, 2 those that do not define, -1 those that do; 0 takes both.
    if (attr.access == 1 || (attr.access == 2 && !define) || (attr.access == -1 && define))
        return false;
    ChargeText(text.size());
    value = std::move(text);
    ChargeText();
    if (IsContainer() && value.empty())
        Handler()._FlushContainers(*this);
    // The write function comes before the variable is set, so the text it hands back is what the
    // variable receives. The "onwrite" function comes last and finds node and variable both
    // updated.
    if (GetFct(attr.Extra().writeFct)) {
        std::string passed = value;
        _ExecFct(attr.Extra().writeFct, passed);
        ChargeText(passed.size());
        value = std::move(passed);
    }
    QelPtr bound = attr.Extra().addr.FinalItem();
    if (!bound.IsEmpty()) {
        // Toggles and indexes are stored as numbers worked out from the text; other nodes store
        // the text itself.
        if (attr.isToggle)
            bound.SetValue(static_cast<long>(attr.ValForBool(value)));
        else if (attr.isIndexOf)
            bound.SetValue(static_cast<long>(attr.ValForOneOf(value)));
        else
            bound.SetValue(value.c_str());
    }
    // Array containers from here up lose their expansion mark, as what they expanded from may have
    // changed.
    ResetOkUp();
    _ExecFct(attr.Extra().onWriteFct);
    return true;
}

void XMLNode::CaptureValue()
{
    Handler()._CaptureThisValue(*this);
    ChargeText();
    // From now on the node belongs to the captured state; RevertValue removes only sub-nodes that
    // are still alien.
    alien = false;
    // Read afresh at every step: a bound function may change the list.
    for (size_t slot = 0; slot < children_.Slots(); ++slot) {
        XMLNode* child = children_.AtSlot(slot);
        if (child && child->live)
            child->CaptureValue();
    }
}

bool XMLNode::HasChanged(bool deep)
{
    // A hidden node answers for its whole subtree, so changes below it do not count and
    // RevertValue passes it by.
    if (attr.hidden)
        return false;
    // Access 1 and 2 leave out only this node's own value; a deep check still looks at the
    // sub-nodes.
    if ((attr.access == 0 || attr.access == -1) && Handler()._HasChanged(*this))
        return true;
    if (!deep)
        return false;
    for (const auto& child : children_)
        if (child->live && child->HasChanged(true))
            return true;
    return false;
}

void XMLNode::RevertValue()
{
    if (!HasChanged(true))
        return;
    if (HasChanged(false)) {
        Handler()._RevertThisValue(*this);
        // A container leaves all of this to its handler: its sub-nodes are not walked and the
        // function at the end does not run.
        if (IsContainer())
            return;
    }
    for (size_t slot = 0; slot < children_.Slots(); ++slot) {
        XMLNode* child = children_.AtSlot(slot);
        if (!child || !child->live)
            continue;
        if (child->alien)
            Discard(Detach(child));
        else
            child->RevertValue();
    }
    // Left until the walk is over: closing gaps during it would move nodes to slots already
    // passed, and they would be missed.
    children_.CompactIfSparse();
    ChargeText();
    _ExecFct(attr.Extra().onCicFct);
}

// ---- display state ------------------------------------------------------------------

void XMLNode::SetState(int32_t newState, int32_t flags)
{
    state = newState;
    // Hands on flag 1 alone, so the nodes below do not each climb through the ancestors again.
    if (flags & 1)
        for (const auto& child : children_)
            if (child->live)
                child->SetState(newState, 1);
    if (flags & 2)
        for (XMLNode* node = Parent(); node; node = node->Parent())
            node->state = newState;
}

void XMLNode::ToggleState(bool withSubNodes)
{
    // This node's state decides for all: with sub-nodes, they take its new state and are not
    // flipped one by one.
    SetState(state == 0 ? 1 : 0, withSubNodes ? 1 : 0);
}

bool XMLNode::IsVisible() const
{
    for (const XMLNode* node = this; node; node = node->Parent())
        if (node->attr.hidden)
            return false;
    return true;
}

bool XMLNode::IsEditable() const
{
    if (attr.noEdit)
        return false;
    // The pointer-dialog marker is tested separately because it is not a function that GetFct
    // would find.
    return GetFct(attr.Extra().editFct) || IsPtrDialogMarker(attr.Extra().editFct) || attr.isToggle || attr.isIndexOf;
}

void XMLNode::ResetOK()
{
    ok = false;
    // Following the reading marks is enough to reach the containers: their own handler makes them
    // count as reading.
    for (XMLNode* child = children_.NextReading(XMLNodeList::kFromStart); child;
         child = children_.NextReading(XMLNodeList::SlotOf(child)))
        if (child->live)
            child->ResetOK();
}

void XMLNode::ResetOkUp()
{
    for (XMLNode* node = this; node; node = node->Parent())
        node->ok = false;
}
