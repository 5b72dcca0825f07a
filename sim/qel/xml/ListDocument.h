#pragma once

#include <cstdint>
#include <string>

#include "values/QelPtr.h"

class JObject;
class JStrings;

// A document that a program's list box shows as an expandable tree, one line
// per visible node with the node attached to its line (the XML documents,
// type 27, implement it beside their value interface). The list box keeps
// the document's handle as the object of each of its lines and asks the
// document for everything about the nodes; the node actions are the codes
// 160 to 167.
class ListDocument {
public:
    virtual ~ListDocument() = default;

    // The display defaults for a list: the label, the flags and the path of
    // the node the list shows from.
    virtual void SetListDefaults(const std::string& label, int flags, const std::string& path) = 0;
    // Appends one line per visible node, each with its node attached.
    virtual void WriteToList(JStrings& lines) = 0;
    // Performs a node action (an edit operation code, 160 to 167) on the node.
    virtual void DoOpCode(int32_t code, JObject* node) = 0;
    virtual bool IsExpanded(const JObject* node) const = 0;
    virtual bool HasSubNodes(const JObject* node) const = 0;
    virtual bool IsEditable(const JObject* node) const = 0;
    // The node's value differs from its saved one.
    virtual bool HasChanged(const JObject* node) const = 0;
    // Any node of the document differs from its saved value.
    virtual bool AnyChanged() const = 0;
    // what 0: the node's name path from the root, each name after a blank;
    // 1: its value; 2: its full value; any other what: an empty text.
    virtual std::string NodeText(const JObject* node, int what) const = 0;
    // The node at the path, set open together with all its ancestors; null
    // when the document has no such node.
    virtual JObject* OpenNode(const std::string& path) = 0;

    // The document a type-27 handle addresses (its ComplexObject part), or
    // null for any other handle and for a document that no longer exists.
    static ListDocument* Of(const QelPtr& handle);

    // Documents tell when they come and go, by the address their handles
    // hold, so that a list box never follows the handle of a document that
    // was destroyed while its lines were still shown.
    static void Register(const void* address);
    static void Unregister(const void* address);
};
