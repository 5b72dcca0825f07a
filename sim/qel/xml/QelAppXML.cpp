/*
 * Carries out the commands that work on XML trees: each method pops its operands from the
 * program's stack, acts on a tree or on one node of it, and pushes a status or answer where it has
 * one. The tree is on top and is popped first, so the pops run in the reverse of the order in
 * which the program pushed its operands and cannot be rearranged. Methods that use VirtualXML also
 * take a STRUCT, from which a temporary tree is built; those that use _PopXMLFatal need an
 * XMLInfo. Tag text runs through RunAndAnswer, whichever command supplied it.
 */
#include "xml/QelAppXML.h"

#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/FilePath.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/UserStruct.h"
#include "console/XMLDialog.h"
#include "xml/XMLInfo.h"

// ---- operands ---------------------------------------------------------------------------

VirtualXML::VirtualXML(QelApp& program)
{
    Stack& stack = program.OperandStack();
    const QelPtr top = stack.NextNonPtrItem(false);
    if (top.type == qtUserStruct && top.ptr) {
        stack.PopAndResolve();
        info = new XMLInfo;
        owned = true;
        static_cast<UserStruct*>(static_cast<ComplexObject*>(top.ptr))->BuildXML(&info->TheRoot());
        return;
    }
    // The operand is only looked at until its kind is known, so a wrong one is still on the stack
    // when the fatal error is raised.
    info = AsXMLInfo(top);
    if (!info)
        QELfatal_error("XMLInfo required on stack");
    stack.PopAndResolve();
}

// Deletes only a tree built here from a STRUCT; an XMLInfo taken from the stack is merely
// borrowed.
VirtualXML::~VirtualXML()
{
    if (owned)
        delete info;
}

// Callers use the result without a null test, so they rely on the fatal error not coming back
// here.
XMLInfo* QelAppXML::_PopXMLFatal()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = AsXMLInfo(stack.NextNonPtrItem(false));
    if (!info)
        QELfatal_error("SMLInfo required on stack");
    stack.PopAndResolve();
    return info;
}

// Reads the whole file into content. When the file cannot be opened, content keeps what it held.
bool ReadXMLFile(const std::string& name, std::string& content)
{
    RFilePath file(name.c_str(), "e");
    if (!file.IsValid())
        return false;
    content.clear();
    // The end mark -1 is tested on the short, before the narrowing to char.
    for (short c; (c = file.GetChar()) != -1;)
        content += static_cast<char>(c);
    return true;
}

// Falls back to the running program when there is no OS object or it knows no program by that
// number, so the result is never null.
QelApp* QelAppXML::DefiningProgram(int16_t sys)
{
    QelApp* program = TheOS ? TheOS->GetThisSys(sys) : nullptr;
    return program ? program : &app;
}

void QelAppXML::Answer(const std::string& text)
{
    app.OperandStack().StringToPathOrChar(nullptr, text);
}

// The output is answered first and the status pushed after it, so the status ends on top: 0 when
// Execute succeeded, 1 when it did not. A null definer means that binding attributes in the text
// are accepted but bind nothing; a null start names no particular node to begin at.
void QelAppXML::RunAndAnswer(XMLInfo& info, const std::string& text, QelApp* definer, XMLNode* start)
{
    XMLProcess process(definer);
    const bool done = info.Execute(text, process, start);
    Answer(process.output);
    app.OperandStack().Push(done ? 0L : 1L);
}

// ---- running tag text ------------------------------------------------------------------

void QelAppXML::XMCLEAR()
{
    _PopXMLFatal()->Clear();
}

void QelAppXML::XMLOAD()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const int16_t sys = stack.PopShortInt();
    const std::string text = stack.PopStringFatal();
    RunAndAnswer(*info, text, DefiningProgram(sys), nullptr);
}

// Like XMLOAD with the text read from a file. An unreadable file gives the same two results as a
// failed run, a text and the status 1, so a program can handle both alike.
void QelAppXML::XMLOADF()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const int16_t sys = stack.PopShortInt();
    const std::string file = stack.PopStringFatal();
    std::string text;
    if (!ReadXMLFile(file, text)) {
        Answer("File " + file + " not found");
        stack.Push(1L);
        return;
    }
    RunAndAnswer(*info, text, DefiningProgram(sys), nullptr);
}

// Runs the text with no defining program, unlike XMLOAD, so it takes no program number from the
// stack.
void QelAppXML::XMEXEC()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string text = stack.PopStringFatal();
    RunAndAnswer(*info, text, nullptr, nullptr);
}

void QelAppXML::XMEXECF()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string file = stack.PopStringFatal();
    std::string text;
    if (!ReadXMLFile(file, text)) {
        Answer("File " + file + " not found");
        stack.Push(1L);
        return;
    }
    RunAndAnswer(*info, text, nullptr, nullptr);
}

