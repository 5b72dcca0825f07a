/*
 * Carries out the window keywords by popping their arguments from the operand stack, last written
 * first, and handing them to the console or the display functions. Arguments are popped before the
 * console is tested, so the stack ends up the same whether or not there is a console. Rectangles
 * meant as absolute cells pass through WindowRangeCheck before use, while window-relative ones go
 * through the console. GETTEXT shares a function with PUTTEXT, and GETWINDOW with PUTWINDOW, told
 * apart by the execution code.
 */
#include "console/WindowWords.h"

#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "console/MessageBox.h"
#include "console/QelWindowCS.h"
#include "console/WindowArguments.h"
#include "device/screen/DisplayFunctions.h"
#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "values/NumberConversion.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// The GETWINDOW and PUTWINDOW array: left, top, right, bottom, cursor
// column, cursor row, attribute, cursor type.
constexpr uint32_t kWindowValues = 8;

AlphaManager* Console()
{
    return AlphaManager::Current();
}

// The array of GETWINDOW and PUTWINDOW: fatal 10 without one, fatal 27 when
// it cannot hold the eight values.
QelArray* PopWindowArray(Stack& stack)
{
    QelPtr handle;
    QelArray* array = stack.PopIFNumericArray(handle);
    // The code relies on QELfatal_error not returning: the next statement uses the array without
    // another test.
    if (!array)
        QELfatal_error(qeNumericArrayRequired);
    if (array->Size() < kWindowValues)
        QELfatal_error(qeArrayTooSmall);
    return array;
}

}  // namespace

void exec_setcursor(Stack& stack)
{
    const auto type = static_cast<CursType>(stack.PopShortInt());
    if (AlphaManager* console = Console())
        console->Cursor(type);
}

void exec_setattr(Stack& stack)
{
    const auto attribute = static_cast<DispEnhance>(stack.PopShortInt());
    if (AlphaManager* console = Console())
        console->SetAttr(attribute);
}

void exec_blkattr(Stack& stack)
{
    const auto attribute = static_cast<DispEnhance>(stack.PopShortInt());
    MRect r;
    PopWindow(stack, &r);
    AlphaManager* console = Console();
    if (!console)
        return;
    // The block comes relative to the console window. It is turned into display cells first,
    // because WindowRangeCheck bounds absolute cells and would compare the wrong numbers before
    // that.
    console->AbsoluteRect(&r);
    WindowRangeCheck(&r);
    lcd_block_attrib(&r, attribute);
}

void exec_scrlock(Stack& stack)
{
    const int16_t on = stack.PopShortInt();
    if (AlphaManager* console = Console())
        console->ScrollLock(on);
}

void exec_posxy(Stack& stack)
{
    MPoint p;
    PopPoint(stack, &p);
    if (AlphaManager* console = Console())
        console->GotoXY(&p);
}

void getputtext(Stack& stack, ExecCode code)
{
    // A number on top can only be the optional attribute, as the text argument is a path or a
    // character array. GETTEXT pops it too, to reach the text below, and makes no use of it.
    const bool hasAttribute = stack.Numeric();
    const auto attribute = hasAttribute ? static_cast<DispEnhance>(stack.PopShortInt()) : deNormal;
    CArrayPath work;   // a character array is read from its start and written after its content
    IOPath* text = stack.PopPathOrChar(work);
    if (!text)
        QELfatal_error(qePathOrCharArrayRequired);
    MRect r;
    PopWindow(stack, &r);
    WindowRangeCheck(&r);
    // The constructor captures the cells as they are now. GETTEXT writes those characters out;
    // PUTTEXT needs the capture for its attributes, which go back unchanged when none was given.
    WindowContent cells(&r);
    if (code == ecGETTEXT) {
        cells.WriteToPath(text);
        return;
    }
    // Blanks go in before the text is read, so 5 characters put into 10 cells leave 5 blanks
    // instead of old characters.
    cells.FillText(' ');
    cells.ReadFromPath(text);
    if (hasAttribute)
        cells.FillAttr(attribute);
    cells.PutContent();
}

void do_window(Stack& stack)
{
    LocType loc1 = ltNone, loc2 = ltNone;
    std::string text1, text2;
    // The second label is looked for only after a first was found; otherwise the next item is
    // already the border number.
    if (PopOptionalLabel(stack, &loc1, text1))
        PopOptionalLabel(stack, &loc2, text2);
    WindInfo window;
    window.frame.border = static_cast<BorderType>(stack.PopShortInt());
    // SetMessage gets pointers into text1 and text2, which live until this function ends and so
    // outlast the OpenAlphaWindow call.
    SetMessage(&window, text1.c_str(), loc1, text2.c_str(), loc2);
    PopWindow(stack, &window.rect);
    OpenAlphaWindow(&window);
}

