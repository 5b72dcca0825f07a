/*
 * Turns a program's symbol trees, module lists and cross-reference sets into text on an IOPath or
 * into values on the operand stack. The tree listings share WalkTree, and their visitors end the
 * walk once the path is in error. The Exec functions at the end pop their operands from the top of
 * the stack down, look a symbol or address up, and hand the result to the listing functions or
 * push it back. StripDebug and ForgetCrossReferences change symbols; ExecXref must call the latter
 * while its temporary program still exists.
 */
#include "program/DeveloperTools.h"

#include <cctype>
#include <string>
#include <vector>

#include "compiler/Fct.h"
#include "compiler/QELDictionary.h"
#include "program/ErrorReport.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "values/Module.h"
#include "values/QelArray.h"
#include "values/RuntimeError.h"
#include "values/SymbolNode.h"

namespace {

bool PathFailed(IOPath* out)
{
    return !out || out->GetError() != peNone;
}

// Calls visit for every node of the tree in name order; stops (false) as
// soon as visit does.
template <class Visit>
bool WalkTree(SymbolNode* node, Visit&& visit)
{
    if (!node)
        return true;
    // The && chain gives both the name order and the early stop: one false skips the rest at every
    // level of the recursion. visit is passed down by reference, so one visitor serves the whole
    // tree.
    return WalkTree(node->Left(), visit) && visit(node) && WalkTree(node->Right(), visit);
}

// One line of a typed listing: the value's address, the symbol's name and
// what the value holds.
void WriteTypedLine(IOPath* out, const SymbolNode* symbol)
{
    // value.ptr must not be null here, as the pointer and function cases read through it;
    // WriteTypedListing filters such symbols out.
    const QelPtr& value = symbol->value;
    const char* name = symbol->name.c_str();
    switch (value.type) {
    case qtChar:
    case qtInt: out->output("%p %s %d\n", value.ptr, name, static_cast<int>(value.LValue())); break;
    case qtLong: out->output("%p %s %ld\n", value.ptr, name, value.LValue()); break;
    case qtFloat: out->output("%p %s %f\n", value.ptr, name, value.DValue()); break;
    case qtDouble: out->output("%p %s %lf\n", value.ptr, name, value.DValue()); break;
    case qtPtr: {
        const QelPtr target(static_cast<const QelPtr*>(value.ptr));
        out->output("%p %s -> %02X %p\n", value.ptr, name, static_cast<unsigned>(target.type), target.ptr);
        break;
    }
    case qtFct: {
        const auto* fct = static_cast<const Fct*>(value.ptr);
        out->output("%p %s (%d bytes) (%d locals)\n", value.ptr, name, static_cast<int>(fct->GetSize()),
                    static_cast<int>(fct->GetLocals()));
        break;
    }
    // Array types end up here, shown as Ready over Size, such as (3/10). A value that IsArray does
    // not recognise gets no line.
    default:
        if (const QelArray* array = IsArray(value))
            out->output("%p %s (%d/%d)\n", value.ptr, name, static_cast<int>(array->Ready()),
                        static_cast<int>(array->Size()));
        break;
    }
}

// The private and then the public symbols of one type.
void WriteTypedListing(QelApp* target, QelType type, IOPath* out)
{
    auto ofType = [type, out](SymbolNode* symbol) {
        if (PathFailed(out))
            return false;
        // A symbol that does not match still returns true, because false would end the whole walk.
        if (symbol->value.type == type && symbol->value.ptr)
            WriteTypedLine(out, symbol);
        return true;
    };
    out->output_string("...PRIVATE...\n");
    // ofType returns false only on a failed path, so the public half and its heading are then
    // skipped.
    if (!WalkTree(target->PrivateRoot(), ofType))
        return;
    out->output_string("...PUBLIC...\n");
    WalkTree(target->PublicRoot(), ofType);
}

void WriteTypedSection(QelApp* target, const char* heading, QelType type, IOPath* out)
{
    out->output_string(heading);
    WriteTypedListing(target, type, out);
}

void WriteSymbolTable(SymbolNode* root, const char* heading, IOPath* out)
{
    out->output_string(heading);
    WalkTree(root, [out](SymbolNode* symbol) {
        if (PathFailed(out))
            return false;
        out->output("%02X %p %s\n", static_cast<unsigned>(symbol->value.type), symbol->value.ptr,
                    symbol->name.c_str());
        return true;
    });
}

void WriteSummary(QelApp* target, IOPath* out)
{
    out->output_string("MISCELLANEOUS\n");
    out->output("\nLOCAL STACK: %u\n", static_cast<unsigned>(target->Locals().Size()));
    for (Module* m = target->FirstModule(); m; m = m->next) {
        out->output("\n**** %s ****\n", m->name.c_str());
        const struct {
            const char* kind;
            const sym_link* list;
        } lists[] = {{"STATIC", &m->staticSyms}, {"PRIVATE", &m->privateSyms}, {"PUBLIC", &m->publicSyms}};
        for (const auto& list : lists)
            out->output("\n%s SYMBOLS: root=%p count = %d\n", list.kind, static_cast<const void*>(list.list),
                        static_cast<int>(list.list->Count()));
        out->output_string("\nIDSPACE\n");
        out->output_string("\nDATA segments\n");
        out->output_string("\nCODE segments\n");
        if (PathFailed(out))
            return;
    }
    out->output("TOTAL WASTED\nData = %ld, Code = %ld, ID=%ld\n", 0L, 0L, 0L);
}

// One symbol of the cross-reference listing and its users.
bool WriteXrefEntry(SymbolNode* symbol, const char* prefix, IOPath* out)
{
    if (PathFailed(out))
        return false;
    if (!symbol->value.ptr)
        return true;
    const char* moduleName = symbol->module ? symbol->module->name.c_str() : "";
    out->output("\n%s\t\t%s%s\t%s\n", symbol->name.c_str(), prefix, symbol->value.TypeName(), moduleName);
    std::vector<SymbolNode*> users;
    symbol->xref.GetAll(users);
    for (const SymbolNode* user : users)
        out->output("\t%s\t%s%s\t%s\n", user->name.c_str(), "", user->value.TypeName(),
                    user->module ? user->module->name.c_str() : "");
    return true;
}

}  // namespace

