/*
 * Turns operand-stack contents into points and rectangles and back, and owns one graph object for
 * each port the device reports. The Pop functions test the top once: a number means the
 * separate-number form, anything else must be a numeric array. The Put functions fill an array
 * found on top and otherwise push numbers. These stack functions are static and touch no port,
 * while Driver and getChangedGraphs work on the ports the constructor built.
 */
#include "graphics/DispManager.h"

#include <algorithm>

#include "device/screen/GrphFunctions.h"
#include "graphics/TGraph.h"
#include "osapi/OSServices.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// A numeric array of at least `needed` ready elements popped from the
// stack: fatal 10 without one, fatal 28 when it holds too few.
QelArray* PopNumericArrayOf(Stack& stack, uint32_t needed)
{
    QelPtr handle;
    QelArray* array = stack.PopIFNumericArray(handle);
    if (!array)
        QELfatal_error(qeNumericArrayRequired);
    // Counts the elements filled, not the array's capacity, since those are the ones read.
    if (ArrGetReady(array) < needed)
        QELfatal_error(qeInsufficientData);
    return array;
}

// The numeric array on top of the stack, popped, ready to receive a
// rectangle; null (nothing popped) when the top is not one, and null after
// reporting error 27 when it has room for fewer than four values.
QelArray* PopOutputArray(Stack& stack, bool& refused)
{
    // Null alone is ambiguous: refused tells the callers whether to push the values instead or to
    // deliver nothing.
    refused = false;
    QelPtr handle;
    QelArray* array = stack.PopIFNumericArray(handle);
    if (array && ArrGetSize(array) < 4) {
        QELruntime_error(qeArrayTooSmall, rtNotFatal);
        refused = true;
        return nullptr;
    }
    // Emptied first so that the callers' appends start at element 0.
    if (array)
        array->SetReady(0);
    return array;
}

}  // namespace

TGraph* GraphPort(OSServices* os, int port)
{
    return os ? os->Service<DispManager>().Driver(port) : nullptr;
}

DispManager::DispManager(OSServices& os) : os_(os)
{
    // The index in the vector is the port number, which Driver and Port() rely on.
    const int count = GrphNumPorts();
    ports.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ports.push_back(std::make_unique<TGraph>(i));
}

DispManager::~DispManager() = default;

TGraph* DispManager::Driver(int port)
{
    if (port < 0 || port >= static_cast<int>(ports.size()))
        return nullptr;
    return ports[static_cast<size_t>(port)].get();
}

bool DispManager::getChangedGraphs(std::map<int, std::vector<char>>& images)
{
    images.clear();
    // One buffer, sized by port 0, serves every port; the map assignment copies it, so the next
    // port may overwrite it.
    std::vector<char> buffer(static_cast<size_t>(std::max<short>(GrphImageSize(0), 0)));
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i]->GIGET_IF_CHANGED(buffer.data()))
            images[static_cast<int>(i)] = buffer;
    return !images.empty();
}

// ---- the stack forms -------------------------------------------------------------

void DispManager::PopXY(Stack& stack, double& x, double& y)
{
    if (stack.Numeric()) {
        y = stack.PopDouble();
        x = stack.PopDouble();
        return;
    }
    const QelArray* array = PopNumericArrayOf(stack, 2);
    x = array->GetDouble(0);
    y = array->GetDouble(1);
}

void DispManager::PopDRect(Stack& stack, DRect& r)
{
    if (stack.Numeric()) {
        // Reverse of the push order: 1 2 3 4 gives left 1, top 2, right 3, bottom 4.
        r.bottom = stack.PopDouble();
        r.right = stack.PopDouble();
        r.top = stack.PopDouble();
        r.left = stack.PopDouble();
        return;
    }
    const QelArray* array = PopNumericArrayOf(stack, 4);
    r.Set(array->GetDouble(0), array->GetDouble(1), array->GetDouble(2), array->GetDouble(3));
}

void DispManager::PopMRect(Stack& stack, MRect& r)
{
    DRect d;
    PopDRect(stack, d);
    auto toShort = [](double v) { return LowShort(TruncToLong(v)); };
    // MRect takes top before left, unlike the stack order, so the values are regrouped here; 10.9
    // becomes 10 and -2.7 becomes -2.
    r = MRect{toShort(d.top), toShort(d.left), toShort(d.bottom), toShort(d.right)};
}

void DispManager::PutMRect(Stack& stack, const MRect& r)
{
    bool refused = false;
    if (QelArray* array = PopOutputArray(stack, refused)) {
        for (const long v : {long(r.left), long(r.top), long(r.right), long(r.bottom)})
            array->AppendLong(v);
    } else if (!refused) {
        stack.Push(long(r.left));
        stack.Push(long(r.top));
        stack.Push(long(r.right));
        stack.Push(long(r.bottom));
    }
}

void DispManager::PutDRect(Stack& stack, const DRect& r)
{
    bool refused = false;
    if (QelArray* array = PopOutputArray(stack, refused)) {
        for (const double v : {r.left, r.top, r.right, r.bottom})
            array->AppendDouble(v);
    } else if (!refused) {
        // Left goes first, so PopDRect can read the four back.
        stack.Push(r.left);
        stack.Push(r.top);
        stack.Push(r.right);
        stack.Push(r.bottom);
    }
}
