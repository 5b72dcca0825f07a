/*
 * Gives programs their XML keywords: running tag text into a tree, and finding, reading, changing
 * and copying single nodes. A keyword takes its tree from the top of the operand stack and then
 * its other operands downwards; those that run text give the output first and push a numeric
 * result after it. Words that use VirtualXML also accept a user structure, for which a tree is
 * made for the one call, while the rest need an XMLInfo. Taking a tree off the stack also gives it
 * the bound-call runner of this program's OS, so that step comes before any work on the tree.
 */
#include "xmlwords/QelAppXML.h"

#include "program/QelApp.h"
#include "io/FilePath.h"
#include "osapi/StopPoll.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "values/QelArray.h"
#include "values/UserStruct.h"
#include "console/XMLDialog.h"
#include "xml/ChargedText.h"
#include "xml/XMLInfo.h"
#include "xmlwords/ProgramBoundCalls.h"

// ---- operands ---------------------------------------------------------------------------

VirtualXML::VirtualXML(QelApp& program)
{
    Stack& stack = program.OperandStack();
    const QelPtr top = stack.NextNonPtrItem(false);
    if (top.type == qtUserStruct && top.ptr) {
        // The local top is a copy of the stack's item, so its pointer can still be used after the
        // pop.
        stack.PopAndResolve();
        info = new XMLInfo;
        owned = true;
        info->SetCalls(BoundCallsOf(&program));
        static_cast<UserStruct*>(static_cast<ComplexObject*>(top.ptr))->BuildXML(&info->TheRoot());
        return;
    }
    info = AsXMLInfo(top);
    if (!info)
        QELfatal_error("XMLInfo required on stack");
    stack.PopAndResolve();
    info->SetCalls(BoundCallsOf(&program));
}

VirtualXML::~VirtualXML()
{
    // A tree built from a structure is deleted here; an XMLInfo taken from the stack must outlive
    // the call.
    if (owned)
        delete info;
}

XMLInfo* QelAppXML::_PopXMLFatal()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = AsXMLInfo(stack.NextNonPtrItem(false));
    if (!info)
        QELfatal_error("SMLInfo required on stack");
    stack.PopAndResolve();
    info->SetCalls(BoundCallsOf(&app));
    return info;
}

XMLInfo* QelAppXML::_PopXMLAndPath(std::string& path)
{
    XMLInfo* info = _PopXMLFatal();
    path = app.OperandStack().PopStringFatal();
    return info;
}

bool ReadXMLFile(const std::string& name, ChargedText& content, StopPoll& poll)
{
    RFilePath file(name.c_str(), "e");
    if (!file.IsValid())
        return false;
    content.Clear();
    // The line-end filter never lengthens: the file's size is room enough,
    // charged before anything is read.
    content.Reserve(file.GetSize());
    constexpr unsigned long kPiece = 64 * 1024;
    // A read of zero bytes ends the loop; an empty file therefore gives empty content and still
    // counts as read.
    for (size_t read; (read = file.ReadInto(content.Text(), kPiece)) > 0;)
        poll.Step(static_cast<uint32_t>(read));
    return true;
}

void QelAppXML::PopRunText(ChargedText& text)
{
    Stack& stack = app.OperandStack();
    const QelPtr top = stack.NextNonPtrItem(false);
    // A character array is copied up to its ready count, zero bytes included; anything else goes
    // through the string pop below.
    if (QelArray* array = top.type == qtCharArray ? IsArray(top) : nullptr) {
        // Charged before it is copied.
        const uint32_t ready = ArrGetReady(array);
        text.Reserve(ready);
        if (ready)
            text.Append(std::string_view(static_cast<const char*>(ArrData(array)), ready));
        stack.PopAndResolve();
        return;
    }
    // A path's text, charged once it is read.
    text.Append(stack.PopStringFatal());
}

