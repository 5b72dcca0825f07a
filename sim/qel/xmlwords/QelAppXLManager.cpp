/*
 * Turns the XL keywords into calls on a spreadsheet builder. A keyword takes the builder off the
 * operand stack first and its other arguments after it, in the reverse of the order they were
 * pushed, so the sequence of pops in each method is part of the keyword's interface. Failures the
 * builder has noted come out through _ReportUnwritten as non-fatal run-time errors.
 */
#include "xmlwords/QelAppXLManager.h"

#include "compiler/Fct.h"
#include "osapi/StopPoll.h"
#include "program/MathModes.h"
#include "program/QelApp.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"
#include "xml/spreadsheet/XLBuilder.h"

Stack& QelAppXLManager::stack()
{
    return app_.OperandStack();
}

XLBuilder& QelAppXLManager::_PopXLFatal()
{
    const QelPtr top = stack().NextNonPtrItem(false);
    if (top.type != qtXLBuilder || !top.ptr)
        QELfatal_error(qeXLBuilderRequired);
    stack().PopIF(qtXLBuilder);
    return *static_cast<XLBuilder*>(top.ptr);
}

void QelAppXLManager::_ReportUnwritten(XLBuilder& xl)
{
    // The two conditions are tested separately, so one keyword can raise both messages.
    if (xl.TakeWriteFailure())
        QELruntime_error("Spreadsheet file not written", rtNotFatal, xl.FailedFileName().c_str());
    if (xl.TakeCellOutside())
        QELruntime_error("Spreadsheet cells beyond the sheet not written", rtNotFatal, xl.FileName().c_str());
}

void QelAppXLManager::XLOPEN()
{
    XLBuilder& xl = _PopXLFatal();
    const std::string name = stack().PopStringFatal();
    const bool noOverwrite = stack().PopShortInt() != 0;
    const bool opened = xl.Open(name, noOverwrite);
    // A file that could not be started is reported by the result alone; a
    // failure closing the previous file is reported as such.
    if (opened)
        _ReportUnwritten(xl);
    else
        xl.TakeWriteFailure();
    // Zero means success; the result goes on last, after any report.
    stack().Push(opened ? 0L : 1L);
}

void QelAppXLManager::XLREOPEN()
{
    XLBuilder& xl = _PopXLFatal();
    StopPoll poll(app_.OS());
    stack().Push(xl.ReOpen(&poll) ? 0L : 1L);
}

void QelAppXLManager::XLCLOSE()
{
    XLBuilder& xl = _PopXLFatal();
    xl.Close();
    _ReportUnwritten(xl);
}

void QelAppXLManager::XLADDCOL()
{
    XLBuilder& xl = _PopXLFatal();
    QelPtr value;
    // A number in place of the address stays and is taken for the label.
    const bool isAddress = stack().PopAddress(value);
    const std::string label = stack().PopStringFatal();
    // The label has been popped by now either way, but no column is added without an address.
    if (isAddress)
        xl.AddColumn(label, value, VariableHold::Find(app_, value));
}

void QelAppXLManager::XLADDCONTROL()
{
    XLBuilder& xl = _PopXLFatal();
    // A number is written as the control's value; having no variable, it
    // cannot be referred to by formulas.
    QelPtr value;
    // These outlive the switch because value may point at one of them until AddControl has run.
    long whole = 0;
    double real = 0;
    bool record = true;
    switch (stack().NextItem()) {
    case qtStkLong:
        whole = stack().PopLongInt();
        value = QelPtr(qtLong, &whole);
        record = false;
        break;
    case qtStkDouble:
        real = stack().PopDouble();
        value = QelPtr(qtDouble, &real);
        record = false;
        break;
    default:
        value = stack().PopAndResolve();
        break;
    }
    // Under the value lie the label and then the block flag; popping them in another order would
    // misread both.
    const std::string label = stack().PopStringFatal();
    const bool newBlock = stack().PopShortInt() != 0;
    xl.AddControl(value, label, newBlock, record);
    _ReportUnwritten(xl);
}

void QelAppXLManager::XLADDITEMS()
{
    XLBuilder& xl = _PopXLFatal();
    const int16_t n = stack().PopShortInt();
    // The loop stops early when the stack runs dry: n = 3 over two items adds two. Zero or a
    // negative n adds none, yet the row still ends.
    for (int16_t i = 0; i < n && stack().Count() > 0; ++i) {
        switch (stack().NextItem()) {
        case qtStkDouble:
            xl.AddItem(-1, -1, stack().PopDouble());
            break;
        case qtStkLong:
            xl.AddItem(-1, -1, stack().PopLongInt());
            break;
        default: {
            const QelPtr value = stack().PopAndResolve();
            xl.AddItem(-1, -1, &value);
            break;
        }
        }
    }
    xl.NextRow();
    _ReportUnwritten(xl);
}

void QelAppXLManager::XLADDOBS()
{
    XLBuilder& xl = _PopXLFatal();
    xl.NextObs();
    _ReportUnwritten(xl);
}

void QelAppXLManager::XLPREP()
{
    XLBuilder& xl = _PopXLFatal();
    if (stack().Numeric()) {
        // 0 clears the functions, 1 asks for labels with false, and 2 or more asks with true.
        const int16_t n = stack().PopShortInt();
        if (n == 0)
            xl.ClearFcts();
        else
            xl.AddFctLabels(n > 1);
        _ReportUnwritten(xl);
        return;
    }
    auto* fct = static_cast<Fct*>(stack().PopIF(qtFct));
    if (!fct)
        QELfatal_error(qeFctRequired);
    // The formulas compute as the program does now: in its angle unit, and
    // with restricted operations giving what they give in it.
    ArithmeticModes modes;
    // In degrees the factor is about 0.01745, so 90 units become about 1.5708 radians.
    modes.radiansPerUnit = stack().Radians() ? 1.0 : kDegreesToRadians;
    modes.restrictedGiveZero = stack().MathErrors();
    xl.AddFct(fct, app_.OS() ? app_.OS()->ActiveSys() : nullptr, modes);
}
