/*
 * Reads QEL declaration text and turns it into modules, symbols and stored values of a
 * CompileTarget. LinkModules builds one LoadInfo per call; Link copies the source, picks or
 * creates the current module and runs Parse_this_source, which hands each ":word" to its
 * directive. The directives call back into the same object: GetNextId fills the current name and
 * scope, the Add_ methods make a value and enter its symbol, and bodies are kept as loader items.
 * Those steps share the current name, value and last symbol, so their order matters. Inserted
 * files are spliced into the running text, whereas included files wait in a queue until that text
 * has been read.
 */
#include "compiler/LoadInfo.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <utility>

#include "compiler/CompileTarget.h"
#include "compiler/Fct.h"
#include "compiler/LinkModules.h"
#include "compiler/LoaderServices.h"
#include "compiler/QELDictionary.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"
#include "values/Module.h"
#include "values/SymbolNode.h"
#include "values/Parser.h"
#include "values/TextUtils.h"

const char* const PUBLIC_ID = "PUB";
const char* const STATIC_ID = "STATIC";

// The empty set is static because callers keep the reference. They test each entry before calling
// it, so a null target and a target without services behave alike.
const LoaderServices& LoaderOf(const CompileTarget* target)
{
    static const LoaderServices none;
    const LoaderServices* services = target ? target->Loader() : nullptr;
    return services ? *services : none;
}

short LinkModules(CompileTarget* program, const char* moduleName, IOPath* source, IOPath* errors)
{
    // Without a program there is nothing to build into; this fails with no text written to errors.
    if (!program)
        return 1;
    LoadInfo loader(program, errors);
    return loader.Link(moduleName ? moduleName : "", source);
}

// The table maps upper-case words to directive objects that are members of this loader. A copied
// loader would hold pointers into the original, which is why the class forbids copying.
LoadInfo::LoadInfo(CompileTarget* program, IOPath* errors) : program_(program), errors_(errors)
{
    const std::pair<const char*, BaseDirective*> words[] = {
        {"INCLUDE", &include_},     {"INSERT", &insert_},     {"PRINT", &print_},
        {"PROGRESS", &progress_},   {"SEARCH", &search_},     {"STATIC", &static_},
        {"IFNDEF", &ifndef_},       {"IFDEF", &ifdef_},       {"ENDIF", &noOp_},
        {"DOUBLE", &double_},       {"FLOAT", &float_},       {"LONG", &long_},
        {"INT", &int_},             {"FCT", &fct_},           {"PTR", &ptr_},
        {"CHAR", &char_},           {"NAMELIST", &nameList_}, {"RTGMGR", &rtgMgr_},
        {"STRUCT", &structDef_},    {"POLYFCT", &curveFit_},  {"STTR", &statTracker_},
        {"XML", &xml_},             {"XLB", &xlBuilder_},     {"DATA", &noOp_},
        {"CODE", &noOp_},           {"NAMES", &noOp_},        {"PUBCOUNT", &noOp_},
        {"PRIVCOUNT", &noOp_},      {"STATCOUNT", &noOp_},    {"LOCAL", &noOp_},
    };
    for (const auto& [word, directive] : words)
        table_.emplace(word, directive);
    source_.Open(0);
    scratch_.Open(0);
}

// A program without modules gets its first one even when the source is empty. A later link with
// nothing to read makes no module and uses up no module number.
short LoadInfo::Link(const char* moduleName, IOPath* source)
{
    _ReplaceSource(source);
    staticDefault_ = 0;
    currentName_.clear();
    progressChar_ = 0;

    bool loaded;
    if (!program_->FirstModule()) {
        const int16_t number = program_->NextModuleNumber();
        current_ = new Module(moduleName, number, nullptr);
        program_->SetFirstModule(current_);
        loaded = Parse_this_source();
        // The standard paths come after the source, so a name such as KBD declared there stays and
        // the standard symbol is the one refused.
        if (loaded)
            MakeStandardPaths();
    } else {
        current_ = program_->FirstModule();
        // Moves to the tail of the list, so that LinkThisModule appends the new module at the end.
        while (current_->next)
            current_ = current_->next;
        loaded = LinkThisModule(moduleName);
    }
    if (!loaded)
        return 1;
    // Set only now: the module just linked was created with a null owner, while each module made
    // from the include queue receives this one.
    owner_ = current_;
    return DoIncludeFiles() ? 0 : 1;
}

