#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "compiler/Directives.h"
#include "compiler/LoaderText.h"
#include "io/BufferPath.h"
#include "values/MakeInfo.h"
#include "values/QelPtr.h"

class CompileTarget;
class Module;
class SymbolNode;

// Scope of a declared name.
enum DeclScope : int32_t {
    scopePublic = 0,
    scopePrivate = 1,
    scopeStatic = 2,
};

// The modifier words before a declared name, matched with their exact case.
extern const char* const PUBLIC_ID;
extern const char* const STATIC_ID;

// The loader of one LinkModules call: the directive table, the source text
// still to be read, the module being built, and the lists that the loading
// directives fill. The operations give false after reporting the error,
// unless noted.
class LoadInfo {
public:
    LoadInfo(CompileTarget* program, IOPath* errors);
    LoadInfo(const LoadInfo&) = delete;
    LoadInfo& operator=(const LoadInfo&) = delete;

    // Steps 2 to 7 of loading: the text of source, then the include list.
    short Link(const char* moduleName, IOPath* source);

    // --- what the directives use ------------------------------------------
    BufferPath* thisSource() { return &source_; }
    CompileTarget* Target() const { return program_; }
    Module* CurrentModule() const { return current_; }
    BufferPath* Scratch() { return &scratch_; }
    std::string& CurrentName() { return currentName_; }
    QelPtr& CurrentValue() { return currentValue_; }
    SymbolNode* LastSymbol() const { return lastSymbol_; }
    uint32_t NamePosition() const { return namePosition_; }
    int32_t Scope() const { return scope_; }

    void SetStaticDefault(bool on) { staticDefault_ = on ? 1 : 0; }
    void SetProgressChar(int16_t c) { progressChar_ = c; }
    void AddSearchFolder(const std::string& folder) { searchList_.push_back(folder); }

    // The next declared name into the current name, with its element count
    // (-1 without brackets); false when the list has no further name, or
    // after "Illegal use of" and "Invalid or missing ID" (which set the stop
    // flag).
    bool GetNextId(int& count);
    // Skips blanks and comments and gives the next character (left unread)
    // in c: false at the end of the text or at ':' or '['; the errors are
    // reported when reports is true.
    bool Isinitval(short& c, bool reports);
    // True when c is one of the allowed characters; else "Illegal delimiter".
    bool Legal_delim(const char* allowed, short c);
    // Reads one delimited text from the source (opening character first)
    // into text, delimiters included; the scratch text gets what lies
    // between them.
    bool Enter_delimitered(AboutComments mode, std::string& text);

    // Records value as the current value in the module's allocation list.
    void Add_value(const QelPtr& value);
    bool Add_item(QelType type);
    bool Add_item_array(unsigned minimum, QelType type, MakeInfo& request);
    bool Load_numeric_array(QelType type, MakeInfo& request);
    bool Add_fct(const std::string& body);
    bool Add_symbol();
    // Appends the loader item {last symbol, text, name position, value}.
    void Add_loader_item(const std::string& text);

    // The directive of a word: a directive word in any case, or the name of
    // a STRUCT type; null when there is none.
    BaseDirective* WhichDirective(const std::string& word);
    // Skips blanks (space, tab, CR, LF) and comments in path (the source
    // when null); the next character, left unread, or -1 at the end.
    short First_non_rem_space(IOPath* path = nullptr);
    // Writes the four lines of an error report; always false.
    bool ReportError(const char* message, const char* quoted);
    bool Include_file(const char* name);
    bool Insert_file(const char* name);
    // A ":word" names a directive; any other name must be a public symbol
    // of the program or of one below it, or a keyword.
    bool IsPublicallyDefined(const char* name);

private:
    bool Parse_this_source();
    bool LinkThisModule(const char* moduleName);
    bool DoIncludeFiles();
    void MakeStandardPaths();
    bool _next_item_marker();
    bool _ValidQelName() const;
    SymbolNode* _Lookup(const std::string& name);
    bool _IsKeyword(const char* name) const;
    // Replaces the whole source with text (read position at its start).
    void _ReplaceSource(IOPath* text);

    std::map<std::string, BaseDirective*> table_;
    BaseDirective noOp_;
    IncludeDir include_;
    InsertDir insert_;
    PrintDir print_;
    SearchDir search_;
    ProgressDir progress_;
    StaticDir static_;
    IfDir ifndef_{true};
    IfDir ifdef_{false};
    FctDir fct_;
    NumericDir double_{qtDouble};
    NumericDir float_{qtFloat};
    NumericDir int_{qtInt};
    NumericDir long_{qtLong};
    CharDir char_;
    PtrDir ptr_;
    NameInitValDir nameList_{qtNameList, true};
    NameInitValDir rtgMgr_{qtRTGMgr, true};
    NameInitValDir statTracker_{qtStatTracker, true};
    CrvFitDir curveFit_;
    StructDefDir structDef_;
    NameInitValDir xml_{qtXMLInfo, true};
    NameInitValDir xlBuilder_{qtXLBuilder, true};
    StructDir struct_;

    int32_t scope_ = scopePrivate;
    BufferPath source_;
    Module* owner_ = nullptr;
    CompileTarget* program_;
    std::deque<std::string> searchList_;
    std::deque<std::string> includeList_;
    Module* current_ = nullptr;
    IOPath* errors_;
    BufferPath scratch_;
    int16_t staticDefault_ = 0;
    std::string currentName_;
    QelPtr currentValue_;
    int16_t progressChar_ = 0;
    int16_t stop_ = 0;
    // Source positions are kept whole, so sources beyond 64 KB still report
    // where they are.
    uint32_t namePosition_ = 0;
    SymbolNode* lastSymbol_ = nullptr;

    // The files whose inserted text is still being read, each with the
    // position where its text ends; a file that would insert itself again
    // (directly or through others) stops loading instead of splicing forever.
    struct ActiveInsert {
        std::string file;
        unsigned long end;
    };
    std::vector<ActiveInsert> inserts_;
    unsigned long directiveStart_ = 0;   // where the colon of the directive stands
};
