// The compiler's walk over a program's modules, the dispatch of loaded
// texts by value type, symbol lookup, the code writers and the error block.
#include "compiler/CompilerInfo.h"

#include <cstddef>
#include <cstring>

#include "compiler/CompileTarget.h"
#include "compiler/CompilerServices.h"
#include "compiler/Fct.h"
#include "values/LoaderItem.h"
#include "compiler/LoaderServices.h"
#include "io/PathAccess.h"
#include "values/Module.h"
#include "values/QelCharArray.h"
#include "values/QelPtrArray.h"
#include "values/QelStructArray.h"
#include "values/SymbolNode.h"
#include "values/UserStruct.h"

namespace {

// Restores the system level of the program's OS and the program's
// cross-reference mode on every way out of a one-function compilation.
class CompileFctScope {
public:
    // Raises or lowers the OS to the program's own level for the compilation, after saving the
    // level it had. Mode 2 is set only when the caller passed a cross-reference set to fill.
    CompileFctScope(CompileTarget* program, bool collectXref) : program_(program)
    {
        savedLevel_ = program->OSSysLevel();
        program->SetOSSysLevel(program->SysLevel());
        if (collectXref) {
            program->SetXrefMode(2);
            xrefSet_ = true;
        }
    }
    ~CompileFctScope()
    {
        // The mode is switched to 0 rather than to a saved value, and only if this scope had set
        // it.
        if (xrefSet_)
            program_->SetXrefMode(0);
        program_->SetOSSysLevel(savedLevel_);
    }
    // A copy would restore the level a second time when it is destroyed, so copying is ruled out.
    CompileFctScope(const CompileFctScope&) = delete;
    CompileFctScope& operator=(const CompileFctScope&) = delete;

private:
    CompileTarget* program_;
    int16_t savedLevel_ = 0;
    bool xrefSet_ = false;
};

void WriteCharToDisplay(const CompileTarget* program, char c)
{
    // Both the display function and the path it returns may be absent; the character is then
    // dropped silently.
    const auto& display = LoaderOf(program).display;
    if (IOPath* path = display ? display() : nullptr)
        output(path, "%c", c);
}

}  // namespace

short CompileApplication(CompileTarget* program, IOPath* errors)
{
    // Without a program the result is 1 and no error block is written.
    if (!program)
        return 1;
    CompilerInfo compiler(program, errors);
    return compiler.Compile_app();
}

short CompileFct(CompileTarget* program, Module* module, Fct* fct, const char* text, const char* objectName,
                 IOPath* errors, XrefInfo* xref)
{
    if (!program || !fct)
        return 1;
    CompilerInfo compiler(program, module, objectName, errors, xref);
    // Lives until the function returns, so every nested text is compiled at the program's level
    // and recorded in the same cross-reference set.
    CompileFctScope scope(program, xref != nullptr);
    const short result = compiler.Compile_fct(fct, text);
    // Going over the budget fails the compilation even if the body itself came back with 0.
    return compiler.OverBudget() ? 1 : result;
}

CompilerInfo::CompilerInfo(CompileTarget* program, IOPath* errors)
    : program_(program), module_(program ? program->FirstModule() : nullptr), errors_(errors)
{
}

CompilerInfo::CompilerInfo(CompileTarget* program, Module* module, const char* objectName, IOPath* errors,
                           XrefInfo* xref)
    : program_(program),
      module_(module ? module : (program ? program->FirstModule() : nullptr)),
      objectName_(objectName ? objectName : ""),
      errors_(errors),
      xref_(xref)
{
}

// --- the walk ----------------------------------------------------------------

short CompilerInfo::Compile_app()
{
    // The progress value's lowest byte was the loader's; the next one is
    // shown once now, the one after it before each module. The program keeps
    // what is left, so a later build does not show these characters again.
    uint64_t progress = static_cast<uint64_t>(program_->Progress());
    // Example: 0x44434241 drops 0x41, shows 0x42 now and 0x43 before each module, and leaves 0x44
    // to be stored at the end. A value of 0 shows nothing. The unsigned type makes the shifts
    // bring in zeros.
    if (progress != 0) {
        progress >>= 8;
        WriteCharToDisplay(program_, static_cast<char>(progress & 0xFF));
        progress >>= 8;
    }
    const char moduleChar = static_cast<char>(progress & 0xFF);

    short result = 0;
    for (Module* m = program_->FirstModule(); m; m = m->next) {
        // Served once per module, also for those already compiled, so the exchange is polled
        // throughout a long build.
        if (const auto& serve = LoaderOf(program_).remoteProcess)
            serve();
        if (m->compiled)
            continue;
        if (moduleChar)
            WriteCharToDisplay(program_, moduleChar);
        // A failed module keeps its compiled flag unset and its items in place, so a later run
        // takes it up again; the modules after it are not touched.
        if (Compile1Module(m) != 0) {
            result = 1;
            break;
        }
        m->compiled = 1;
    }
    // Stored before the result is looked at, so a failed build also uses up its characters.
    program_->SetProgress(static_cast<int64_t>(progress >> 8));
    if (result != 0)
        return 1;
    // Reached only when every module has compiled; the XML values held back on the way are dealt
    // with here.
    return Finish();
}

