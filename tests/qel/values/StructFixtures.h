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

// An XML node that records what the value builders add under it.
class RecordingNode : public XMLNode {
public:
    explicit RecordingNode(std::string name, NodeAttr attributes = NodeAttr())
        : name(std::move(name)), attributes(std::move(attributes)) {}

    XMLNode* Add(const std::string& childName, const NodeAttr& childAttributes) override
    {
        children.emplace_back(new RecordingNode(childName, childAttributes));
        return children.back().get();
    }
    bool IsContainer() const override { return attributes.isArray; }
    NameSub GetNodesFrom() const override { return attributes.nodes; }
    NameSub GetNodesArray() const override { return attributes.nodeArray; }
    NameSub GetSubNodeArray() const override { return attributes.subNodeArray; }
    std::string Name(const std::string&, bool) const override { return name; }

    // "name" and, below it, its children indented, one per line.
    std::string Tree(const std::string& indent = "") const
    {
        std::string text = indent + name + "\n";
        for (const auto& child : children)
            text += child->Tree(indent + "  ");
        return text;
    }

    std::string name;
    NodeAttr attributes;
    std::vector<std::unique_ptr<RecordingNode>> children;
};
