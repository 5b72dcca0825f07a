#include "xml/XMLHandler.h"

#include "values/UserStruct.h"
#include "xml/TagOptions.h"
#include "xml/XMLNode.h"

void XMLHandler::_CaptureThisValue()
{
    node->capturedValue = node->value;
}

void XMLHandler::_RevertThisValue()
{
    const std::string captured = node->capturedValue;
    node->SetValue(captured, false);
}

bool XMLHandler::_HasChanged()
{
    return node->value != node->capturedValue;
}

void XMLHandler::_SetOpts(const TagOptions& options)
{
    node->attr = options.attr;
    node->subAttr = options.subAttr;
    if (node->attr.isArray)
        return;
    const QelPtr fields = node->attr.nodes.FinalItem();
    if (fields.type == qtUserStruct && fields.ptr)
        static_cast<UserStruct*>(static_cast<ComplexObject*>(fields.ptr))->BuildXML(node);
}

std::unique_ptr<XMLHandler> XMLHandler::CopyFor(XMLNode* copy) const
{
    return std::make_unique<XMLHandler>(copy, *this);
}
