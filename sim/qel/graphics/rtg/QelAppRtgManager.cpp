/*
 * Carries out the RTG keywords: each pops its operands from the program's stack, topmost first,
 * and acts on the RTGManager inside the graph values; some push a flag or a handle. Graph handles
 * are checked against the set of live graphs before they are followed. Graphs made here are held
 * in made_ until Release or the end of the manager. Because a program may free a graph while the
 * OS serves events, a single graph is guarded with InUse during such work, and a list is filtered
 * again after a dialog.
 */
#include "graphics/rtg/QelAppRtgManager.h"

#include <algorithm>

#include "filer/FileDialogForms.h"
#include "console/QelAppNameListManager.h"
#include "console/QelNameList.h"
#include "graphics/rtg/QelRTGManager.h"
#include "program/ExecFrame.h"
#include "program/QelApp.h"
#include "io/IOPath.h"
#include "io/StagedFile.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "osapi/StopPoll.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// The graphs of a list that are still live: a file dialog serves the OS
// while it waits, and a program's event hook may free a graph meanwhile.
std::vector<QelRTGManager*> StillLive(const std::vector<QelRTGManager*>& list)
{
    std::vector<QelRTGManager*> live;
    for (QelRTGManager* graph : list)
        if (QelRTGManager::IsLive(static_cast<const ComplexObject*>(graph)))
            live.push_back(graph);
    return live;
}

}  // namespace

QelAppRtgManager::QelAppRtgManager(QelApp& program) : program_(program) {}

QelAppRtgManager::~QelAppRtgManager() = default;

QelRTGManager* QelAppRtgManager::Adopt(std::unique_ptr<QelRTGManager> graph)
{
    graph->SetOwner(&program_);
    // Growing the vector moves only the unique_ptr, so the raw pointer returned here stays good
    // until the graph is released.
    made_.push_back(std::move(graph));
    return made_.back().get();
}

bool QelAppRtgManager::Release(QelRTGManager* graph)
{
    const auto it = std::find_if(made_.begin(), made_.end(), [graph](const auto& p) { return p.get() == graph; });
    if (it == made_.end())
        return false;
    // Erasing the entry deletes the graph, so the caller's pointer is dead once this returns true.
    // On false the graph is untouched and its deletion is left to the caller.
    made_.erase(it);
    return true;
}

// ---- operands --------------------------------------------------------------------------------

QelRTGManager* QelAppRtgManager::_PopRTGFatal()
{
    Stack& stack = program_.OperandStack();
    const QelPtr top = stack.NextNonPtrItem(false);
    QelRTGManager* graph = QelRTGManager::FromHandle(top);
    // A freed graph is no graph: its handle is not followed.
    if (!graph)
        QELfatal_error(qeRTGRequired);
    stack.Drop(1);
    return graph;
}

bool QelAppRtgManager::_PopRTGs(std::vector<QelRTGManager*>& list)
{
    // The result tells the form: false for a single graph, with exactly one entry in the list, so
    // callers may use front(); true for an array, whose list may be empty.
    list.clear();
    Stack& stack = program_.OperandStack();
    const QelPtr top = stack.NextNonPtrItem(false);
    if (top.type == qtRTGMgr) {
        list.push_back(_PopRTGFatal());
        return false;
    }
    // The array form reads the elements of an array of pointers and nothing
    // else: any other item is no graph.
    QelArray* array = top.type == qtPtrArray ? IsArray(top) : nullptr;
    if (!array)
        QELfatal_error(qeRTGRequired);
    stack.Drop(1);
    // Skipped elements leave no gap: of four elements with the second freed, the list holds three
    // graphs, and the third element stands second. RTGREAD hands out definitions by this order.
    const uint32_t ready = array->Ready();
    for (uint32_t i = 0; i < ready; ++i)
        if (QelRTGManager* graph = QelRTGManager::FromHandle(array->GetPtr(i).Resolved()))
            list.push_back(graph);
    return true;
}

