/*
 * Keeps the element nodes of an array container in step with the arrays bound to it. Methods that
 * need the arrays call _UpdateArrInfo first, and _ArraySize and the code after it rely on the two
 * pointers which that sets. _Prep does the matching of nodes to elements, but only while node.ok
 * is false, so code here that resizes or restores the arrays clears ok to have it run again. An
 * element's place among the children is its array index, which is why nodes are added at the end
 * and not removed.
 */
#include "xml/XMLArrayHandler.h"

#include <algorithm>

#include "values/MemoryBudget.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/UserStruct.h"
#include "xml/TagOptions.h"
#include "xml/XMLNode.h"

void XMLArrayHandler::_UpdateArrInfo(const XMLNode& node)
{
    nodeArr = IsArray(node.Attributes().Extra().nodeArray.FinalItem());
    subArr = IsArray(node.Attributes().Extra().subNodeArray.FinalItem());
}

// With both arrays bound only the elements that both have count: 3 and 5 ready give 3.
uint32_t XMLArrayHandler::_ArraySize() const
{
    if (nodeArr && subArr)
        return std::min(nodeArr->Ready(), subArr->Ready());
    if (nodeArr)
        return nodeArr->Ready();
    if (subArr)
        return subArr->Ready();
    return 0;
}

void XMLArrayHandler::_Prep(XMLNode& node)
{
    if (node.ok)
        return;
    _UpdateArrInfo(node);
    const uint32_t n = _ArraySize();
    // Starts after the nodes that exist already: with 2 children and n = 4 it adds [3] and [4],
    // and with n = 2 or less it adds none.
    for (size_t i = node.Children().size() + 1; i <= n; ++i) {
        NodeAttr attributes = node.SubAttr();
        attributes.EditExtra().addr = node.Attributes().Extra().nodeArray;
        attributes.EditExtra().addr.AddSub(static_cast<int32_t>(i));
        if (subArr) {
            attributes.EditExtra().nodes = node.Attributes().Extra().subNodeArray;
            attributes.EditExtra().nodes.AddSub(static_cast<int32_t>(i));
        }
        XMLNode* element = node.Add(node.TagName() + "[" + std::to_string(i) + "]", attributes);
        if (!element)
            break;
        if (subArr) {
            // GetPtr counts from 0, the subscripts above from 1.
            const QelPtr fields = subArr->GetPtr(static_cast<uint32_t>(i - 1));
            if (fields.type == qtUserStruct && fields.ptr)
                static_cast<UserStruct*>(static_cast<ComplexObject*>(fields.ptr))->BuildXML(element);
        }
    }
    uint32_t k = 0;
    for (const auto& child : node.Children()) {
        ++k;
        // Nodes past the end are switched off, not removed: with 4 children and n = 2, nodes 3 and
        // 4 stop being live, and they come back when the array grows again.
        child->live = k <= n;
        if (child->live)
            child->id = static_cast<int32_t>(k);
    }
    node.ok = true;
}

void XMLArrayHandler::_CaptureThisValue(XMLNode& node)
{
    _UpdateArrInfo(node);
    capturedSize = _ArraySize();
    node.capturedValue = node.value;
    if (nodeArr)
        nodeArrText = nodeArr->SValue(true);
    if (subArr)
        subArrText = subArr->SValue(true);
}

void XMLArrayHandler::_RevertThisValue(XMLNode& node)
{
    XMLHandler::_RevertThisValue(node);
    // The arrays are about to change length, so the next _Prep has to match the nodes to them
    // again.
    node.ok = false;
    _UpdateArrInfo(node);
    if (nodeArr)
        nodeArr->SetValue(nodeArrText);
    if (subArr)
        subArr->SetValue(subArrText);
}

// Compares the number of elements and the node's own value; the captured array texts are not
// looked at.
bool XMLArrayHandler::_HasChanged(XMLNode& node)
{
    _UpdateArrInfo(node);
    if (_ArraySize() != capturedSize)
        return true;
    return node.value != node.capturedValue;
}

void XMLArrayHandler::_SetOpts(XMLNode& node, const TagOptions& options)
{
    node.SetAttributes(options.attr);
    node.SetSubAttr(options.subAttr);
    _UpdateArrInfo(node);
    if (!nodeArr && !subArr)
        QELruntime_error("XMLNode 'A' attr with no arrays", rtNotFatal, node.Name("/", true).c_str());
}

XMLNode* XMLArrayHandler::_GetNode(XMLNode& node, int32_t n)
{
    if (n < 0 || n > kMaxElementIndex)
        return nullptr;
    _UpdateArrInfo(node);
    const uint32_t size = _ArraySize();
    if (n == 0) {
        // Appending would pass the largest index, so it is refused here; the range test above saw
        // only the 0.
        if (size >= static_cast<uint32_t>(kMaxElementIndex))
            return nullptr;
        n = static_cast<int32_t>(size + 1);
    }
    const auto wanted = static_cast<uint32_t>(n);
    // Brings both arrays up to the wanted length with empty elements. With 3 and 5 ready and n =
    // 4, the first grows to 4 here and the second is cut to 4 below.
    for (QelArray* array : {nodeArr, subArr}) {
        // An array that takes no element from empty text does not grow.
        while (array && array->Ready() < wanted) {
            const uint32_t before = array->Ready();
            array->Append("");
            if (array->Ready() == before)
                break;
        }
    }
    // Makes the _Prep call below do its work even if the node was already up to date.
    node.ok = false;
    for (QelArray* array : {nodeArr, subArr})
        if (array && array->Ready() > wanted)
            array->SetReady(wanted);
    _Prep(node);
    // Guards the index below: an array that refused to grow may leave fewer nodes than wanted.
    if (wanted > node.Children().size())
        return nullptr;
    return node.Children()[wanted - 1].get();
}

// Sets the ready counts to 0; the element nodes are not touched here.
void XMLArrayHandler::_FlushContainers(XMLNode& node)
{
    _UpdateArrInfo(node);
    if (nodeArr)
        nodeArr->SetReady(0);
    if (subArr)
        subArr->SetReady(0);
}

// The array pointers are not copied either; the copy finds them from its own node at its next use.
std::unique_ptr<XMLHandler> XMLArrayHandler::CopyForNode() const
{
    auto copy = std::make_unique<XMLArrayHandler>();
    copy->capturedSize = capturedSize;
    return copy;
}

size_t XMLArrayHandler::Bytes() const
{
    // Counts the captured texts but not the arrays, which belong to the program.
    return sizeof(XMLArrayHandler) + MemoryBudget::HeapTextBytes(nodeArrText)
           + MemoryBudget::HeapTextBytes(subArrText);
}
