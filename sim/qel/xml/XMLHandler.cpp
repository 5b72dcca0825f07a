/*
 * Gives the default behaviour of a node that is not an array: it captures, reverts and compares a
 * single value, and builds sub-nodes from a bound STRUCT.
 */
#include "xml/XMLHandler.h"

#include "values/UserStruct.h"
#include "xml/TagOptions.h"
#include "xml/XMLNode.h"

XMLHandler& XMLHandler::Plain()
{
    // Keeps no state, so one serves every node on every thread.
    static XMLHandler plain;
    return plain;
}

void XMLHandler::_CaptureThisValue(XMLNode& node)
{
    node.capturedValue = node.value;
}

void XMLHandler::_RevertThisValue(XMLNode& node)
{
    // A copy, so that SetValue is not handed a reference into the node it is changing.
    const std::string captured = node.capturedValue;
    node.SetValue(captured, false);
}

bool XMLHandler::_HasChanged(XMLNode& node)
{
    return node.value != node.capturedValue;
}

void XMLHandler::_SetOpts(XMLNode& node, const TagOptions& options)
{
    node.SetAttributes(options.attr);
    node.SetSubAttr(options.subAttr);
    // Array nodes get their sub-nodes from XMLArrayHandler::_Prep instead.
    if (node.Attributes().isArray)
        return;
    const QelPtr fields = node.Attributes().Extra().nodes.FinalItem();
    if (fields.type == qtUserStruct && fields.ptr)
        static_cast<UserStruct*>(static_cast<ComplexObject*>(fields.ptr))->BuildXML(&node);
}