int QelAppRtgManager::_PopPlotNum()
{
    const int16_t n = program_.OperandStack().PopShortInt();
    if (n < 1 || n > 3)
        QELruntime_error(qeArgumentOutOfRange, rtNotFatal);
    // Plots count from 1 on the stack and from 0 in the graph, so 3 becomes 2. The error above
    // does not stop the keyword, and 4 comes back as 3.
    return n - 1;
}

IOPath* QelAppRtgManager::_PopDestination(QelCharArray*& array)
{
    Stack& stack = program_.OperandStack();
    array = nullptr;
    // A path on top is taken first, then a char array. With neither, nothing is popped and both
    // results are null.
    if (IOPath* path = stack.PopPathOptional(nullptr))
        return path;
    if (void* chars = stack.PopIF(qtCharArray))
        array = static_cast<QelCharArray*>(static_cast<ComplexObject*>(chars));
    return nullptr;
}

void QelAppRtgManager::_Bind(QelRTGManager& graph)
{
    Stack& stack = program_.OperandStack();
    // Popped in the reverse of the order in which the program pushed them: nkeys is on top, the
    // name list lowest. Only the low byte of the key is kept, so 0x141 becomes 0x41.
    const int16_t nkeys = stack.PopShortInt();
    const int16_t port = stack.PopShortInt();
    const char key = static_cast<char>(stack.PopShortInt() & 0xFF);
    const std::string label = stack.PopStringFatal();
    const std::string folder = stack.PopStringFatal();
    QelNameList* names = program_.Manager<QelAppNameListManager>()._PopNLFatal();
    graph.Make(program_.OS(), names, folder, label, key, port, nkeys);
}

// ---- making and binding ------------------------------------------------------------------------

void QelAppRtgManager::RTGNEW()
{
    // Bound before it is kept: a fatal error on the way leaves nothing.
    auto graph = std::make_unique<QelRTGManager>();
    _Bind(*graph);
    QelRTGManager* made = Adopt(std::move(graph));
    program_.OperandStack().Push(made->Handle());
}

void QelAppRtgManager::RTGFREE()
{
    QelRTGManager* graph = _PopRTGFatal();
    if (graph->Owned())
        QelRTGManager::Free(graph);
}

void QelAppRtgManager::RTGMAKE()
{
    // The graph lies above the binding operands, so it has to come off before _Bind pops them.
    _Bind(*_PopRTGFatal());
}

void QelAppRtgManager::RTGDEF()
{
    QelRTGManager* graph = _PopRTGFatal();
    Stack& stack = program_.OperandStack();
    const int plot = _PopPlotNum();
    // The kind picks the stack form. Kind 0 has no further operands; kind 1 has kept and shown
    // above the x variable; any other kind has the x axis's scale, inc, max and min there instead.
    // Both longer forms then share the y operands. Unless kind is 1, shown and kept stay at 120
    // and 600.
    const int16_t kind = stack.PopShortInt();
    RTAxisDef x;
    RTAxisDef y;
    int shown = 120;
    int kept = 600;
    if (kind == 1) {
        kept = stack.PopShortInt();
        shown = stack.PopShortInt();
    } else if (kind != 0) {
        x.scale = stack.PopShortInt();
        x.inc = stack.PopDouble();
        x.max = stack.PopDouble();
        x.min = stack.PopDouble();
    }
    if (kind != 0) {
        x.var.id = stack.PopShortInt();
        y.scale = stack.PopShortInt();
        y.inc = stack.PopDouble();
        y.max = stack.PopDouble();
        y.min = stack.PopDouble();
        y.var.id = stack.PopShortInt();
    }
    graph->Graph().Define(plot, kind != 0, kind == 1, shown, kept, x, y);
}

// ---- graph lists -------------------------------------------------------------------------------

namespace {

// Pops a graph or a list of graphs and acts on each.
template <typename Action>
void ForEachPoppedGraph(QelAppRtgManager& manager, Action act)
{
    // The graphs lie beneath any other operands, so a caller pops its own first, as RTGADD2 does.
    // For an array without live graphs nothing more happens.
    std::vector<QelRTGManager*> graphs;
    manager._PopRTGs(graphs);
    for (QelRTGManager* graph : graphs)
        act(graph->Graph());
}

}  // namespace