QelApp* QelAppXML::DefiningProgram(int16_t sys)
{
    QelApp* program = app.OS() ? app.OS()->GetThisSys(sys) : nullptr;
    // A number that yields no program falls back to this one, so callers get a program in every
    // case.
    return program ? program : &app;
}

void QelAppXML::Answer(const std::string& text)
{
    app.OperandStack().StringToPathOrChar(nullptr, text);
}

void QelAppXML::RunAndAnswer(XMLInfo& info, const std::string& text, QelApp* definer, XMLNode* start)
{
    XMLProcess process(definer);
    process.poll = StopPoll(app.OS());
    const bool done = info.Execute(text, process, start);
    // The output is handed over even when the run fails; the result pushed after it tells the two
    // apart, 0 for done and 1 for not.
    Answer(process.output);
    app.OperandStack().Push(done ? 0L : 1L);
}

bool QelAppXML::ReadOrAnswer(const std::string& file, ChargedText& text)
{
    StopPoll poll(app.OS());
    if (ReadXMLFile(file, text, poll))
        return true;
    // Failure has the same shape as in RunAndAnswer, a text and then 1, so the calling word has
    // nothing left to push.
    Answer("File " + file + " not found");
    app.OperandStack().Push(1L);
    return false;
}

void QelAppXML::NoNode(long result)
{
    Stack& stack = app.OperandStack();
    // One operand is still unpopped when the lookup fails, such as the attribute text in
    // XMSETATTR; it goes, and the result takes its place.
    stack.Drop(1);
    stack.Push(result);
}

template <typename Action>
void QelAppXML::ActOnNode(XMLInfo& info, const std::string& path, long missing, Action act)
{
    // Made before the lookup so that it lasts as long as the node pointer is in use.
    const XMLNode::Hold hold;
    XMLNode* node = info.FindNode(path);
    if (node)
        act(*node);
    // After act the pointer is tested for null and no longer followed, since the action of
    // XMREMOVE takes the node out of the tree.
    app.OperandStack().Push(node ? 0L : missing);
}

template <typename Test>
void QelAppXML::AskNode(XMLInfo& info, const std::string& path, Test test)
{
    const XMLNode::Hold hold;
    XMLNode* node = info.FindNode(path);
    // Three answers: 1 for yes, 0 for no and -1 for a path without a node.
    app.OperandStack().Push(node ? (test(*node) ? 1L : 0L) : -1L);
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
    ChargedText text;
    PopRunText(text);
    RunAndAnswer(*info, text.Text(), DefiningProgram(sys), nullptr);
}

void QelAppXML::XMLOADF()
{
    Stack& stack = app.OperandStack();
    XMLInfo* info = _PopXMLFatal();
    const int16_t sys = stack.PopShortInt();
    ChargedText text;
    if (ReadOrAnswer(stack.PopStringFatal(), text))
        RunAndAnswer(*info, text.Text(), DefiningProgram(sys), nullptr);
}

void QelAppXML::XMEXEC()
{
    const VirtualXML info(app);
    ChargedText text;
    PopRunText(text);
    RunAndAnswer(*info, text.Text(), nullptr, nullptr);
}

void QelAppXML::XMEXECF()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    ChargedText text;
    if (ReadOrAnswer(stack.PopStringFatal(), text))
        RunAndAnswer(*info, text.Text(), nullptr, nullptr);
}

void QelAppXML::XMINSERT()
{
    Stack& stack = app.OperandStack();
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    const int16_t sys = stack.PopShortInt();
    ChargedText operand;
    PopRunText(operand);
    ChargedText content;
    const std::string& given = operand.Text();
    // Text lacking either angle bracket may be a file name: a<b is tried as one and, if no such
    // file can be read, is run as text itself.
    const bool named = given.find('<') == std::string::npos || given.find('>') == std::string::npos;
    StopPoll poll(app.OS());
    const std::string& text = named && ReadXMLFile(given, content, poll) ? content.Text() : given;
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
    XMLDialog dialog(info.info, title, 5, 1);
    dialog.ApplyFlags(flags);
    dialog.Execute();
}