// Replaces the source, leaving it empty when text is null. The insert records are dropped because
// their end positions refer to the old text.
void LoadInfo::_ReplaceSource(IOPath* text)
{
    BufferPath copy;
    if (text)
        text->SendTo(&copy);
    source_.Open(0);
    source_.SetEmpty(0, srStart, true);
    copy.SendTo(&source_);
    inserts_.clear();
}

// The module joins the list before its text is parsed. It therefore stays in the program when
// parsing fails, and an include that names it again is recognised.
bool LoadInfo::LinkThisModule(const char* moduleName)
{
    staticDefault_ = 0;
    if (source_.BytesReady() <= 0)
        return true;
    const int16_t number = program_->NextModuleNumber();
    Module* module = new Module(moduleName, number, owner_);
    module->prev = current_;
    if (current_) {
        module->next = current_->next;
        if (current_->next)
            current_->next->prev = module;
        current_->next = module;
    }
    current_ = module;
    return Parse_this_source();
}

// Works first in, first out, and files being parsed may add to the queue. If the main text
// includes A and B, and A includes C, the order is A, B, C.
bool LoadInfo::DoIncludeFiles()
{
    while (!includeList_.empty()) {
        const std::string name = includeList_.front();
        includeList_.pop_front();
        // A module carries the name its file was queued under, so a file included twice, or two
        // files that include each other, are loaded once under that name.
        if (FindModule(program_->FirstModule(), name.c_str()))
            continue;
        FilePath file;
        if (!file.Open(name.c_str(), 1, "e", "e")) {
            if (errors_)
                output(errors_, "ERROR: Can't open file '%s'\n", name.c_str());
            return false;
        }
        // The whole text is copied, so the file can be closed before its directives open others.
        _ReplaceSource(&file);
        file.Close();
        if (!LinkThisModule(name.c_str()))
            return false;
    }
    return true;
}

// Reaching the end of the text is success. The error paths return the false of ReportError, and a
// directive fails the load through its result or through the stop flag.
bool LoadInfo::Parse_this_source()
{
    const LoaderServices& services = LoaderOf(program_);
    if (services.remoteProcess)
        services.remoteProcess();
    stop_ = 0;
    for (;;) {
        if (!_next_item_marker())
            break;
        // The read position is already past the colon, so one is taken off: a colon at position 10
        // leaves it at 11. Insert_file compares this value with the ends of the inserted texts.
        directiveStart_ = source_.GetEmpty() - 1;
        if (source_.ScanString(currentName_) < 0)
            break;
        if (services.escapePressed && services.escapePressed())
            return ReportError("User Abort", nullptr);
        BaseDirective* directive = WhichDirective(currentName_);
        if (!directive) {
            const std::string word = currentName_;
            return ReportError("Unknown directive", word.c_str());
        }
        // GetNextId gives false both at the end of a name list and after a bad name. The stop flag
        // tells the two apart, so it is checked even when Process returns 0.
        if (directive->Process(this) != 0 || stop_)
            return false;
    }
    // Written once for each source read to its end; a source that fails returns earlier and writes
    // none.
    if (progressChar_ != 0 && services.display)
        PathAddChar(static_cast<short>(progressChar_ & 0xFF), services.display());
    return true;
}

// Characters before the next colon are dropped. Comments are consumed whole, so a colon inside one
// starts no directive.
bool LoadInfo::_next_item_marker()
{
    for (;;) {
        const short c = source_.GetChar();
        if (c < 0)
            return false;
        if (c == ':')
            return true;
        if (c == '/')
            process_comment(&source_);
    }
}

// Directive words win over type names, so a STRUCT type named like one cannot be reached here. All
// struct types share one directive object whose definition is overwritten by each successful type
// lookup; the result must be used before the next one.
BaseDirective* LoadInfo::WhichDirective(const std::string& word)
{
    std::string upper = word;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const auto it = table_.find(upper);
    if (it != table_.end())
        return it->second;
    SymbolNode* symbol = _Lookup(word);
    if (symbol && symbol->value.type == qtStructDef && symbol->value.ptr) {
        struct_.definition = static_cast<UserStructDef*>(symbol->value.ptr);
        return &struct_;
    }
    return nullptr;
}

// Searches from the narrowest scope outwards: statics from the current module, then the program's
// private names, then the public ones. A static name therefore hides a public name spelled the
// same.
SymbolNode* LoadInfo::_Lookup(const std::string& name)
{
    SymbolNode* node = nullptr;
    Module* where = nullptr;
    if (current_ && StaticSearch(current_, name.c_str(), node, where))
        return node;
    short found = 0;
    node = program_->SearchPrivate(name.c_str(), &found);
    if (found)
        return node;
    node = program_->FullPublicSearch(name.c_str(), &found);
    return found ? node : nullptr;
}