void QelAppRtgManager::RTGCLEAR()
{
    ForEachPoppedGraph(*this, [](RTGManager& graph) { graph.Clear(); });
}

void QelAppRtgManager::RTGSTART()
{
    ForEachPoppedGraph(*this, [](RTGManager& graph) { graph.Start(); });
}

void QelAppRtgManager::RTGADD()
{
    ForEachPoppedGraph(*this, [](RTGManager& graph) { graph.ShowData(); });
}

void QelAppRtgManager::RTGLOG()
{
    ForEachPoppedGraph(*this, [](RTGManager& graph) { graph.LogData(); });
}

void QelAppRtgManager::RTGADD2()
{
    Stack& stack = program_.OperandStack();
    std::vector<double> ys;
    std::vector<double> xs;
    if (!stack.Pop_MakeDoubleVector(ys) || !stack.Pop_MakeDoubleVector(xs))
        QELfatal_error(qeNumericArrayRequired);
    QelPtr yvar;
    QelPtr xvar;
    if (!stack.PopAddress(yvar) || !stack.PopAddress(xvar))
        return;
    ForEachPoppedGraph(*this, [&](RTGManager& graph) { graph.ShowData(xvar, yvar, xs, ys); });
}

void QelAppRtgManager::RTGVARS()
{
    std::vector<QelRTGManager*> graphs;
    _PopRTGs(graphs);
    QelNameList* names = nullptr;
    // The name list is optional: it is popped only if the next item is one, and otherwise the
    // graphs get null.
    if (program_.OperandStack().NextNonPtrItem(false).type == qtNameList)
        names = program_.Manager<QelAppNameListManager>()._PopNLFatal();
    for (QelRTGManager* graph : graphs)
        graph->Graph().UpdateSources(names);
}

void QelAppRtgManager::RTGACTIVATE()
{
    std::vector<QelRTGManager*> graphs;
    // A single graph is activated outright and takes no port. For an array the port beneath it is
    // popped, and the graphs are tried in order until one returns true.
    if (!_PopRTGs(graphs)) {
        QelRTGManager::InUse busy(*graphs.front());
        graphs.front()->Graph().Activate(program_.OS());
        return;
    }
    const int16_t port = program_.OperandStack().PopShortInt();
    for (QelRTGManager* graph : graphs) {
        QelRTGManager::InUse busy(*graph);
        if (graph->Graph().ActivateIf(port, program_.OS()))
            return;
    }
}

// ---- one graph ---------------------------------------------------------------------------------

void QelAppRtgManager::RTGEDIT()
{
    QelRTGManager* graph = _PopRTGFatal();
    bool changed = false;
    {
        // The inner block ends the guard before the result is pushed. A graph freed during the
        // edit is deleted there, so only the copied flag is used afterwards.
        QelRTGManager::InUse busy(*graph);
        changed = graph->Graph().Edit(program_.OS());
    }
    program_.OperandStack().Push(changed ? 1L : 0L);
}

void QelAppRtgManager::RTGNAME()
{
    QelRTGManager* graph = _PopRTGFatal();
    program_.OperandStack().StringToPathOrChar(program_.OS() ? program_.OS()->GetDisplayPath() : nullptr, graph->Graph().State());
}

void QelAppRtgManager::RTGTIME()
{
    // A statement of its own takes the graph off before the number beneath it; the scroll and
    // select keywords do the same.
    QelRTGManager* graph = _PopRTGFatal();
    graph->Graph().Time(program_.OperandStack().PopShortInt());
}

void QelAppRtgManager::RTGSCROLLX()
{
    QelRTGManager* graph = _PopRTGFatal();
    graph->Graph().ScrollHoriz(program_.OperandStack().PopShortInt());
}

void QelAppRtgManager::RTGSCROLLY()
{
    QelRTGManager* graph = _PopRTGFatal();
    graph->Graph().ScrollVert(program_.OperandStack().PopShortInt());
}