// ---- listings ----------------------------------------------------------------

std::string ProgramName(const QelApp* app)
{
    return app && app->FirstModule() ? app->FirstModule()->name : std::string();
}

QelApp* ProgramOfLevel(QelApp* caller, int16_t sys)
{
    // A caller without an OS, or a level that yields no program, falls back to caller, so the
    // result is null only when caller is.
    QelApp* program = caller && caller->OS() ? caller->OS()->GetThisSys(sys) : nullptr;
    return program ? program : caller;
}

void PrintModSizes(Module* m, IOPath* out)
{
    if (!m || !out)
        return;
    out->output("MODULE=\"%s\"\n", m->name.c_str());
    out->output(":PUBCOUNT %d\n", static_cast<int>(m->publicSyms.Count()));
    out->output(":PRIVCOUNT %d\n", static_cast<int>(m->privateSyms.Count()));
}

void PrintUsesXrefNode(const XrefInfo& users, IOPath* out)
{
    if (!out)
        return;
    std::vector<SymbolNode*> members;
    users.GetAll(members);
    for (const SymbolNode* user : members)
        out->output("%s\n", user->name.c_str());
}

void PrintUsesSysByModule(QelApp* app, IOPath* out)
{
    if (!app || !out)
        return;
    for (Module* m = app->FirstModule(); m; m = m->next)
        for (const sym_link* list : {&m->privateSyms, &m->publicSyms})
            for (size_t i = 0; i < list->Size(); ++i) {
                SymbolNode* symbol = list->Get(static_cast<long>(i));
                if (symbol->xref.Count() == 0)
                    continue;
                out->output("\nSYMBOL= %s\n", symbol->name.c_str());
                PrintUsesXrefNode(symbol->xref, out);
            }
}

void PrintUsesToArrays(const XrefInfo& users, QelArray* types, QelArray* addresses)
{
    std::vector<SymbolNode*> members;
    users.GetAll(members);
    // Both arrays are filled in the same pass, so the entries added for one user line up across
    // them. Either may be null and is then left out.
    for (const SymbolNode* user : members) {
        if (types)
            types->AppendLong(static_cast<long>(user->value.type));
        if (addresses)
            addresses->AppendLong(reinterpret_cast<long>(user->value.ptr));
    }
}

void QelCallBack(void* out, const char* text)
{
    auto* path = static_cast<IOPath*>(out);
    if (!path || PathFailed(path) || !text)
        return;
    // The text goes through %s so that a percent sign in it is not read as a format.
    path->output("%s\n", text);
}

void XrefTable(QelApp* app, IOPath* out)
{
    if (!app || !out)
        return;
    WalkTree(app->PublicRoot(), [out](SymbolNode* s) { return WriteXrefEntry(s, "PUB ", out); });
    WalkTree(app->PrivateRoot(), [out](SymbolNode* s) { return WriteXrefEntry(s, "", out); });
    for (Module* m = app->FirstModule(); m; m = m->next) {
        out->output("\n****** %s ******\n", m->name.c_str());
        WalkTree(m->staticSyms.First(), [out](SymbolNode* s) { return WriteXrefEntry(s, "STATIC ", out); });
    }
}

