// The nodes that arrays and STRUCT values add below an XML node bound to
// them: one per element or member, each addressing it.
#include <string>

#include "values/QelArray.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"
#include "xml/XMLNode.h"

// Adds one node per ready element and binds it to the array's path plus a 1-based subscript. With
// three ready elements a node named A gets A[1], A[2] and A[3]. A node that is no container gets
// nothing.
void QelArray::BuildXML(XMLNode* node, bool)
{
    if (!node || !node->IsContainer())
        return;
    const std::string name = node->Name("", false);
    const NameSub nodeArray = node->GetNodesArray();
    NodeAttr attributes;
    for (uint32_t i = 1; i <= ready_; ++i) {
        attributes.Reset();
        attributes.EditExtra().addr = nodeArray;
        attributes.EditExtra().addr.AddSub(static_cast<int32_t>(i));
        node->Add(name + "[" + std::to_string(i) + "]", attributes);
    }
}

// Each element node takes its value from the nodes array and its sub-nodes from the sub-node
// array, both at the same subscript. A shallow build leaves out the second binding and does not
// descend into the STRUCTs.
void QelStructArray::BuildXML(XMLNode* node, bool shallow)
{
    if (!node)
        return;
    const std::string name = node->Name("", false);
    const NameSub nodeArray = node->GetNodesArray();
    const NameSub subNodeArray = node->GetSubNodeArray();
    NodeAttr attributes;
    for (uint32_t i = 1; i <= ready_; ++i) {
        attributes.Reset();
        attributes.EditExtra().addr = nodeArray;
        attributes.EditExtra().addr.AddSub(static_cast<int32_t>(i));
        if (!shallow) {
            attributes.EditExtra().nodes = subNodeArray;
            attributes.EditExtra().nodes.AddSub(static_cast<int32_t>(i));
        }
        XMLNode* child = node->Add(name + "[" + std::to_string(i) + "]", attributes);
        // Subscripts count from 1 but data from 0.
        if (!shallow && child)
            data[i - 1].BuildXML(child);
    }
}

// Adds one node per field, addressed by the field's place: the third field, k = 2, gets subscript
// 3. The field's type decides which binding carries that path: nodes for a STRUCT, subNodeArray
// for a STRUCT array, addr for anything else.
void UserStruct::BuildXML(XMLNode* node)
{
    if (!node)
        return;
    NameSub base;
    base.SetTo(node->GetNodesFrom(), NameSub(HandleAs(qtUserStruct)));
    NodeAttr attributes;
    for (size_t k = 0; k < fields.size(); ++k) {
        const QelPtr value = fields[k].second;
        const int32_t subscript = static_cast<int32_t>(k + 1);
        // Needed because each branch below fills a different binding; without it a STRUCT field's
        // nodes path would carry over to the plain field after it.
        attributes.Reset();
        if (value.type == qtUserStruct) {
            attributes.EditExtra().nodes = base;
            attributes.EditExtra().nodes.AddSub(subscript);
        } else if (value.type == qtStructArray) {
            attributes.isArray = true;
            attributes.EditExtra().subNodeArray = base;
            attributes.EditExtra().subNodeArray.AddSub(subscript);
        } else {
            attributes.EditExtra().addr = base;
            attributes.EditExtra().addr.AddSub(subscript);
        }
        XMLNode* child = node->Add(fields[k].first, attributes);
        // A field with a null pointer keeps its node but gets no sub-nodes, and a node that was
        // not added ends the descent there.
        if (!child || !value.ptr)
            continue;
        if (value.type == qtStructArray)
            static_cast<QelStructArray*>(static_cast<ComplexObject*>(value.ptr))->BuildXML(child, false);
        else if (value.type == qtUserStruct)
            static_cast<UserStruct*>(static_cast<ComplexObject*>(value.ptr))->BuildXML(child);
    }
}