short LoadInfo::First_non_rem_space(IOPath* path)
{
    IOPath* in = path ? path : &source_;
    for (;;) {
        const short c = in->GetChar();
        if (c < 0)
            return -1;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // A '/' that process_comment does not accept as a comment falls through and is returned
        // like any other character.
        if (c == '/' && process_comment(in))
            continue;
        in->UngetChar(c);
        return c;
    }
}

// Leaves the colon that ends a list unread, so the parse loop finds the next directive there. The
// scope is worked out afresh for each name: in "PUB a b", a is public and b gets the default,
// which is private unless the static default is on.
bool LoadInfo::GetNextId(int& count)
{
    count = -1;
    short c = First_non_rem_space();
    if (c < 0 || c == ':')
        return false;
    if (source_.ScanString(currentName_) < 0)
        return false;
    scope_ = staticDefault_ ? scopeStatic : scopePrivate;
    const auto isModifier = [this] { return currentName_ == PUBLIC_ID || currentName_ == STATIC_ID; };
    if (isModifier()) {
        scope_ = currentName_ == PUBLIC_ID ? scopePublic : scopeStatic;
        c = First_non_rem_space();
        if (c < 0 || c == ':')
            return false;
        if (source_.ScanString(currentName_) < 0)
            return false;
        // A second modifier, as in "PUB STATIC x", is an error and not a name.
        if (isModifier()) {
            const std::string word = currentName_;
            ReportError("Illegal use of", word.c_str());
            stop_ = 1;
            return false;
        }
    }
    if (!_ValidQelName()) {
        ReportError("Invalid or missing ID", nullptr);
        stop_ = 1;
        return false;
    }
    // Taken before any initial value is read, so the loader item records where the name ended and
    // not where its text did.
    namePosition_ = static_cast<uint32_t>(source_.GetEmpty());
    unsigned elements = 0;
    if (check_brackets(currentName_, &elements) != 0)
        count = static_cast<int16_t>(elements);
    return true;
}

// Tests the first character alone: "_x" and "@x" pass, "3x" does not.
bool LoadInfo::_ValidQelName() const
{
    if (currentName_.empty())
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(currentName_[0])));
    return (first >= 'A' && first <= 'Z') || first == '_' || first == '@';
}

// On false, c still tells the cases apart: -1 for the end of the text, otherwise the ':' or '['.
// With reports off, a caller can treat the value as optional.
bool LoadInfo::Isinitval(short& c, bool reports)
{
    c = First_non_rem_space();
    if (c < 0) {
        if (reports)
            ReportError("End of file", nullptr);
        return false;
    }
    if (c == ':' || c == '[') {
        if (reports)
            ReportError("Illegal or missing initial value", nullptr);
        return false;
    }
    return true;
}

bool LoadInfo::Legal_delim(const char* allowed, short c)
{
    // The test for c above 0 keeps out the end mark -1 and also 0, which strchr would match with
    // the terminator of the allowed string.
    if (c > 0 && allowed && std::strchr(allowed, c))
        return true;
    return ReportError("Illegal delimiter", nullptr);
}

bool LoadInfo::Enter_delimitered(AboutComments mode, std::string& text)
{
    text.clear();
    scratch_.Open(0);
    scratch_.SetEmpty(0, srStart, true);
    const short open = source_.GetChar();
    if (open < 0)
        return ReportError("End of file", nullptr);
    const char opening = static_cast<char>(open);
    const char closing = BracketEnder::Find(opening);
    // Nesting can be counted only when the two delimiters differ. With a quote that closes itself,
    // a second one has to end the text, so -1 is passed.
    const short nesting = (mode == acNested && closing != opening) ? open : -1;
    if (EnterDelimitered(&source_, &scratch_, mode, nesting, static_cast<unsigned char>(closing)) < 0) {
        const std::string message = std::string("Missing delimiter. Start=") + opening + ", stop=" + closing;
        return ReportError(message.c_str(), nullptr);
    }
    text = opening + scratch_.MakeString() + closing;
    return true;
}

// Runs before Add_symbol, so a value whose name is then refused is still in the module's
// allocation list.
void LoadInfo::Add_value(const QelPtr& value)
{
    currentValue_ = value;
    current_->allocations.Own(currentValue_);
}

bool LoadInfo::Add_item(QelType type)
{
    Add_value(QelPtr(type, nullptr).Make(MakeInfo()));
    return Add_symbol();
}

