#pragma once

#include <string>
#include <vector>

#include "values/UserStructDef.h"
#include "xml/XMLNode.h"

// Builds STRUCT definitions member by member.
inline UserStructDef Def(const std::string& name, std::vector<StructElement> elements)
{
    UserStructDef def(name);
    def.elements = std::move(elements);
    return def;
}

inline StructElement Member(QelType type, const std::string& name, const std::string& initial = "",
                            const MakeInfo& request = MakeInfo())
{
    return StructElement(type, request, name, initial);
}

// An XML node's name and, below it, its sub-nodes indented, one per line.
inline std::string Tree(const XMLNode& node, const std::string& indent = "")
{
    std::string text = indent + node.TagName() + "\n";
    for (const auto& child : node.Children())
        text += Tree(*child, indent + "  ");
    return text;
}

// A node as the value builders meet it: a root of that name.
inline XMLNode NamedNode(const std::string& name, const NodeAttr& attributes = NodeAttr())
{
    return XMLNode(name, attributes, nullptr);
}