void QelAppRtgManager::RTGSELECT()
{
    QelRTGManager* graph = _PopRTGFatal();
    const int16_t n = program_.OperandStack().PopShortInt();
    // Only the sign counts: 1 and 5 both call SelectRight once.
    if (n == 0)
        graph->Graph().SelectOff();
    else if (n > 0)
        graph->Graph().SelectRight();
    else
        graph->Graph().SelectLeft();
}

// ---- definitions in files ------------------------------------------------------------------------

void QelAppRtgManager::RTGWRITE()
{
    QelCharArray* array = nullptr;
    IOPath* path = _PopDestination(array);
    std::vector<QelRTGManager*> graphs;
    const bool several = _PopRTGs(graphs);
    Stack& stack = program_.OperandStack();
    CharArrayAdapter text(array);

    if (path) {
        XML_Writer writer(path, true);
        for (QelRTGManager* graph : graphs)
            graph->Graph().Write(writer);
        stack.Push(1L);
        return;
    }
    if (!several) {
        RTGManager& graph = graphs.front()->Graph();
        QelRTGManager::InUse busy(*graphs.front());
        // A char array names the folder the dialog starts in; without one
        // the graph keeps its own.
        if (array)
            graph.SetPath(text.Get());
        const bool written = graph.Write(program_.OS());
        stack.Push(written ? 1L : 0L);
        if (array)
            text.Set(graph.Path());
        return;
    }
    WriteFileDialog dialog(program_.OS(), true);
    dialog.fileSpec = text.Get();
    unsigned char openMode = 0;
    if (!dialog.Choose("Store Multiple Graph Definitions", &openMode)) {
        stack.Push(0L);
        return;
    }
    // Set before anything is written, so the array names the chosen file even when Commit fails
    // and the flag is 0.
    if (array)
        text.Set(dialog.fileSpec);
    // The file takes every element or stays as it was.
    StagedFile file(dialog.fileSpec, openMode, "e");
    XML_Writer writer(&file, true);
    for (QelRTGManager* graph : StillLive(graphs))
        graph->Graph().Write(writer);
    stack.Push(file.Commit() ? 1L : 0L);
}

void QelAppRtgManager::RTGREAD()
{
    QelCharArray* array = nullptr;
    IOPath* path = _PopDestination(array);
    std::vector<QelRTGManager*> graphs;
    const bool several = _PopRTGs(graphs);
    Stack& stack = program_.OperandStack();
    CharArrayAdapter text(array);

    StopPoll poll(program_.OS());
    if (!several) {
        RTGManager& graph = graphs.front()->Graph();
        QelRTGManager::InUse busy(*graphs.front());
        if (path) {
            // The flag tells whether there was a source to read: it is 1 here whatever the file
            // holds, and 0 below only when a dialog yields no file.
            graph.Read(path, poll);
            stack.Push(1L);
        } else {
            if (array)
                graph.SetPath(text.Get());
            const bool read = graph.Read(program_.OS());
            stack.Push(read ? 1L : 0L);
            if (array)
                text.Set(graph.Path());
        }
        // This runs after a cancelled dialog too, so the single graph is laid out again in any
        // case.
        graph.Start();
        return;
    }
    // Owns only a file the dialog opened, which is closed at the end; a path operand is borrowed
    // and not closed here.
    std::unique_ptr<IOPath> opened;
    if (!path) {
        ReadFileDialog dialog(program_.OS());
        dialog.fileSpec = text.Get();
        opened = dialog.Execute("Load Multiple Graph Definitions");
        if (!opened) {
            stack.Push(0L);
            return;
        }
        if (array)
            text.Set(dialog.fileSpec);
        path = opened.get();
    }
    // The n-th graph takes the n-th GRAPH element; graphs past the last
    // keep their definitions. Every graph is laid out again.
    {
        // The reader is destroyed at the end of this block, before the file it reads is closed.
        XML_Reader reader(path, poll);
        for (QelRTGManager* graph : StillLive(graphs)) {
            // Read undoes its own Clip, so Skip can then pass the element. With two GRAPH elements
            // and three graphs, the third Read finds none and only Start acts on that graph.
            graph->Graph().Read(reader);
            reader.Skip("GRAPH");
            graph->Graph().Start();
        }
    }
    if (opened)
        opened->Close();
    stack.Push(1L);
}