short CompilerInfo::Compile1Module(Module* module)
{
    // LookupSymbol, Own and the error block all work on this module, so it has to be set before
    // the first item.
    module_ = module;
    for (LoaderItem& item : module->loaderItems) {
        if (const auto& escape = LoaderOf(program_).escapePressed; escape && escape()) {
            ReportError("User Abort!", nullptr);
            return 1;
        }
        // The budget is checked after each item as well, since it fails the build whatever result
        // the item gave.
        if (process_this(item) != 0 || OverBudget())
            return 1;
    }
    // Done only after every item succeeded. Held XML values keep their own copy of the text, so
    // they do not depend on these items.
    module->loaderItems.clear();
    return 0;
}

short CompilerInfo::process_this(LoaderItem& item)
{
    // Sets what later steps read: the symbol and its set for cross references, the name and
    // position for error blocks. An item without a symbol records no references and is reported
    // with an empty object name.
    currentSymbol_ = item.symbol;
    xref_ = item.symbol ? &item.symbol->xref : nullptr;
    objectName_ = item.symbol ? item.symbol->name : std::string();
    position_ = static_cast<uint16_t>(item.position);
    return CompileFromSource(item.value, item.text.c_str());
}

short CompilerInfo::CompileFromSource(QelPtr& value, const char* text)
{
    // The object must exist already; this function fills values and does not make them. It is
    // entered again for values declared inside the text, through AddUnNamedItem for instance.
    if (!value.ptr) {
        ReportError("0 item.ptr in CompileFromSource", nullptr);
        return 1;
    }
    if (!text)
        text = "";
    // The values an item's own text makes (its members, its elements, a
    // function's texts) are as many as its words; deeper ones can repeat a
    // definition's texts and are counted. Past the budget every one fails at
    // once, and the build fails.
    if (nesting_ > 1 && ++innerValues_ > kMaxInnerValues) {
        if (innerValues_ == kMaxInnerValues + 1)
            WriteError("Too many values inside values", nullptr);
        return 1;
    }
    // Calls entered with 0 to 99 others open go ahead; the next level down is refused, which
    // bounds the recursion.
    if (nesting_ >= kMaxNesting) {
        ReportError("Values nested too deeply", nullptr);
        return 1;
    }
    // Lowers the count on every return from the switch, including the failing ones.
    struct Depth {
        int& n;
        explicit Depth(int& counter) : n(++counter) {}
        ~Depth() { --n; }
    } depth(nesting_);
    switch (value.type) {
    case qtPtr:
        return Compile_ptr(*static_cast<QelPtr*>(value.ptr), text, true);
    case qtCharArray:
        // The pointer is cast to ComplexObject first and then down to the real class, so the
        // address is adjusted correctly if the base does not lie at the start of the object. The
        // other classes derived from it are treated likewise.
        return static_cast<QelCharArray*>(static_cast<ComplexObject*>(value.ptr))->Initialize(text) ? 0 : 1;
    case qtPtrArray:
        return Compile_ptr_array(static_cast<QelPtrArray*>(static_cast<ComplexObject*>(value.ptr)), text)
                   ? 1
                   : 0;
    case qtFct:
        return Compile_fct(static_cast<Fct*>(value.ptr), text);
    case qtXMLInfo:
        // Binding is optional and happens at once, while the text waits until all modules have
        // compiled. A result of 0 here therefore does not mean that the text has been read.
        if (const auto& bind = TheCompilerServices().bindXml)
            bind(value, module_, program_ ? program_->Program() : nullptr);
        held_.push_back({module_, value, text});
        return 0;
    case qtUserStruct:
        return Compile_struct(static_cast<UserStruct*>(static_cast<ComplexObject*>(value.ptr)), text);
    case qtStructArray:
        return Compile_struct_array(static_cast<QelStructArray*>(static_cast<ComplexObject*>(value.ptr)),
                                    text);
    default:
        return value.SetValue(text) ? 0 : 1;
    }
}

// --- lookups -----------------------------------------------------------------