void WriteDebugListing(QelApp* target, QelApp* caller, char letter, IOPath* out)
{
    if (!target || !out)
        return;
    switch (letter) {
    case 'A':
        for (QelApp* program = caller; program; program = program->Next())
            out->output("%d - %s\n", static_cast<int>(program->SysLevel()), ProgramName(program).c_str());
        break;
    case 'C':
        WriteTypedSection(target, "\nCHARS\n", qtChar, out);
        WriteTypedSection(target, "\nCHAR ARRAYS\n", qtCharArray, out);
        break;
    case 'D':
        WriteTypedSection(target, "\nDOUBLES\n", qtDouble, out);
        WriteTypedSection(target, "\nDOUBLE ARRAYS\n", qtDoubleArray, out);
        WriteTypedSection(target, "\nFLOATS\n", qtFloat, out);
        WriteTypedSection(target, "\nFLOAT ARRAYS\n", qtFloatArray, out);
        break;
    case 'F':
        WriteTypedSection(target, "\nFUNCTIONS\n", qtFct, out);
        break;
    case 'L':
        WriteTypedSection(target, "\nLONGS\n", qtLong, out);
        WriteTypedSection(target, "\nLONG ARRAYS\n", qtLongArray, out);
        WriteTypedSection(target, "\nINTS\n", qtInt, out);
        WriteTypedSection(target, "\nINTEGER ARRAYS\n", qtIntArray, out);
        break;
    case 'M':
        WriteSummary(target, out);
        break;
    case 'P':
        WriteTypedSection(target, "\nPOINTERS\n", qtPtr, out);
        WriteTypedSection(target, "\nPOINTER ARRAYS\n", qtPtrArray, out);
        break;
    case 'U':
        WriteSymbolTable(target->PrivateRoot(), "**** PRIVATE SYMBOLS ****\n", out);
        break;
    case 'Y':
        WriteSymbolTable(target->PublicRoot(), "**** PUBLIC SYMBOLS ****\n", out);
        break;
    case 'Z':
        out->output_string("QEL KeyWords\n");
        // Traverse hands out back to QelCallBack as its untyped first argument, which is cast to
        // IOPath again there.
        KeywordDictionary().Traverse(out, &QelCallBack);
        break;
    default:
        break;
    }
}

// ---- look-ups and changes ----------------------------------------------------

short PopGetSymbol(QelApp* app, SymbolNode** symbol, ExecCode* code)
{
    Stack& stack = app->OperandStack();
    QelApp* program = app;
    // The program number is optional: a number on top of the stack selects the program, and
    // anything else is left to be popped as the name.
    if (stack.Numeric())
        program = ProgramOfLevel(app, stack.PopShortInt());
    const std::string name = stack.PopStringFatal();
    short found = 0;
    // Private symbols come first, so they hide public ones of the same name.
    SymbolNode* node = program->SearchPrivate(name.c_str(), found);
    if (!found)
        node = program->FullPublicSearch(name.c_str(), found);
    if (found) {
        if (symbol)
            *symbol = node;
        return 1;
    }
    ExecCode keyword{};
    // Keywords come last, so a symbol with a keyword's name wins. Each result pointer is written
    // only for its own return value, so callers must check that value before using either.
    if (KeywordDictionary().Find(name.c_str(), &keyword)) {
        if (code)
            *code = keyword;
        return -1;
    }
    return 0;
}

void StripDebug(QelApp* app)
{
    if (!app)
        return;
    // The trees are cleared before the lists delete their symbols, so that no tree is left
    // pointing at a deleted node.
    app->PrivateTree().Clear();
    app->PublicTree().Clear();
    for (Module* m = app->FirstModule(); m; m = m->next) {
        m->privateSyms.Flush();
        m->publicSyms.Flush();
    }
}

void ForgetCrossReferences(QelApp* first, const std::function<bool(const SymbolNode*)>& gone)
{
    // One vector serves every symbol, which relies on GetAll replacing the earlier contents.
    std::vector<SymbolNode*> members;
    for (QelApp* program = first; program; program = program->Next())
        for (Module* m = program->FirstModule(); m; m = m->next)
            for (const sym_link* list : {&m->staticSyms, &m->privateSyms, &m->publicSyms})
                for (size_t i = 0; i < list->Size(); ++i) {
                    SymbolNode* symbol = list->Get(static_cast<long>(i));
                    symbol->xref.GetAll(members);
                    // The first pass only tests, so that sets without a departing symbol are left
                    // untouched. gone may be asked twice about a member and must answer the same
                    // both times; it may read the member, so this has to run before the symbols
                    // are destroyed.
                    bool any = false;
                    for (const SymbolNode* member : members)
                        any = any || gone(member);
                    if (!any)
                        continue;
                    // The set is rebuilt rather than edited: with a, b and c as members and b
                    // gone, it is emptied and then a and c are added again.
                    symbol->xref = XrefInfo();
                    for (SymbolNode* member : members)
                        if (!gone(member))
                            symbol->xref.Add(member);
                }
}

