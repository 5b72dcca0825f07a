/*
 * Splits the text of a start tag at blanks and turns its key=value items into node attributes. The
 * constructor drives the work: it hands each item to _Decode, which picks the field by the key and
 * leaves variable paths to _GetAddr and function names to _GetFct. Whichever of them fails puts
 * its message in error and returns false; the constructor reports that message and goes on with
 * the next item. So error is meaningful only right after a false return.
 */
#include "xml/TagOptions.h"

#include <cstdlib>

#include "io/PathFilter.h"
#include "values/JParseTool.h"
#include "values/RuntimeError.h"
#include "values/TextUtils.h"
#include "xml/BoundCall.h"

namespace {

void Report(const std::string& message)
{
    // Not fatal, so that decoding goes on after the report.
    QELruntime_error(message, rtNotFatal);
}

}  // namespace

// Starts from the inherited defaults, which the items then override one by one. For example, "Row
// id=7 n_id=3 /" sets attr.id to 7, subAttr.id to 3 and selfClosing, and leaves text as "Row".
TagOptions::TagOptions(QelApp* app, std::string& text, const NodeAttr& defaults, Module* module_,
                       QelApp* privateApp_, BoundCalls* calls_)
    : module(module_), privateApp(privateApp_), calls(calls_), attr(defaults)
{
    ParseString items;
    items.delimiters = " \t";
    items.NextLine(text);
    // Item 0 is the tag name, so attributes start at 1.
    for (unsigned i = 1; i < items.Count(); ++i) {
        const std::string item = items.ItemString(i);
        if (item == "/") {
            selfClosing = true;
            // Whatever follows the "/" is ignored.
            break;
        }
        ParseString parts;
        parts.delimiters = "=";
        parts.NextLine(item);
        if (parts.Count() != 2) {
            Report("Illformed XML attribute " + item);
            continue;
        }
        std::string key = parts.ItemString(0);
        const std::string value = parts.ItemString(1);
        const bool forSubNodes = key.compare(0, 2, "n_") == 0;
        if (forSubNodes)
            key.erase(0, 2);
        if (_Decode(app, key, value, forSubNodes ? subAttr : attr))
            decoded = true;
        else
            Report(error);
    }
    // The text is cut down to the name only now, after the items have been read from it. Empty
    // text has no item 0 and is just trimmed.
    if (items.Count() > 0)
        text = items.ItemString(0);
    Trim(text);
}

bool TagOptions::_Decode(QelApp* app, const std::string& key, const std::string& value, NodeAttr& attrs)
{
    if (key == "id") {
        // A value that does not start with a number gives 0, without a report.
        attrs.id = std::atoi(value.c_str());
    } else if (key == "addr") {
        return _GetAddr(app, key, value, attrs.EditExtra().addr);
    } else if (key == "nodes") {
        return _GetAddr(app, key, value, attrs.EditExtra().nodes);
    } else if (key == "nodearray") {
        // Set before the look-up, so the node counts as an array even when its address turns out
        // to be missing.
        attrs.isArray = true;
        return _GetAddr(app, key, value, attrs.EditExtra().nodeArray);
    } else if (key == "subnodearray") {
        attrs.isArray = true;
        return _GetAddr(app, key, value, attrs.EditExtra().subNodeArray);
    } else if (key == "indexofarray") {
        attrs.isIndexOf = true;
        return _GetAddr(app, key, value, attrs.EditExtra().indexOfArray);
    } else if (key == "edit") {
        if (value == "-1") {
            // The marker takes the place of a function handle, so -1 is never looked up as a name.
            attrs.EditExtra().editFct = PtrDialogMarker();
            return true;
        }
        return _GetFct(app, key, value, attrs.EditExtra().editFct);
    } else if (key == "read") {
        return _GetFct(app, key, value, attrs.EditExtra().readFct);
    } else if (key == "write") {
        return _GetFct(app, key, value, attrs.EditExtra().writeFct);
    } else if (key == "onread") {
        return _GetFct(app, key, value, attrs.EditExtra().onReadFct);
    } else if (key == "onwrite") {
        return _GetFct(app, key, value, attrs.EditExtra().onWriteFct);
    } else if (key == "oncic") {
        return _GetFct(app, key, value, attrs.EditExtra().onCicFct);
    } else if (key == "get") {
        return _GetFct(app, key, value, attrs.EditExtra().getFct);
    } else if (key == "attr") {
        attrs.SetFrom(value);
    } else if (key == "attrf") {
        return _ApplyLetterFct(app, value, attrs);
    } else if (key == "toggle") {
        attrs.isToggle = true;
        size_t start = 0;
        for (;;) {
            const size_t slash = value.find('/', start);
            // On the last piece slash is npos, and the huge length is clipped by substr to the end
            // of the text. "on/off" gives "on" from 0, then "off" from 3; an empty value gives one
            // empty entry.
            attrs.EditExtra().toggleList.push_back(value.substr(start, slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
    } else if (key == "fmtout") {
        attrs.EditExtra().fmtOut = CondenseEscapes(value);
    } else if (key == "fmtin") {
        attrs.EditExtra().fmtIn = CondenseEscapes(value);
    } else if (key == "disp") {
        attrs.EditExtra().disp = CondenseEscapes(value);
    } else if (key == "delim") {
        const std::string text = CondenseEscapes(value);
        // Only the first character counts; an empty value keeps the delimiter already set.
        if (!text.empty())
            attrs.delim = text[0];
    } else {
        error = "Unkown XML attribute " + key;
        return false;
    }
    return true;
}

bool TagOptions::_GetAddr(QelApp* app, const std::string&, const std::string& value, NameSub& path)
{
    // Without a defining program the key is accepted and the path stays unbound.
    if (!app)
        return true;
    path.Process(app, module, privateApp, value);
    if (path.FinalItem().IsEmpty()) {
        error = "XMLNode addr=\"" + value + "\" missing";
        return false;
    }
    return true;
}

// Writes handle only on success, so a failed look-up leaves an earlier or inherited binding in
// place. The message tells a name that was not found from one that is no function.
bool TagOptions::_GetFct(QelApp* app, const std::string& key, const std::string& value, QelPtr& handle)
{
    if (!app)
        return true;
    QelPtr found;
    const bool known = LookupTagName(value, module, privateApp, app, found);
    // The type is tested on what the handle resolves to, but the handle is stored as it was found.
    if (known && found.Resolved().type == qtFct) {
        handle = found;
        return true;
    }
    error = "XMLNode _" + key + "=\"" + value + "\"" + (known ? " not a FCT" : " not found");
    return false;
}

bool TagOptions::_ApplyLetterFct(QelApp* app, const std::string& value, NodeAttr& attrs)
{
    QelPtr handle;
    if (!_GetFct(app, "attrf", value, handle))
        return false;
    // With no defining program _GetFct succeeds and leaves the handle empty, so success alone does
    // not mean that there is a function to run.
    if (Fct* fct = GetFct(handle)) {
        std::string letters;
        RunBoundFunction(calls, fct, nullptr, &letters);
        attrs.SetFrom(letters);
    }
    return true;
}
