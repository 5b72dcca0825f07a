#pragma once

#include <cstdint>
#include <string>

#include "values/ComplexObject.h"
#include "xml/ListDocument.h"
#include "xml/XMLNode.h"
#include "xml/XMLPrefs.h"
#include "xml/XMLProcess.h"

class BoundCalls;
class JObject;
class JStrings;
class Module;
class QelApp;
class XMLEndTags;

// The XML object, language type 27: a compound value that owns one node
// tree, driven by tag text. Programs declare it, assign tag text to it,
// print and copy it, work on it with the XM keywords, browse it (XMVIEW)
// and show it in their list boxes (as a ListDocument).
class XMLInfo : public ComplexObject, public ListDocument {
public:
    XMLInfo();
    // A deep copy of the tree; reply, switches and defaults start afresh, and
    // the lookup context is not taken (Clone copies it).
    XMLInfo(const XMLInfo& other);
    XMLInfo& operator=(const XMLInfo&) = delete;
    ~XMLInfo() override;

    // ---- the value ----------------------------------------------------------
    QelType Code() const override { return qtXMLInfo; }
    QelPtr Clone() const override;
    // Clears the tree, then runs tag text (given bare, in braces or in
    // double quotes) from the root; any other text leaves the tree empty.
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    // Another XML object's tree, copied; any other value by its text form.
    bool SetValue(const QelPtr& source) override;
    // The compact XML text of the tree, without tags for the root.
    std::string SValue(bool braces) const override;

    // How the functions bound to its nodes run, and the program that
    // defines when tag text is assigned (see BoundCalls): handed by the
    // programs that work on the document (null hands nothing); a copy takes
    // its source's.
    void SetCalls(BoundCalls* calls);
    BoundCalls* Calls() const { return root.calls; }

    void Clear();
    // Takes the node and its subtree out of the tree; the root stays.
    void Remove(XMLNode* node);
    // Reverts the node (nothing for a node added since the last capture that
    // has a parent), then runs the changed functions up to the root.
    void RevertThis(XMLNode* node);
    XMLNode& TheRoot() { return root; }

    // ---- tag text ---------------------------------------------------------------
    // Runs the text from the start node (null: the root). True when no tag
    // named a missing node.
    bool Execute(const std::string& text, XMLProcess& process, XMLNode* start);
    std::string Reply() const { return reply; }
    // The node a path names: its first line's items at blanks, commas and
    // tabs, one name per level, or the start tags of the path; everything
    // from the first "/" on is dropped; an empty path names the root.
    XMLNode* FindNode(const std::string& pathText);

    // ---- list boxes ---------------------------------------------------------------
    void SetDefaults(const std::string& label, int32_t flags, const std::string& path);
    // Appends the lines of the node at the default path.
    void WriteToList(JStrings& lines) override;
    // Performs a list-box node action (160 to 167) on a node of this tree; a
    // node that is no longer in the tree is left alone.
    void DoOpCode(XMLNode* node, int32_t code);
    // The node when it is still in this tree, else null: a list line may
    // still carry a node that was removed since the lines were written.
    XMLNode* OwnNode(const JObject* node) const;

    // The list box's view of the document. Every node it passes is looked
    // up in the tree first; a node that is gone answers as none.
    void SetListDefaults(const std::string& label, int flags, const std::string& path) override;
    void DoOpCode(int32_t code, JObject* node) override;
    bool IsExpanded(const JObject* node) const override;
    bool HasSubNodes(const JObject* node) const override;
    bool IsEditable(const JObject* node) const override;
    bool HasChanged(const JObject* node) const override;
    bool AnyChanged() const override;
    std::string NodeText(const JObject* node, int what) const override;
    JObject* OpenNode(const std::string& path) override;

    // The context in which tag options look up names.
    Module* module = nullptr;
    QelApp* program = nullptr;
    XMLPrefs prefs;
    std::string defaultLabel;
    std::string defaultPath;

private:
    // The element content is the range [begin, end) of the run's text.
    bool TestParse(XMLNode* node, XMLEndTags& endTags, size_t begin, size_t end, XMLProcess& process);
    std::string _ActiveValue(XMLNode* node, int32_t n, XMLProcess& process);
    XMLNode* _CheckBrackets(XMLNode* node, const std::string& tagName);

    // mutable: printing prepares the tree from its bindings.
    mutable XMLNode root;
    std::string reply;
};

// The XML object a type-27 handle addresses, or null.
XMLInfo* AsXMLInfo(const QelPtr& handle);