// ---- keywords ----------------------------------------------------------------

void ExecXref(QelApp& app)
{
    Stack& stack = app.OperandStack();
    IOPath* out = stack.PopPathFatal();
    const std::string file = stack.PopStringFatal();
    FilePath source;
    if (!source.Open(file.c_str(), 1, app.DFCin().c_str(), app.DFCout().c_str()))
        return;
    QelApp listed(app.OS());
    // Cross-referencing must be on before Build, which records the uses while it compiles.
    listed.SetXrefMode(1);
    // A failed build lists nothing but still reaches the clean-up below, as it may have recorded
    // uses before it stopped.
    if (listed.Build(file.c_str(), &source))
        XrefTable(&listed, out);
    source.Close();
    // Public symbols of the running programs that the file used now list its
    // symbols among their users; those go with the listed program.
    ForgetCrossReferences(listed.Next(), [&listed](const SymbolNode* symbol) {
        // Ownership is decided by module pointer, so a symbol without a module is never taken for
        // one of the listed program's.
        for (const Module* m = listed.FirstModule(); m; m = m->next)
            if (symbol->module == m)
                return true;
        return false;
    });
}

void ExecUses(QelApp& app)
{
    Stack& stack = app.OperandStack();
    SymbolNode* symbol = nullptr;
    ExecCode code{};
    if (PopGetSymbol(&app, &symbol, &code) != 1) {
        stack.Drop(1);
        return;
    }
    switch (stack.PopShortInt()) {
    case 1: {
        // The path is popped even when the symbol has no users, so the stack ends up the same
        // either way.
        IOPath* out = stack.PopPathFatal();
        if (symbol->xref.Count() != 0)
            PrintUsesXrefNode(symbol->xref, out);
        break;
    }
    case 2: {
        QelPtr handle;
        QelArray* types = stack.PopIFArray(handle);
        // handle is checked before the next pop overwrites it. Type codes fit an int or a long
        // array, but addresses are appended as longs and need a long array.
        if (!types || (handle.type != qtIntArray && handle.type != qtLongArray))
            QELfatal_error(qeIntOrLongArrayRequired);
        QelArray* addresses = stack.PopIFArray(handle);
        if (!addresses || handle.type != qtLongArray)
            QELfatal_error(qeLongArrayRequired);
        PrintUsesToArrays(symbol->xref, types, addresses);
        break;
    }
    default:
        break;
    }
}

void ExecFindAddr(QelApp& app)
{
    Stack& stack = app.OperandStack();
    SymbolNode* symbol = nullptr;
    ExecCode code{};
    switch (PopGetSymbol(&app, &symbol, &code)) {
    case 1:
        // The status goes on top of the result, so a caller reads it first to learn what lies
        // below: 0 a value, -1 a keyword code. With 1 nothing lies below.
        stack.Push(symbol->value);
        stack.Push(0L);
        break;
    case -1:
        stack.Push(static_cast<long>(code));
        stack.Push(-1L);
        break;
    default:
        stack.Push(1L);
        break;
    }
}

void ExecFindToken(QelApp& app)
{
    Stack& stack = app.OperandStack();
    QelApp* program = ProgramOfLevel(&app, stack.PopShortInt());
    const void* address = nullptr;
    // An address may be given as a number or as a value on the stack. GetAddress does not remove
    // the value, hence the Drop.
    if (stack.Numeric()) {
        address = reinterpret_cast<const void*>(stack.PopLongInt());
    } else {
        address = stack.GetAddress(false);
        stack.Drop(1);
    }
    const int16_t flags = stack.PopShortInt();
    std::string module;
    // A null address gives the unknown marker as the name but leaves module empty; an address that
    // no symbol holds gives the marker for both.
    const std::string name = find_name_from_address(program, address, module);
    IOPath* display = app.OS() ? app.OS()->GetDisplayPath() : nullptr;
    // The flags are bits: 1 asks for the name, 2 for the module, and 3 delivers both, name first.
    if (flags & 1)
        stack.StringToPathOrChar(display, name);
    if (flags & 2)
        stack.StringToPathOrChar(display, module);
}

void ExecQel(QelApp& app)
{
    OSServices* const os = app.OS();
    // Without an OS there is neither a path nor a version text, so the stack is left as it was.
    if (!os)
        return;
    app.OperandStack().StringToPathOrChar(os->GetDisplayPath(), os->QelVer());
}

void ExecStrip(QelApp& app)
{
    StripDebug(&app);
}
