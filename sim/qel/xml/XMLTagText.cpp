// The tag language: running tag text against a tree, the replies of "?"
// leaves, and the paths that name one node.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "interp/AppStop.h"
#include "values/JParseTool.h"
#include "values/TextUtils.h"
#include "xml/TagOptions.h"
#include "xml/XMLInfo.h"

namespace {

// Reads tag text from a position: plain text up to a "<", a tag up to its
// ">". A double or single quote opens a stretch in which "<" and ">" are
// text, each kind only while the other is closed; the quotes start closed
// at every read.
class TagReader {
public:
    explicit TagReader(const std::string& text) : text_(text) {}

    // Appends the text up to the next "<" outside quotes and moves past it;
    // false when there is none (all the rest was appended).
    bool ReadTo(char stop, std::string& out)
    {
        bool inDouble = false;
        bool inSingle = false;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"' && !inSingle)
                inDouble = !inDouble;
            else if (c == '\'' && !inDouble)
                inSingle = !inSingle;
            else if (c == stop && !inDouble && !inSingle) {
                ++pos_;
                return true;
            }
            out += c;
        }
        return false;
    }

    // The text from the position up to the first "</name>" (any case, quotes
    // not regarded), moving past that end tag; false, moving nowhere, when
    // there is none.
    bool ContentUpTo(const std::string& name, std::string& content)
    {
        const std::string endTag = "</" + name + ">";
        const auto same = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        };
        const auto from = text_.begin() + static_cast<std::ptrdiff_t>(pos_);
        const auto found = std::search(from, text_.end(), endTag.begin(), endTag.end(), same);
        if (found == text_.end())
            return false;
        content.assign(from, found);
        pos_ = static_cast<size_t>(found - text_.begin()) + endTag.size();
        return true;
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

}  // namespace

bool XMLInfo::Execute(const std::string& text, XMLProcess& process, XMLNode* start)
{
    const XMLNode::Hold hold;
    process.path.assign(1, "root");
    process.output.clear();
    root.ResetOK();
    root.Prep();
    if (!start)
        start = &root;
    try {
        TestParse(start, text, process);
        reply = process.output;
    } catch (const AppStop&) {
        // A fatal error or a stop key inside a bound function ends the run,
        // not the program. The simulator's own stop signal is no AppStop and
        // passes on.
        reply = "Exception Thrown at ";
        for (const std::string& entry : process.path)
            reply += entry + " - ";
    } catch (const std::exception&) {
        reply = "Exception Thrown at ";
        for (const std::string& entry : process.path)
            reply += entry + " - ";
    }
    return process.errors == 0;
}

bool XMLInfo::TestParse(XMLNode* node, const std::string& content, XMLProcess& process)
{
    TagReader reader(content);
    std::string accumulated;
    bool endTagSeen = false;
    const int32_t changesAtEntry = process.changes;
    const bool define = process.DefineMode();

    for (;;) {
        if (!reader.ReadTo('<', accumulated))
            break;
        std::string tag;
        if (!reader.ReadTo('>', tag)) {
            accumulated += "<" + tag;
            break;
        }
        const TagOptions options(process.program, tag, node->subAttr, module, program);
        if (!tag.empty() && (tag[0] == '!' || tag[0] == '?'))
            continue;
        std::string inner;
        if (!options.selfClosing && reader.ContentUpTo(tag, inner))
            endTagSeen = true;

        XMLNode* child = node->Find(tag);
        if (!child && node->IsContainer())
            child = _CheckBrackets(node, tag);
        if (!child && define)
            child = node->Add(tag, options.attr);
        if (!child) {
            process.output += "ERROR: Can't find tag '" + tag + "'\n";
            ++process.errors;
            continue;
        }
        if (define && options.decoded)
            child->SetOpts(options);
        process.path.push_back(tag);
        TestParse(child, inner, process);
        process.path.pop_back();
    }

    const std::string leaf = JParseTool::Trim(accumulated);
    if (!leaf.empty() && leaf[0] == '?') {
        const int32_t n = leaf.size() > 1 ? std::atoi(leaf.c_str() + 1) : 0;
        process.output += _ActiveValue(node, n, process);
        return true;
    }
    if (leaf == ".")
        return true;
    if (leaf == "#" && define) {
        node->Clear();
        ++process.changes;
    } else if (!leaf.empty() || !endTagSeen) {
        if (node->SetValue(leaf, define))
            ++process.changes;
    }
    if (process.changes > changesAtEntry)
        node->ExecChangedFctIF();
    return true;
}

std::string XMLInfo::_ActiveValue(XMLNode* node, int32_t n, XMLProcess& process)
{
    const XMLPrefs asked(n);
    const XMLPrefs prefs(asked.pretty, asked.changedOnly, false, false, false);
    if (prefs.changedOnly && !node->HasChanged(true))
        return "";
    const std::vector<std::string>& path = process.path;
    const size_t k = path.size() - 1;
    std::string text;
    for (size_t i = 1; i <= k; ++i) {
        if (prefs.pretty && i > 1)
            text += "\n" + std::string(i - 1, '\t');
        text += "<" + path[i] + ">";
    }
    text += node->Value(prefs, prefs.pretty ? static_cast<int>(k) : 0);
    for (size_t j = k; j >= 1; --j) {
        text += "</" + path[j] + ">";
        if (prefs.pretty)
            text += "\n" + std::string(j > 2 ? j - 2 : 0, '\t');
    }
    if (prefs.pretty)
        text += "\n";
    return text;
}

XMLNode* XMLInfo::_CheckBrackets(XMLNode* node, const std::string& tagName)
{
    if (!node->IsContainer())
        return nullptr;
    const size_t open = tagName.find('[');
    const size_t close = tagName.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return nullptr;
    return node->GetNode(std::atoi(tagName.substr(open + 1, close - open - 1).c_str()));
}

XMLNode* XMLInfo::FindNode(const std::string& pathText)
{
    const XMLNode::Hold hold;
    root.ResetOK();
    root.Prep();
    std::string text = pathText.substr(0, pathText.find('/'));
    std::replace(text.begin(), text.end(), '<', ' ');
    std::replace(text.begin(), text.end(), '>', ' ');
    Trim(text);
    if (text.empty())
        return &root;
    ParseString items;
    items.NextLine(text);
    XMLNode* node = &root;
    for (unsigned i = 0; i < items.Count() && node; ++i)
        node = node->Find(items.ItemString(i));
    return node;
}