bool LoadInfo::Add_item_array(unsigned minimum, QelType type, MakeInfo& request)
{
    // Raises a count that is too small: a request for 0 elements with a minimum of 1 makes one
    // element.
    if (request.count < minimum)
        request.count = minimum;
    Add_value(QelPtr(type, nullptr).Make(request));
    return Add_symbol();
}

bool LoadInfo::Load_numeric_array(QelType type, MakeInfo& request)
{
    std::string text;
    // The text is read first, so a missing closing delimiter fails before a value or symbol
    // exists.
    if (!Enter_delimitered(acNumbers, text))
        return false;
    if (!Add_item_array(1, type, request))
        return false;
    currentValue_.SetValue(text.c_str());
    return true;
}

bool LoadInfo::Add_fct(const std::string& body)
{
    Fct* fct = new Fct(currentName_);
    Add_value(fct->Handle());
    // The first function becomes the main one until one named main takes its place. With a, main
    // and b in that order, main replaces a, and b changes nothing.
    if (!program_->MainFct() || jstricmp(currentName_.c_str(), "main") == 0)
        program_->SetMainFct(fct);
    if (!Add_symbol())
        return false;
    // The body is only stored here as text, together with the symbol just made.
    Add_loader_item(body);
    return true;
}

// Pairs the last symbol with the current value, so it must follow a successful Add_symbol for that
// value. After a refusal the last symbol is still the previous one.
void LoadInfo::Add_loader_item(const std::string& text)
{
    LoaderItem item;
    item.symbol = lastSymbol_;
    item.text = text;
    item.position = static_cast<int32_t>(namePosition_);
    item.value = currentValue_;
    current_->loaderItems.push_back(item);
}

bool LoadInfo::_IsKeyword(const char* name) const
{
    ExecCode code{};
    return KeywordDictionary().Find(name, &code);
}

// Refuses a name before a node is made, so a failed call leaves the trees unchanged. Clashes with
// static and private names count in every scope.
bool LoadInfo::Add_symbol()
{
    const char* name = currentName_.c_str();
    SymbolNode* staticAt = nullptr;
    Module* where = nullptr;
    short found = StaticSearch(current_, name, staticAt, where);
    if (!found)
        program_->SearchPrivate(name, &found);
    if (found)
        return ReportError("Duplicate definition of", name);
    // A static name skips the public search and may repeat a public name; it hides that name in
    // _Lookup.
    if (scope_ != scopeStatic) {
        program_->FullPublicSearch(name, &found);
        if (found)
            return ReportError("Duplicate (PUB) definition of", name);
    }
    if (_IsKeyword(name))
        return ReportError("Duplicate QEL definition of", name);

    // Each goes where the search above ended in the tree of its scope (or
    // becomes the root of an empty one).
    SymbolNode* symbol = nullptr;
    // The current module makes the node in each case. Public and private nodes then join trees of
    // the whole program, while a static one stays in the module's own tree.
    switch (scope_) {
    case scopePublic:
        symbol = current_->publicSyms.MakeNew(currentName_, currentValue_, current_);
        program_->PublicTree().Insert(symbol);
        break;
    case scopeStatic:
        symbol = current_->staticSyms.MakeNew(currentName_, currentValue_, current_);
        current_->staticSyms.Attach(symbol);   // the first static symbol is the root
        break;
    default:
        symbol = current_->privateSyms.MakeNew(currentName_, currentValue_, current_);
        program_->PrivateTree().Insert(symbol);
        break;
    }
    lastSymbol_ = symbol;
    return true;
}

// Sets the current value directly instead of through Add_value, so these paths do not enter the
// module's allocation list. Calling an empty std::function would throw, hence the test before each
// call.
void LoadInfo::MakeStandardPaths()
{
    const LoaderServices& services = LoaderOf(program_);
    const std::pair<const char*, const std::function<IOPath*()>*> paths[] = {
        {"KBD", &services.keyboard},
        {"ARGS", &services.arguments},
        {"LCD", &services.display},
        {"COMM", &services.serial},
    };
    for (const auto& [name, path] : paths) {
        currentName_ = name;
        currentValue_ = QelPtr(qtIOPath, *path ? (*path)() : nullptr);
        scope_ = scopePrivate;
        Add_symbol();   // a clash is reported and loading goes on
    }
}