bool CompilerInfo::LookupSymbol(QelPtr& out, const char* name)
{
    if (!name || !program_)
        return false;
    SymbolNode* symbol = nullptr;
    short found = 0;
    // The nearest scope wins: statics of the module, then private symbols, then public ones. The
    // last two searches return a node even when they fail, so the flag decides and not the
    // pointer.
    if (module_) {
        Module* where = nullptr;
        SymbolNode* node = nullptr;
        if (StaticSearch(module_, name, node, where))
            symbol = node;
    }
    if (!symbol) {
        SymbolNode* node = program_->SearchPrivate(name, &found);
        if (found)
            symbol = node;
    }
    if (!symbol) {
        SymbolNode* node = program_->FullPublicSearch(name, &found);
        if (found)
            symbol = node;
    }
    if (!symbol)
        return false;

    // The caller's handle is left unchanged when the name is not found.
    out = symbol->value;
    // The two modes record opposite directions: mode 1 adds the symbol being compiled to the found
    // symbol's set, mode 2 adds the found symbol to the set of the text being compiled.
    switch (program_->XrefMode()) {
    case 1:
        if (currentSymbol_)
            symbol->xref.Add(currentSymbol_);
        break;
    case 2:
        if (xref_)
            xref_->Add(symbol);
        break;
    default:
        break;
    }
    return true;
}

QelType CompilerInfo::LookupDirective(const char* name, MakeInfo& request)
{
    // Cleared first, so a definition from an earlier use of the request cannot remain. Built-in
    // type names are tried before symbols and so win over a STRUCT definition of the same name.
    request.definition = nullptr;
    request.program = program_ ? program_->Program() : nullptr;
    if (QelType type = GetType(name); type != qtEmpty)
        return type;
    QelPtr symbol;
    if (LookupSymbol(symbol, name) && symbol.type == qtStructDef && symbol.ptr) {
        request.definition = static_cast<UserStructDef*>(symbol.ptr);
        return qtUserStruct;
    }
    return qtEmpty;
}

QelType CompilerInfo::GetNumericType(const char* word)
{
    if (!word)
        return qtLong;
    // The test for 'x' comes first because hexadecimal digits include E: 0x1E is a LONG, 1E3 a
    // DOUBLE and 12 a LONG.
    if (std::strpbrk(word, "xX") || !std::strpbrk(word, ".Ee"))
        return qtLong;
    return qtDouble;
}

// --- code writers --------------------------------------------------------------

bool CompilerInfo::Room(Fct* fct, std::size_t n)
{
    // Code that fills the limit exactly still fits.
    if (fct->GetSize() + n <= Fct::kMaxCodeSize)
        return true;
    ReportError("Function too large", nullptr);
    return false;
}

short CompilerInfo::add_to_code(Fct* fct, const void* bytes, unsigned short n)
{
    // Repeats the check for callers that write a single code without asking first, such as the
    // final RETURN.
    if (!Room(fct, n))
        return 1;
    return fct->AddToCode(bytes, n) == n ? 0 : 1;
}

short CompilerInfo::add_code(Fct* fct, ExecCode code)
{
    return add_to_code(fct, &code, sizeof code);
}

short CompilerInfo::add_qeltype(Fct* fct, QelType type)
{
    // Widened to four bytes whatever the size of the enum, which is the width the Room checks
    // count for a type.
    const uint32_t value = static_cast<uint32_t>(type);
    return add_to_code(fct, &value, sizeof value);
}

short CompilerInfo::add_xshort(Fct* fct, short value)
{
    return add_to_code(fct, &value, sizeof value);
}

short CompilerInfo::add_xlong(Fct* fct, int64_t value)
{
    return add_to_code(fct, &value, sizeof value);
}

short CompilerInfo::add_object(Fct* fct, const QelPtr& handle)
{
    // The handle's image (its type and owner fill the first word: no
    // padding), so equal handles give equal code.
    unsigned char image[sizeof(QelPtr)] = {};
    // Only the handle's bytes go into the code. A value made during compilation is handed over
    // through Own before its handle is written.
    std::memcpy(image, &handle, sizeof handle);
    return add_to_code(fct, image, sizeof image);
}

void CompilerInfo::Own(QelPtr& value)
{
    // The module's list is preferred, which ties the value to the module whose text made it.
    if (module_)
        module_->allocations.Own(value);
    else if (program_)
        program_->AddItem(value);
}

// --- the error block -------------------------------------------------------------

void CompilerInfo::ReportError(const char* message, const char* detail)
{
    // Inner values keep compiling after an error, so one build can make any
    // number of them; the first blocks tell what is wrong.
    if (++errorsReported_ > kMaxErrorBlocks) {
        if (errorsReported_ == kMaxErrorBlocks + 1)
            output(errors_, "ERROR: Too many errors, the rest not shown\n");
        return;
    }
    WriteError(message, detail);
}

void CompilerInfo::WriteError(const char* message, const char* detail)
{
    output(errors_, "ERROR: %s", message ? message : "");
    if (detail)
        output(errors_, " '%s'\n", detail);
    else
        output(errors_, "\n");
    // Name, module and position come from the item being processed, so an error in a nested value
    // is reported under the item that contains it.
    output(errors_, "Object: %s\n", objectName_.c_str());
    output(errors_, "Module: \"%s\" %u \n", module_ ? module_->name.c_str() : "",
           static_cast<unsigned>(position_));
}
