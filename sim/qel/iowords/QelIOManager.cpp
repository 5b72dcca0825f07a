/*
 * Runs the I/O keywords of a program by popping operands from its stack, acting on a path and
 * pushing what came of it. The order of the pops is the keyword's calling convention, so swapping
 * two of them changes the language. Openers build a path and hand it to ShowSuccess, which passes
 * ownership to the program and reports the status. XFER and XFERSTOP both classify their pair of
 * paths with Evaluate and then name the same end of it, which is how a stop finds what a start set
 * going.
 */
#include "iowords/QelIOManager.h"

#include <memory>

#include "compiler/Fct.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "exchange/CommPath.h"
#include "console/DisplayPath.h"
#include "io/FilePath.h"
#include "console/KBDPath.h"
#include "exchange/NetPath.h"
#include "io/PathAccess.h"
#include "io/QueuePath.h"
#include "program/XferManager.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

IOPath* OSDisplay(const QelApp& program)
{
    // The four keywords that give back conversion letters pass this as their display; without an
    // OS they pass null.
    return program.OS() ? program.OS()->GetDisplayPath() : nullptr;
}

// The exchange manager that carries the program's link paths; null without
// an OS.
RemoteManager* ProgramExchange(QelApp& program)
{
    return program.OS() ? &program.OS()->GetRemoteMgr() : nullptr;
}