// Returns false even without an error path, so callers can end with it. Names from the source go
// through "%s", so a percent sign in them is not read as a format. The number after the module
// name is the read position, which may lie past the cause.
bool LoadInfo::ReportError(const char* message, const char* quoted)
{
    if (!errors_)
        return false;
    output(errors_, "%s", "ERROR: ");
    output(errors_, "%s", message);
    if (quoted) {
        output(errors_, "%s", " '");
        output(errors_, "%s", quoted);
        output(errors_, "%s", "'\n");
    } else {
        output(errors_, "%s", "\n");
    }
    output(errors_, "%s", "Object: ");
    output(errors_, "%s", currentName_.c_str());
    output(errors_, "%s", "\n");
    output(errors_, "Module: \"%s\" %u\n", current_ ? current_->name.c_str() : "",
           static_cast<unsigned>(source_.GetEmpty()));
    return false;
}

// Only queues the file, so its names are not yet known to the rest of the current text. The search
// folders are tried in the order they were added, and only for a name without a slash or
// backslash; the merged path is what gets queued.
bool LoadInfo::Include_file(const char* name)
{
    const std::string file = name ? name : "";
    if (program_->FileExists(file.c_str()) == 1) {
        includeList_.push_back(file);
        return true;
    }
    if (file.find_first_of("/\\") == std::string::npos) {
        for (const std::string& folder : searchList_) {
            std::string candidate;
            program_->MergeFilePath(candidate, folder.c_str(), file.c_str());
            if (program_->FileExists(candidate.c_str()) == 1) {
                includeList_.push_back(candidate);
                return true;
            }
        }
    }
    return ReportError("Can't locate file", file.c_str());
}

namespace {

// The absolute spelling of a device file name, to recognise one file under
// two spellings.
std::string AbsoluteName(const CompileTarget& target, const std::string& name)
{
    std::string folder;
    std::string file;
    target.SplitFilePath(name.c_str(), folder, file);
    std::string merged;
    target.MergeFilePath(merged, folder.c_str(), file.c_str());
    return merged;
}

// Inserted files that may be open at once; deeper nesting is a cycle that
// a spelling of the name hid.
constexpr size_t kMaxInsertDepth = 64;

}  // namespace

// Rebuilds the source as the new text followed by the unread rest, with positions starting again
// at 0. The checks come first, so a refused insert leaves the source as it was.
bool LoadInfo::Insert_file(const char* name)
{
    const std::string file = name ? name : "";
    if (program_->FileExists(file.c_str()) != 1)
        return ReportError("Can't locate file", file.c_str());
    RFilePath path(file.c_str(), "e");
    if (!path.IsValid())
        return ReportError("Can't open file", file.c_str());

    // An inserted text is open while this directive came from it (its colon
    // lies inside the text); what remains of it follows the new text.
    const unsigned long position = source_.GetEmpty();
    // Keeps the texts that contain the directive's colon and turns each end into the length still
    // unread. With the read position at 50, an end at 80 becomes 30.
    std::vector<ActiveInsert> open;
    for (const ActiveInsert& insert : inserts_)
        if (insert.end > directiveStart_)
            open.push_back({insert.file, insert.end > position ? insert.end - position : 0});
    const std::string absolute = AbsoluteName(*program_, file);
    // A file inserted twice in a row is accepted, since its first text is no longer open by then.
    for (const ActiveInsert& insert : open)
        if (insert.file == absolute || open.size() >= kMaxInsertDepth)
            return ReportError("Recursive insert of", file.c_str());

    BufferPath rebuilt;
    path.SendTo(&rebuilt);
    path.Close();
    // Measured before the rest of the source is appended, so it covers the new file alone.
    const unsigned long length = rebuilt.GetFill();
    source_.SendTo(&rebuilt);
    source_.Open(0);
    source_.SetEmpty(0, srStart, true);
    rebuilt.SendTo(&source_);

    // The older texts now begin after the new one: with 30 characters left and a new text of 100,
    // the end moves to 130, and the new text ends at 100.
    for (ActiveInsert& insert : open)
        insert.end += length;
    open.push_back({absolute, length});
    inserts_ = std::move(open);
    return true;
}

// The ":word" form goes through WhichDirective, so it also finds private and static STRUCT types,
// and a match on one changes the shared struct definition.
bool LoadInfo::IsPublicallyDefined(const char* name)
{
    const std::string token = name ? name : "";
    if (!token.empty() && token[0] == ':')
        return WhichDirective(token.substr(1)) != nullptr;
    short found = 0;
    program_->FullPublicSearch(token.c_str(), &found);
    return found || _IsKeyword(token.c_str());
}
