#pragma once

#include <string>

class ChargedText;
class QelApp;
class StopPoll;
class XMLInfo;
class XMLNode;

// The operand of the XM keywords that take either an XML object or a STRUCT
// value: a STRUCT becomes a temporary tree of its fields, bound to them, that
// lives for the one keyword. Either way the tree runs its bound functions
// through the OS of the program that pops it.
class VirtualXML {
public:
    // Pops the operand; neither kind is the fatal error "XMLInfo required
    // on stack".
    explicit VirtualXML(QelApp& program);
    ~VirtualXML();
    VirtualXML(const VirtualXML&) = delete;
    VirtualXML& operator=(const VirtualXML&) = delete;

    XMLInfo* operator->() const { return info; }
    XMLInfo& operator*() const { return *info; }

    bool owned = false;
    XMLInfo* info = nullptr;
};

// The XM keywords of XML objects, one per program (the tag-text reader and
// writer keywords on paths are QelXml's). Missing nodes are results, not
// errors: -1 from the query keywords, 1 from the action keywords, 0 from
// XMFIND; only operands of the wrong kind end the program.
class QelAppXML {
public:
    explicit QelAppXML(QelApp& program) : app(program) {}

    void XMCLEAR();
    void XMLOAD();
    void XMLOADF();
    void XMEXEC();
    void XMEXECF();
    void XMVIEW();
    void XMFIND();
    void XMREMOVE();
    void XMINSERT();
    void XMREPLACE();
    void XMCAPTURE();
    void XMREVERT();
    void XMCHANGED();
    void XMGETVAL();
    void XMSETVAL();
    void XMSETCVAL();
    void XMNODES();
    void XMSETATTR();
    void XMSETSTATE();
    void XMEDITABLE();
    void XMVISIBLE();

    // Pops an XML object, which from now on runs its bound functions through
    // this program's OS; anything else is the fatal error "SMLInfo required
    // on stack".
    XMLInfo* _PopXMLFatal();
    // Pops an XML object (as _PopXMLFatal) and then the node path under it.
    XMLInfo* _PopXMLAndPath(std::string& path);

private:
    // Runs text and hands its output to the dest operand; pushes 0 when the
    // run succeeded, else 1.
    void RunAndAnswer(XMLInfo& info, const std::string& text, QelApp* definer, XMLNode* start);
    // The defining program of a sys number.
    QelApp* DefiningProgram(int16_t sys);
    void Answer(const std::string& text);
    // The file's content in text; when it does not open, answers "File
    // <name> not found", pushes 1 and gives false.
    bool ReadOrAnswer(const std::string& file, ChargedText& text);
    // Pops a text operand (as Stack::PopStringFatal) into text, charged to
    // the memory budget as a working copy.
    void PopRunText(ChargedText& text);
    // The answer when a keyword with a destination operand finds no node:
    // the destination is dropped and result pushed.
    void NoNode(long result);
    // Acts on the node at path while the tree holds still; pushes 0 when
    // there was one, else missing.
    template <typename Action>
    void ActOnNode(XMLInfo& info, const std::string& path, long missing, Action act);
    // Pushes 1 or 0, the test's answer for the node at path, or -1 when
    // there is none.
    template <typename Test>
    void AskNode(XMLInfo& info, const std::string& path, Test test);

    QelApp& app;
};

// The whole content of a device file read with the line-end filter, or
// false when it does not open. The memory budget is charged for it before it
// is read. The poll is stepped for every byte read.
bool ReadXMLFile(const std::string& name, ChargedText& content, StopPoll& poll);
