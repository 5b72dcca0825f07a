#pragma once

#include <string>

#include "values/QelPtr.h"
#include "xml/NodeAttr.h"

class BoundCalls;
class Module;
class QelApp;

// The decoding of one start tag's text: the tag name, then key=value items
// that become the node's attributes ("n_" keys: the defaults for nodes
// defined below it), and "/" for a tag with no content. Variables and
// functions are looked up only when a defining program is given; without
// one, binding keys are accepted and bind nothing. Every attribute that
// fails shows a run-time report and the others still apply.
class TagOptions {
public:
    // Decodes text, which is left holding the bare tag name. defaults are the
    // sub-node defaults of the node under which the tag is read; calls run
    // the "attrf" functions.
    TagOptions(QelApp* app, std::string& text, const NodeAttr& defaults, Module* module, QelApp* privateApp,
               BoundCalls* calls = nullptr);

    // Applies one attribute; false with error set when it fails.
    bool _Decode(QelApp* app, const std::string& key, const std::string& value, NodeAttr& attrs);
    bool _GetAddr(QelApp* app, const std::string& key, const std::string& value, NameSub& path);
    bool _GetFct(QelApp* app, const std::string& key, const std::string& value, QelPtr& handle);

    Module* module = nullptr;
    QelApp* privateApp = nullptr;
    BoundCalls* calls = nullptr;
    bool decoded = false;
    bool selfClosing = false;
    NodeAttr attr;
    NodeAttr subAttr;
    std::string error;

private:
    // "attrf": the function fills an empty text with attribute letters.
    bool _ApplyLetterFct(QelApp* app, const std::string& value, NodeAttr& attrs);
};