void getputwindow(Stack& stack, ExecCode code)
{
    QelArray* array = PopWindowArray(stack);
    AlphaManager* console = Console();
    if (code == ecGETWINDOW) {
        WindowState state;
        if (console)
            console->GetWindow(&state);
        // The array is emptied and then filled by appending, so afterwards exactly eight values
        // are ready. PopWindowArray has checked that they fit.
        array->SetReady(0);
        for (long v : {long(state.window.left), long(state.window.top), long(state.window.right),
                       long(state.window.bottom), long(state.cursor.h), long(state.cursor.v), long(state.attribute),
                       long(state.cursorType)})
            array->AppendLong(v);
        return;
    }
    if (array->Ready() < kWindowValues) {
        QELruntime_error(qeInsufficientData, rtNotFatal);
        return;
    }
    int16_t v[kWindowValues];
    for (uint32_t i = 0; i < kWindowValues; ++i)
        v[i] = LowShort(array->GetLong(i));
    WindowState state;
    // The array has left before top and the cursor column before its row, the order in which
    // GETWINDOW wrote them.
    SetMRect(&state.window, v[0], v[1], v[2], v[3]);
    WindowRangeCheck(&state.window);
    state.cursor.h = v[4];
    state.cursor.v = v[5];
    state.attribute = v[6];
    state.cursorType = v[7];
    if (console)
        console->PutWindow(&state);
}

void ExecGetDisp(QelApp& program)
{
    MRect r;
    PopWindow(program.OperandStack(), &r);
    WindowRangeCheck(&r);
    auto* saved = new QelWindowCS(&program, &r);   // the program owns it
    // The handle carries the address of the OwnedObject part, which can differ from that of the
    // whole object, so code that turns the handle back must start from the same type.
    program.OperandStack().Push(QelPtr(qtDispInfo, static_cast<OwnedObject*>(saved)));
}

void ExecPutDisp(Stack& stack)
{
    const QelPtr top = stack.NextNonPtrItem(false);
    // The type is tested before PopAndResolve, so a wrong item is reported without being popped
    // here.
    if (top.type != qtDispInfo) {
        QELruntime_error(qeDispInfoRequired, rtNotFatal);
        return;
    }
    stack.PopAndResolve();
    QelWindowCS* saved = QelWindowCS::FromHandle(top);
    if (!saved)
        QELfatal_error("Corrupt QelWindowCS");
    saved->PutContent();
    // The saved display is used up by one PUTDISP; the handle must not be used after this.
    delete saved;
}

void exec_movetext(Stack& stack)
{
    MRect r;
    PopWindow(stack, &r);
    MPoint to;
    PopPoint(stack, &to);
    if (AlphaManager* console = Console())
        console->MoveRect(&r, &to);
}

void exec_dispwidth(Stack& stack)
{
    stack.Push(static_cast<long>(lcd_width()));
}

void exec_dispheight(Stack& stack)
{
    stack.Push(static_cast<long>(lcd_height()));
}

void exec_messbox(Stack& stack)
{
    const std::string message = stack.PopStringFatal();
    LocType loc1 = ltNone, loc2 = ltNone;
    std::string text1, text2;
    const bool label1 = PopOptionalLabel(stack, &loc1, text1) != 0;
    const bool label2 = label1 && PopOptionalLabel(stack, &loc2, text2) != 0;
    const int16_t flags = stack.PopShortInt();

    // The accepted keys run up to the first 0 and end with one.
    std::vector<int16_t> codes;
    // Bit 2 of the flags says that key codes lie below, bit 4 that seconds do. Flags of 6 pop the
    // keys and then the seconds, and 2.5 seconds become a timeout of 2500.
    if (flags & 2)
        stack.PopKeyCodes(codes, false);
    std::vector<short> keys;
    // Codes after the first 0 are dropped: 89, 78, 0, 65 leaves 89, 78 and the closing 0 added
    // below.
    for (int16_t code : codes) {
        if (code == 0)
            break;
        keys.push_back(code);
    }
    keys.push_back(0);
    long timeout = 0;
    if (flags & 4)
        timeout = TruncToLong(stack.PopDouble() * 1000.0);

    // The default label stands in only when the caller gave neither keys nor a label. With keys
    // and no label, ConMess gets a null pointer for the first label.
    if (!(flags & 2) && !label1) {
        text1 = "Press enter";
        loc1 = ltBottomRight;
    }
    const bool anyLabel1 = label1 || !(flags & 2);
    const short key = ConMess(message.c_str(), anyLabel1 ? text1.c_str() : nullptr, loc1,
                              label2 ? text2.c_str() : nullptr, loc2, flags, (flags & 2) ? keys.data() : nullptr,
                              timeout);
    stack.Push(static_cast<long>(key));
}