// ---- single nodes ------------------------------------------------------------------------

void QelAppXML::XMFIND()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    // Here 1 means found, the reverse of the words that act on a node, where 0 is success.
    app.OperandStack().Push(info->FindNode(path) ? 1L : 0L);
}

void QelAppXML::XMREMOVE()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    ActOnNode(*info, path, 1L, [info](XMLNode& node) { info->Remove(&node); });
}

void QelAppXML::XMREPLACE()
{
    Stack& stack = app.OperandStack();
    std::string targetPath;
    // The target is on top and the source under it, each as a tree above its path.
    XMLInfo* target = _PopXMLAndPath(targetPath);
    std::string sourcePath;
    XMLInfo* source = _PopXMLAndPath(sourcePath);
    const XMLNode::Hold hold;
    XMLNode* to = target->FindNode(targetPath);
    XMLNode* from = source->FindNode(sourcePath);
    // A copy that would make the tree deeper than a tree may be is refused
    // like a missing node.
    if (!to || !from || to->Depth() + from->Height() > XMLNode::kMaxDepth) {
        // The sum may equal kMaxDepth: a target at depth 3 taking a source of height 4 passes when
        // the limit is 7 or more.
        stack.Push(1L);
        return;
    }
    *to = *from;
    stack.Push(0L);
}

void QelAppXML::XMCAPTURE()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    ActOnNode(*info, path, 1L, [](XMLNode& node) { node.CaptureValue(); });
}

void QelAppXML::XMREVERT()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    ActOnNode(*info, path, 1L, [info](XMLNode& node) { info->RevertThis(&node); });
}

void QelAppXML::XMCHANGED()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    AskNode(*info, path, [](XMLNode& node) { return node.HasChanged(true); });
}

void QelAppXML::XMGETVAL()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        NoNode(1L);
        return;
    }
    std::string text = node->value;
    // One matching pair comes off the copy, not the node's own value: {5} gives 5, a mixed pair
    // stays, and the length test keeps a lone quote from counting as both ends.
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
    ActOnNode(*info, path, 1L, [&text](XMLNode& node) { node.SetValue(text, false); });
}

void QelAppXML::XMSETCVAL()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const std::string text = stack.PopStringFatal();
    ActOnNode(*info, path, 1L, [&text](XMLNode& node) { node.SetCapturedValue(text); });
}

void QelAppXML::XMNODES()
{
    Stack& stack = app.OperandStack();
    const VirtualXML info(app);
    const std::string path = stack.PopStringFatal();
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        // A missing node gives -1 because 0 can be a genuine count.
        NoNode(-1L);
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
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    const XMLNode::Hold hold;
    XMLNode* node = info->FindNode(path);
    if (!node) {
        NoNode(-1L);
        return;
    }
    node->SetAttr(stack.PopStringFatal());
}

void QelAppXML::XMSETSTATE()
{
    Stack& stack = app.OperandStack();
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    // The state lies above the flags, and both are popped before the lookup, so a missing node
    // leaves nothing to drop.
    const int16_t state = stack.PopShortInt();
    const int16_t flags = stack.PopShortInt();
    ActOnNode(*info, path, -1L, [state, flags](XMLNode& node) { node.SetState(state, flags); });
}

void QelAppXML::XMEDITABLE()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    AskNode(*info, path, [](XMLNode& node) { return node.IsEditable(); });
}

void QelAppXML::XMVISIBLE()
{
    std::string path;
    XMLInfo* info = _PopXMLAndPath(path);
    // A hidden node answers 0 and a missing one -1, so a caller testing for nonzero would take the
    // missing one as visible.
    AskNode(*info, path, [](XMLNode& node) { return node.IsVisible(); });
}