// The five kinds a transfer may read from at once.
bool IsStoreSource(PathType type)
{
    switch (type) {
    case ptCharArray:
    case ptBuffer:
    case ptQueue:
    case ptFileRead:
    case ptFileRW:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Only the pointer is kept, so the owner must outlive its manager.
QelIOManager::QelIOManager(QelApp& owner) : app_(&owner) {}

Stack& QelIOManager::stack()
{
    return app_->OperandStack();
}

void QelIOManager::ShowSuccess(IOPath* path)
{
    // Null is the one sign of failure here, so an opener that can fail must turn its failure into
    // null first, as OPEN_COMM does.
    if (!path) {
        stack().Push(1L);
        return;
    }
    const QelPtr handle(qtIOPath, path);
    // The program owns the path from here on. The handle is pushed before the 0, so the status is
    // on top: a program pops it first and learns whether a handle lies beneath, since a failure
    // pushes the 1 alone.
    app_->AddItem(handle);
    stack().Push(handle);
    stack().Push(0L);
}

// --- opening -------------------------------------------------------------

void QelIOManager::OPEN_LCD()
{
    ShowSuccess(new DisplayPath());
}

void QelIOManager::OPEN_COMM()
{
    auto path = std::make_unique<CommPath>(ProgramExchange(*app_), 1, 10000, 10000);
    // The unique_ptr lets go only of a valid path; an invalid one is destroyed on return and the
    // program gets 1.
    ShowSuccess(path->IsValid() ? path.release() : nullptr);
}

void QelIOManager::OPEN_FILE()
{
    const std::string name = stack().PopStringFatal();
    const std::string mode = stack().PopStringFatal();
    unsigned char flags = 0;
    bool append = false;
    // Letters combine in any order and case, and unknown ones are skipped; an empty mode leaves
    // the flags at 0.
    for (const char c : mode) {
        switch (c) {
        case 'r': case 'R': flags |= 1; break;
        case 'w': case 'W': flags |= 2; break;
        case 'a': case 'A': flags |= 2; append = true; break;
        default: break;
        }
    }
    // Flag 4 goes with writing unless an append letter was seen: "w" gives 6 and "rw" 7, while "a"
    // stays at 2 and "ra" at 3.
    if ((flags & 2) && !append)
        flags |= 4;
    ShowSuccess(PathOpenFile(name.c_str(), flags, app_->DFCin().c_str(), app_->DFCout().c_str()));
}

void QelIOManager::OPEN_FILE_ASK()
{
    FileDialogRequest request;
    request.os = app_->OS();
    request.dfcIn = app_->DFCin();
    request.dfcOut = app_->DFCout();
    // Options come as a selector number with its operand beneath. The loop ends at the first item
    // that is not a number, normally the title, so options may be left out or given in any order.
    // An unknown selector is dropped alone.
    while (stack().Numeric()) {
        switch (stack().PopShortInt()) {
        case 1:
            request.help = stack().PopStringFatal();
            break;
        case 2: {
            QelPtr handle;
            if (stack().NextNonPtrItem(false).type != qtPtrArray)
                break;
            QelArray* list = stack().PopIFArray(handle);
            // A missing list counts as 0 and adds no filters. Elements that are not arrays are
            // passed over; the others give their first two entries as one filter pair.
            const long count = list ? static_cast<long>(ArrGetReady(list)) : 0;
            for (long i = 0; i < count; ++i) {
                const QelPtr element = handle.GetSub(i).Resolved();
                if (element.type != qtPtrArray)
                    continue;
                request.filters.emplace_back(element.GetSub(0).SValue(false), element.GetSub(1).SValue(false));
            }
            break;
        }
        case 3:
            request.defaultExt = stack().PopStringFatal();
            break;
        case 4:
            // May be given several times, each adding an entry, whereas a repeated 1 or 3 replaces
            // the earlier text.
            request.excludes.push_back(stack().PopStringFatal());
            break;
        default:
            break;
        }
    }
    request.title = stack().PopStringFatal();

    // Stands in for a path when the program gives a char array, so it has to live until the chosen
    // name has been written back through namePath.
    CArrayPath chars;
    IOPath* namePath = stack().PopPathOrChar(chars);
    if (!namePath) {
        QELruntime_error(qePathOrCharArrayRequired, rtNotFatal);
        stack().Push(1L);
        return;
    }
    switch (stack().PopShortInt()) {
    case 0: request.mode = 1; break;
    case 1: request.mode = 2; break;
    case 3: request.mode = 6; break;
    default: request.mode = 3; break;
    }
    // The text already in the path is the name the dialog starts from.
    request.name = namePath->IsText() ? namePath->MakeString(0, namePath->GetFill()) : GetString(namePath);

    IOPath* opened = nullptr;
    // Without an installed dialog opened stays null, and the program gets 1 as for any dialog that
    // opens nothing.
    if (IOServices::Installed().fileDialog)
        opened = IOServices::Installed().fileDialog(request);

    // The name goes back whether or not a path was opened, and the reset has to come before the
    // new text is written.
    PathReset(namePath);
    output_string(namePath, request.name.c_str());
    ShowSuccess(opened);
}

void QelIOManager::OPEN_CHARS()
{
    auto path = std::make_unique<CArrayPath>();
    QelPtr handle;
    // The type is looked at before popping: another kind of item stays on the stack and the path
    // is made without an array. The same test is what allows the cast to QelCharArray.
    if (stack().NextNonPtrItem(false).type == qtCharArray)
        if (QelArray* array = stack().PopIFArray(handle))
            path->Open(static_cast<QelCharArray*>(array));
    ShowSuccess(path.release());
}

void QelIOManager::OPEN_BUFF()
{
    stack().PopLongInt();  // the size: a buffer grows as needed
    ShowSuccess(new BufferPath(0));
}

void QelIOManager::OPEN_KBD()
{
    auto path = std::make_unique<KBDPath>();
    path->Open();
    ShowSuccess(path.release());
}

void QelIOManager::OPEN_QUE()
{
    stack().PopShortInt();  // the size: a queue has no limit
    auto path = std::make_unique<QueuePath>();
    path->Open();
    ShowSuccess(path.release());
}

void QelIOManager::OPEN_NET()
{
    // The service is on top with the client port beneath, the reverse of the order NetPath takes
    // them in.
    const long service = stack().PopLongInt();
    const int clientPort = stack().PopShortInt();
    ShowSuccess(new NetPath(ProgramExchange(*app_), clientPort, static_cast<int>(service)));
}

// --- searching, closing, state and positions -------------------------------

void QelIOManager::SEARCH()
{
    // The mode is optional: a number on top is taken as the mode, anything else is left for the
    // text and the mode is 0.
    const int mode = stack().Numeric() ? stack().PopShortInt() : 0;
    const std::string text = stack().PopStringFatal();
    IOPath* path = stack().PopPathFatal();
    // Find needs somewhere to put the position, but the program is told only whether the text was
    // found.
    unsigned long where = 0;
    stack().Push(path->Find(text, mode, where) ? 1L : 0L);
}

void QelIOManager::CLOSE()
{
    // Nothing is pushed either way; a path that RemoveItem does not find raises a non-fatal error.
    IOPath* path = stack().PopPathFatal();
    // Destroying the value forgets its transfers and groups, then closes it.
    if (!app_->RemoveItem(QelPtr(qtIOPath, path), true))
        QELruntime_error(qeIllegalOperation, rtNotFatal);
}

void QelIOManager::PATHSTAT()
{
    IOPath* path = stack().PopPathFatal();
    const int selector = stack().PopShortInt();
    switch (selector) {
    case 1: stack().Push(static_cast<long>(path->Type())); break;
    case 2: stack().Push(static_cast<long>(path->GetSize())); break;
    case 3: stack().Push(static_cast<long>(path->GetFill())); break;
    case 4: stack().Push(static_cast<long>(path->GetEmpty())); break;
    default:
        // Pushed in reverse, so that popping yields type, size, fill and empty, the order of
        // selectors 1 to 4.
        stack().Push(static_cast<long>(path->GetEmpty()));
        stack().Push(static_cast<long>(path->GetFill()));
        stack().Push(static_cast<long>(path->GetSize()));
        stack().Push(static_cast<long>(path->Type()));
        break;
    }
}

void QelIOManager::SETEMPTY()
{
    IOPath* path = stack().PopPathFatal();
    // The program's number is used directly as a SeekRef, so renumbering that enum would change
    // the meaning of existing programs. SETFILL relies on the same values.
    const auto ref = static_cast<SeekRef>(stack().PopShortInt());
    const long offset = stack().PopLongInt();
    path->SetEmpty(offset, ref, true);
}

void QelIOManager::SETFILL()
{
    IOPath* path = stack().PopPathFatal();
    const auto ref = static_cast<SeekRef>(stack().PopShortInt());
    const long offset = stack().PopLongInt();
    path->SetFill(offset, ref);
}

void QelIOManager::ISEMPTY()
{
    IOPath* path = stack().PopPathFatal();
    stack().Push(path->IsEmpty() ? 1L : 0L);
}

// --- transfers -----------------------------------------------------------

int QelIOManager::Evaluate(IOPath* source, IOPath* destination, BGXferName& kind)
{
    const PathType from = PathGetType(source);
    const PathType to = PathGetType(destination);
    // One store as both ends would copy into itself for ever: the same
    // path, or two char-array paths over one array.
    if (source == destination)
        return 0;
    if (from == ptCharArray && to == ptCharArray) {
        auto* a = static_cast<CArrayPath*>(source);
        auto* b = static_cast<CArrayPath*>(destination);
        // Two paths that have no array yet are not taken for one store; only a shared, non-null
        // array is refused.
        if (a->Array() && a->Array() == b->Array())
            return 0;
    }
    // The source decides first, so keyboard to serial is bgxFromKbd and not bgxToComm. The To
    // kinds arise only when a store is the source, for example a buffer sent to the serial link.
    switch (from) {
    case ptKeyboard:
        if (to == ptKeyboard)
            return 0;
        kind = bgxFromKbd;
        return 2;
    case ptDisplay:
        if (to == ptKeyboard || to == ptDisplay)
            return 0;
        kind = bgxFromDisp;
        return 2;
    case ptSerial:
        if (to == ptSerial)
            return 0;
        kind = bgxFromComm;
        return 2;
    case ptNetwork:
        // Copied at once whatever the destination, even keyboard or serial. As with every answer
        // but 2, kind is left as the caller set it.
        return 1;
    case ptFileWrite:
        return 0;
    default:
        break;
    }
    if (!IsStoreSource(from))
        return 0;
    if (to == ptSerial) {
        kind = bgxToComm;
        return 2;
    }
    if (to == ptKeyboard) {
        kind = bgxToKbd;
        return 2;
    }
    // What remains is a store going to another store, the display or the network, such as a queue
    // into a file.
    return 1;
}

void QelIOManager::XFER()
{
    bool haveNumber = false;
    int number = 0;
    KeptFct fct;
    // The top item is either a number or a handler function. With a number fct stays unset, so a
    // background transfer then starts without a handler.
    if (stack().Numeric()) {
        haveNumber = true;
        number = stack().PopShortInt();
    } else {
        fct = KeptFct(stack().PopHandleIF(qtFct));
    }
    IOPath* destination = stack().PopPathFatal();
    IOPath* source = stack().PopPathFatal();

    BGXferName kind = bgxNone;
    const int how = Evaluate(source, destination, kind);
    if (how == 0) {
        QELruntime_error(qeIllegalOperation, rtNotFatal);
        return;
    }
    // A number other than 0 forces an immediate copy even where Evaluate answers 2: keyboard to
    // buffer with 1 goes through PathToPath, with 0 it runs in the background.
    if (how == 1 || (haveNumber && number != 0)) {
        PathToPath(source, destination);
        return;
    }
    // The kind already names the device end, so only the other end is handed over: the source for
    // the two To kinds, the destination for the From kinds. XFERSTOP must choose by the same rule,
    // or it would name a different path from the one started.
    const bool slotHoldsSource = kind == bgxToKbd || kind == bgxToComm;
    app_->Transfers().Start(kind, slotHoldsSource ? source : destination, fct);
}

void QelIOManager::XFERSTOP()
{
    IOPath* destination = stack().PopPathFatal();
    IOPath* source = stack().PopPathFatal();
    BGXferName kind = bgxNone;
    // Pairs that are refused or copied at once have no background transfer, so they are passed
    // over without an error.
    if (Evaluate(source, destination, kind) != 2)
        return;
    // With an OS the stop goes to the transfers of its active program, otherwise to the owner's
    // own.
    QelApp* active = app_->OS() ? app_->OS()->ActiveSys() : app_;
    if (!active)
        return;
    const bool slotHoldsSource = kind == bgxToKbd || kind == bgxToComm;
    active->Transfers().Stop(kind, slotHoldsSource ? source : destination);
}

// --- characters ----------------------------------------------------------

void QelIOManager::GETCH()
{
    IOPath* path = stack().PopPathFatal();
    stack().Push(static_cast<long>(path->GetChar()));
}

void QelIOManager::PUTCH()
{
    IOPath* path = stack().PopPathFatal();
    const short c = stack().PopShortInt();
    // The path's answer is pushed unchanged, so the program sees whatever code AddChar gives;
    // GETCH and UNGETCH do likewise.
    stack().Push(static_cast<long>(path->AddChar(c)));
}

void QelIOManager::UNGETCH()
{
    IOPath* path = stack().PopPathFatal();
    const short c = stack().PopShortInt();
    stack().Push(static_cast<long>(path->UngetChar(c)));
}

// --- conversion chains and path state --------------------------------------

void QelIOManager::CONVERTIN()
{
    IOPath* path = stack().PopPathFatal();
    const std::string letters = stack().PopStringFatal();
    path->SetConvertIn(letters.c_str());
}

void QelIOManager::CONVERTOUT()
{
    IOPath* path = stack().PopPathFatal();
    const std::string letters = stack().PopStringFatal();
    path->SetConvertOut(letters.c_str());
}

void QelIOManager::GETCONVERTOUT()
{
    // The path being asked must come off before StringToPathOrChar uses the stack for the target
    // of the text.
    IOPath* path = stack().PopPathFatal();
    std::string letters;
    path->GetConvertOut(letters);
    stack().StringToPathOrChar(OSDisplay(*app_), letters);
}

void QelIOManager::GETCONVERTIN()
{
    IOPath* path = stack().PopPathFatal();
    std::string letters;
    path->GetConvertIn(letters);
    stack().StringToPathOrChar(OSDisplay(*app_), letters);
}

void QelIOManager::RESET()
{
    stack().PopPathFatal()->Reset();
}

void QelIOManager::IOERR()
{
    IOPath* path = stack().PopPathFatal();
    // Bytes a file still holds back are written out first, so that a write
    // that fails there (a full disk) is told now, not lost at the close.
    path->WriteOut();
    stack().Push(static_cast<long>(path->GetError()));
}

void QelIOManager::IOCLEAR()
{
    stack().PopPathFatal()->ResetError();
}

// --- default conversion strings ---------------------------------------------

void QelIOManager::SETDFCOUT()
{
    const std::string text = stack().PopStringFatal();
    // OPEN_FILE and OPEN_FILE_ASK read the defaults when they run, so a change here counts for
    // later opens; CONVERTOUT sets the letters of one given path.
    app_->SetDFCout(text.c_str());
}

void QelIOManager::SETDFCIN()
{
    const std::string text = stack().PopStringFatal();
    app_->SetDFCin(text.c_str());
}

void QelIOManager::GETDFCOUT()
{
    stack().StringToPathOrChar(OSDisplay(*app_), app_->DFCout());
}

void QelIOManager::GETDFCIN()
{
    stack().StringToPathOrChar(OSDisplay(*app_), app_->DFCin());
}

// --- handlers run by the OS ------------------------------------------------

void QelIOManager::ONCOMM()
{
    const KeptFct fct(stack().PopHandleIF(qtFct));
    // A function is compulsory here, unlike in ONREADY, where a number may take its place; OFFCOMM
    // is the way to remove the handler.
    if (!fct.IsSet())
        QELfatal_error(qeFctRequired);
    const int16_t ch = stack().PopShortInt();
    app_->SetOnComm(fct, ch);
}

void QelIOManager::OFFCOMM()
{
    // An unset function replaces the handler while the present character is passed back, so that
    // setting stays as it was.
    app_->SetOnComm(KeptFct(), app_->OnCommChar());
}

void QelIOManager::ONREADY()
{
    IOPath* path = stack().PopPathFatal();
    KeptFct fct;
    // Any number, whatever its value, means no function; it is popped to keep the stack balanced
    // and the unset fct is passed on.
    if (stack().Numeric())
        stack().PopLongInt();
    else
        fct = KeptFct(stack().PopHandleIF(qtFct));
    // Without an OS the operands are still used up, but nothing is registered.
    if (app_->OS())
        app_->OS()->GetXferMgr().SetOnReady(app_, path, fct);
}
