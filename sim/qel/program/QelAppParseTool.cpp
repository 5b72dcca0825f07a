/*
 * Runs the delimited-text keywords on the owner's operand stack, with Execute choosing the method
 * by ExecCode. Every keyword first calls PopTool, which takes the path off the stack and hands
 * back the splitter attached to it. Delimiters, quote characters and the current line belong to
 * that splitter, so they carry over from one keyword to the next. PRNEXTLINE moves the splitter
 * on; PRGET, PRLINE, PRCOUNT and PRQCOUNT read what it holds.
 */
#include "program/QelAppParseTool.h"

#include "program/QelApp.h"
#include "io/IOPath.h"
#include "io/ParsePath.h"
#include "values/NumberConversion.h"
#include "values/QelTypedArrays.h"
#include "values/Stack.h"
#include "values/TextUtils.h"
#include "values/ValueKinds.h"

QelAppParseTool::QelAppParseTool(QelApp& owner) : app(owner), stack(owner.OperandStack())
{
}

bool QelAppParseTool::Execute(int execCode)
{
    switch (execCode) {
    case 422: PRDELIM(); return true;
    case 423: PRQUOTE(); return true;
    case 424: PRNEXTLINE(); return true;
    case 425: PRGET(); return true;
    case 426: PRLINE(); return true;
    case 427: PRCOUNT(); return true;
    case 428: PRQCOUNT(); return true;
    default: return false;
    }
}

ParsePath& QelAppParseTool::PopTool()
{
    // Kept in a member because PRNEXTLINE needs the path again after the splitter is fetched.
    path = stack.PopPathFatal();
    // The cast gives null both for a path with no parse tool and for one with another kind of
    // tool; either way a new splitter is attached.
    auto* tool = dynamic_cast<ParsePath*>(path->ParseTool());
    if (!tool) {
        tool = new ParsePath;
        path->SetParseTool(MakePathCompanion<JParseTool>(tool));
    }
    return *tool;
}

void QelAppParseTool::PRDELIM()
{
    ParsePath& tool = PopTool();
    tool.delimiters = stack.PopStringFatal();
}

void QelAppParseTool::PRQUOTE()
{
    ParsePath& tool = PopTool();
    tool.quoteChars = stack.PopStringFatal();
}

void QelAppParseTool::PRNEXTLINE()
{
    ParsePath& tool = PopTool();
    tool.NextLine(path);
    stack.Push(static_cast<int>(tool.Count()));
}

void QelAppParseTool::PRGET()
{
    ParsePath& tool = PopTool();
    // A negative index reads as a huge one: out of range, so empty.
    const unsigned index = static_cast<unsigned>(static_cast<int>(stack.PopShortInt()));
    // The target is only looked at here: its type picks the conversion, and the branches below
    // take it off the stack.
    const QelPtr target = stack.NextNonPtrItem(false);
    // A scalar target without storage is dropped and no item is written.
    if (IsScalarType(target.type) && !target.ptr) {
        stack.Drop(1);
        return;
    }
    switch (target.type) {
    case qtStkLong:
        stack.Drop(1);
        stack.Push(static_cast<int>(tool.ItemInt(index)));
        return;
    case qtStkDouble:
        stack.Drop(1);
        stack.Push(tool.ItemDouble(index));
        return;
    case qtChar:
        *static_cast<int8_t*>(target.ptr) = LowByte(tool.ItemInt(index));
        break;
    case qtInt:
        *static_cast<int16_t*>(target.ptr) = LowShort(tool.ItemInt(index));
        break;
    case qtLong:
        *static_cast<int64_t*>(target.ptr) = tool.ItemInt(index);
        break;
    case qtFloat:
        *static_cast<float*>(target.ptr) = qel_elements::ToFloat(tool.ItemDouble(index));
        break;
    case qtDouble:
        *static_cast<double*>(target.ptr) = tool.ItemDouble(index);
        break;
    case qtCharArray:
    case qtIOPath:
        // StringToPathOrChar takes the target off the stack itself, so this case returns before
        // the shared Drop.
        stack.StringToPathOrChar(nullptr, tool.ItemString(index));
        return;
    default: {
        QelPtr value = target;
        BeforeSetBy(value, app);
        value.SetValue(tool.ItemString(index).c_str());
        break;
    }
    }
    stack.Drop(1);
}

void QelAppParseTool::PRLINE()
{
    ParsePath& tool = PopTool();
    stack.StringToPathOrChar(nullptr, tool.TheLine());
}

void QelAppParseTool::PRCOUNT()
{
    ParsePath& tool = PopTool();
    stack.Push(static_cast<int>(tool.Count()));
}

void QelAppParseTool::PRQCOUNT()
{
    ParsePath& tool = PopTool();
    int quoted = 0;
    for (unsigned i = 0; i < tool.Count(); ++i)
        quoted += tool.WasQuoted(i) ? 1 : 0;
    stack.Push(quoted);
}
