#pragma once

#include <cstdint>
#include <memory>

class TagOptions;
class XMLNode;

// The part of a node's behaviour that depends on its kind: a plain node here,
// an array container in XMLArrayHandler. The handler lives and dies with its
// node.
class XMLHandler {
public:
    explicit XMLHandler(XMLNode* served) : node(served) {}
    // The handler of a copied node; it takes nothing from the other.
    XMLHandler(XMLNode* served, const XMLHandler&) : node(served) {}
    virtual ~XMLHandler() = default;
    XMLHandler(const XMLHandler&) = delete;
    XMLHandler& operator=(const XMLHandler&) = delete;

    virtual void _Prep() {}
    virtual void _CaptureThisValue();
    // Sets the captured value back through the node's access rules.
    virtual void _RevertThisValue();
    virtual bool _HasChanged();
    virtual bool _IsContainer() const { return false; }
    // Takes the options' attributes; a STRUCT named by "nodes" (on a node
    // that is no array) adds one sub-node per field.
    virtual void _SetOpts(const TagOptions& options);
    virtual XMLNode* _GetNode(int32_t) { return nullptr; }
    virtual void _FlushContainers() {}

    // A handler of the same kind for a copy of the node.
    virtual std::unique_ptr<XMLHandler> CopyFor(XMLNode* copy) const;

protected:
    XMLNode* node;
};
