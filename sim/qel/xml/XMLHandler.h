#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TagOptions;
class XMLNode;

// The part of a node's behaviour that depends on its kind: a plain node here,
// an array container in XMLArrayHandler. Each operation is given the node it
// serves. A plain node keeps nothing of its own here, so all plain nodes
// share one handler (Plain); an array container owns its handler, which
// lives and dies with it.
class XMLHandler {
public:
    XMLHandler() = default;
    virtual ~XMLHandler() = default;
    XMLHandler(const XMLHandler&) = delete;
    XMLHandler& operator=(const XMLHandler&) = delete;

    virtual void _Prep(XMLNode&) {}
    virtual void _CaptureThisValue(XMLNode& node);
    // Sets the captured value back through the node's access rules.
    virtual void _RevertThisValue(XMLNode& node);
    virtual bool _HasChanged(XMLNode& node);
    virtual bool _IsContainer() const { return false; }
    // Takes the options' attributes; a STRUCT named by "nodes" (on a node
    // that is no array) adds one sub-node per field.
    virtual void _SetOpts(XMLNode& node, const TagOptions& options);
    virtual XMLNode* _GetNode(XMLNode&, int32_t) { return nullptr; }
    virtual void _FlushContainers(XMLNode&) {}

    // The handler for a copy of a node: null (the shared one) for a plain
    // node; a new one of the same kind for a node that owns its handler.
    virtual std::unique_ptr<XMLHandler> CopyForNode() const { return nullptr; }
    // The heap bytes an owned handler takes, for the memory budget.
    virtual size_t Bytes() const { return 0; }

    // The handler of every plain node.
    static XMLHandler& Plain();
};