void QelAppXML::XMINSERT()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const int16_t sys = stack.PopShortInt();
    std::string text = stack.PopStringFatal();
    // Text without both a '<' and a '>' cannot hold a tag, so it is tried as a file name. If no
    // such file opens, the text itself is run as it stands.
    if (text.find('<') == std::string::npos || text.find('>') == std::string::npos) {
        std::string content;
        if (ReadXMLFile(text, content))
            text = content;
    }
    // Taken before the node is looked up and kept until the method returns, so that it spans every
    // use of the node pointer. The other commands that work on a found node do the same.
    const XMLNode::Hold hold;
    XMLNode* start = info->FindNode(path);
    if (!start) {
        Answer("Node not found");
        stack.Push(1L);
        return;
    }
    RunAndAnswer(*info, text, DefiningProgram(sys), start);
}

void QelAppXML::XMVIEW()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const int16_t flags = stack.PopShortInt();
    const std::string title = stack.PopStringFatal();
    // The dialog is declared after info and so goes first; a tree built from a STRUCT outlives it.
    XMLDialog dialog(info.info, title, 5, 1);
    dialog.ApplyFlags(flags);
    dialog.Execute();
}

// ---- single nodes ------------------------------------------------------------------------

void QelAppXML::XMFIND()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    // The node is only tested for null and never used, so no Hold is taken here.
    stack.Push(info->FindNode(path) ? 1L : 0L);
}

void QelAppXML::XMREMOVE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        info->Remove(node);
    // Here 0 means done and 1 means no such node, the reverse of XMFIND, where 1 means found.
    stack.Push(node ? 0L : 1L);
}

// Overwrites the target node with a copy of the source node. The target's tree and path lie above
// the source's on the stack, and both trees may be the same one.
void QelAppXML::XMREPLACE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* target = _PopXMLFatal();
    const std::string targetPath = stack.PopStringFatal();
    XMLInfo* source = _PopXMLFatal();
    const std::string sourcePath = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* to = target->FindNode(targetPath);
    XMLNode* from = source->FindNode(sourcePath);
    // A copy that would make the tree deeper than a tree may be is refused
    // like a missing node.
    if (!to || !from || to->Depth() + from->Height() > XMLNode::kMaxDepth) {
        stack.Push(1L);
        return;
    }
    // The target stays where it is in its own tree, so its parent link is saved before the
    // assignment and put back after it, whatever the copy does to that field.
    XMLNode* parent = to->parent;
    *to = *from;
    to->parent = parent;
    to->ParentCheck();
    stack.Push(0L);
}

void QelAppXML::XMCAPTURE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        node->CaptureValue();
    stack.Push(node ? 0L : 1L);
}

void QelAppXML::XMREVERT()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        info->RevertThis(node);
    stack.Push(node ? 0L : 1L);
}

void QelAppXML::XMCHANGED()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    // Three answers: 1 changed, 0 unchanged, -1 no such node.
    stack.Push(node ? (node->HasChanged(true) ? 1L : 0L) : -1L);
}

void QelAppXML::XMGETVAL()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        // The operand that Answer would have worked on is dropped instead, so that it does not
        // stay below the status.
        stack.Drop(1);
        stack.Push(1L);
        return;
    }
    std::string text = node->value;
    // Takes one outer pair of quotes or braces off the copy, not off the node: {1,2} is answered
    // as 1,2 and {{1}} as {1}. The size test keeps a lone quote, which is both first and last
    // character, from being taken for a pair.
    if (text.size() >= 2 && ((text.front() == '"' && text.back() == '"') || (text.front() == '{' && text.back() == '}')))
        text = text.substr(1, text.size() - 2);
    Answer(text);
    stack.Push(0L);
}

void QelAppXML::XMSETVAL()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const std::string text = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        node->SetValue(text, false);
    stack.Push(node ? 0L : 1L);
}

// Sets the captured value, the one that a node is compared with and reverted to, and not the
// current value as XMSETVAL does.
void QelAppXML::XMSETCVAL()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const std::string text = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        node->SetCapturedValue(text);
    stack.Push(node ? 0L : 1L);
}

void QelAppXML::XMNODES()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        stack.Drop(1);
        // A missing node gives -1, since 0 is the count of a node that has no sub-nodes.
        stack.Push(-1L);
        return;
    }
    std::string names;
    const int32_t count = node->GetNodeNames(names);
    Answer(names);
    stack.Push(static_cast<long>(count));
}

void QelAppXML::XMSETATTR()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        // The attribute text is popped only once the node is found, so here it is still on the
        // stack and has to be dropped.
        stack.Drop(1);
        stack.Push(-1L);
        return;
    }
    node->SetAttr(stack.PopStringFatal());
}

void QelAppXML::XMSETSTATE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    // State and flags are popped before the look-up, so the stack is left the same whether or not
    // the node exists.
    const int16_t state = stack.PopShortInt();
    const int16_t flags = stack.PopShortInt();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (node)
        node->SetState(state, flags);
    stack.Push(node ? 0L : -1L);
}

void QelAppXML::XMEDITABLE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    // As in XMCHANGED, -1 keeps a missing node apart from a plain no.
    stack.Push(node ? (node->IsEditable() ? 1L : 0L) : -1L);
}

void QelAppXML::XMVISIBLE()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    stack.Push(node ? (node->IsVisible() ? 1L : 0L) : -1L);
}
