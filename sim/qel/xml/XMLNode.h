#pragma once

#include <string>

#include "values/JObject.h"
#include "xml/NodeAttr.h"

// A node of an XML object's tree, as the language values see it when they
// expose their members and elements as nodes.
class XMLNode : public JObject {
public:
    XMLNode() = default;
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    virtual ~XMLNode() = default;

    // Makes a child from the name and a copy of the attributes (a container
    // when they carry the array flag), appends it and returns it.
    virtual XMLNode* Add(const std::string& name, const NodeAttr& attributes) = 0;
    // True when the node was made with the array flag.
    virtual bool IsContainer() const = 0;
    // Copies of the node's "nodes", "nodearray" and "subnodearray" bindings.
    virtual NameSub GetNodesFrom() const = 0;
    virtual NameSub GetNodesArray() const = 0;
    virtual NameSub GetSubNodeArray() const = 0;
    // With an empty prefix and full false, the node's own name.
    virtual std::string Name(const std::string& prefix, bool full) const = 0;
};
