#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/ExecCode.h"
#include "values/MakeInfo.h"
#include "values/QelBuildTool.h"
#include "values/QelPtr.h"

class CompileTarget;
class Fct;
class IOPath;
struct LoaderItem;
class Module;
class Parser;
class QelPtrArray;
class QelStructArray;
class SymbolNode;
class UserStruct;
class XrefInfo;

// Compiles every module of the program that is not compiled yet: function
// bodies into code, every other loaded text into its value, and the held XML
// values last. 0 on success; 1 after the first error, which is written to
// errors (may be null) as one error block.
short CompileApplication(CompileTarget* program, IOPath* errors);

// Compiles one function body from text into fct, for the program (module
// null: the program's first module). Object name and errors are used for
// the error block; with a cross-reference set, the symbols the text uses are
// recorded in it. 0 on success, 1 on failure.
short CompileFct(CompileTarget* program, Module* module, Fct* fct, const char* text, const char* objectName,
                 IOPath* errors, XrefInfo* xref);

// One compilation run. Compilation stops at the first error; every compile
// operation gives 0 on success and not 0 on failure, and reports its own
// error before it returns.
class CompilerInfo : public QelBuildTool {
public:
    // An XML value whose text is read once every module has compiled.
    struct HeldItem {
        Module* module = nullptr;
        QelPtr value;
        std::string text;
    };

    CompilerInfo(CompileTarget* program, IOPath* errors);
    CompilerInfo(CompileTarget* program, Module* module, const char* objectName, IOPath* errors, XrefInfo* xref);

    // --- the walk ----------------------------------------------------------
    short Compile_app();
    short Compile1Module(Module* module);
    short process_this(LoaderItem& item);
    short CompileFromSource(QelPtr& value, const char* text);

    // --- function bodies ---------------------------------------------------
    short Compile_fct(Fct* fct, const char* text);
    short Compile_fct_main(Fct* fct, const std::string& word, Parser& scanner);
    short Compile_fct_address(Fct* fct, const std::string& name);
    short Compile_fct_numericConst(Fct* fct, const std::string& word);
    short Compile_fct_charConst(Fct* fct, const std::string& word);
    short Compile_fct_stringConst(Fct* fct, const std::string& word);
    short Compile_fct_local(Fct* fct, const std::string& word, Parser& scanner);
    short Compile_fct_normal(Fct* fct, const std::string& word);
    short Compile_fct_QELKeyword(Fct* fct, ExecCode code);
    short Compile_fct_catchall(Fct* fct, const QelPtr& symbol);
    short AddUnNamedItem(QelPtr& value, const char* text, const MakeInfo& request);

    // --- initialisers of data items ----------------------------------------
    short Compile_ptr(QelPtr& target, const char* text, bool numbersAllowed);
    short Compile_ptr_array(QelPtrArray* array, const char* text);
    short Compile_struct(UserStruct* value, const char* text);
    short Compile_struct_array(QelStructArray* array, const char* text);
    short Finish();

    // --- lookups -----------------------------------------------------------
    // The static symbols of the current module, the program's private
    // symbols, then the public symbols down the chain of programs; records
    // the cross reference the program's mode asks for.
    bool LookupSymbol(QelPtr& out, const char* name);
    // The type a declaration word declares (a STRUCT definition's name gives
    // 28 with the definition in the request); 0 for none.
    QelType LookupDirective(const char* name, MakeInfo& request);
    // 5 (LONG) for a word holding 'x' or 'X' or none of '.', 'E', 'e'; else 7.
    static QelType GetNumericType(const char* word);

    // --- code writers: 0, or not 0 (reported) when the code is full ---------
    short add_code(Fct* fct, ExecCode code);
    short add_qeltype(Fct* fct, QelType type);
    short add_xshort(Fct* fct, short value);
    short add_xlong(Fct* fct, int64_t value);
    short add_object(Fct* fct, const QelPtr& handle);
    short add_to_code(Fct* fct, const void* bytes, unsigned short n);

    // Values nest inside values (a function declared in a function, a
    // STRUCT inside a pointer array); deeper texts are refused.
    static constexpr int kMaxNesting = 100;
    // A build compiles at most this many values nested two deep or more
    // in its items. Texts that nest and branch (a STRUCT whose member's
    // initialiser declares the STRUCT again, twice) would otherwise take time
    // and memory that grow exponentially with the depth.
    static constexpr long kMaxInnerValues = 50000;
    // The error blocks one build writes; past them, one line says so.
    static constexpr long kMaxErrorBlocks = 100;

    // Writes one error block (the first kMaxErrorBlocks of a build).
    void ReportError(const char* message, const char* detail);
    // True once the build has made more inner values than it may.
    bool OverBudget() const { return innerValues_ > kMaxInnerValues; }

    const std::vector<HeldItem>& Held() const { return held_; }

private:
    void WriteError(const char* message, const char* detail);
    // Room for n more bytes, reported as "Function too large" when there is
    // none; instructions are checked whole before their first byte.
    bool Room(Fct* fct, std::size_t n);
    // Hands a value that no variable owns to the current module's list (the
    // program's when it has no module).
    void Own(QelPtr& value);

    std::vector<HeldItem> held_;
    CompileTarget* program_;
    Module* module_;
    std::string objectName_;
    IOPath* errors_;
    XrefInfo* xref_ = nullptr;
    SymbolNode* currentSymbol_ = nullptr;
    uint16_t position_ = 0;
    int nesting_ = 0;
    long innerValues_ = 0;
    long errorsReported_ = 0;
};
