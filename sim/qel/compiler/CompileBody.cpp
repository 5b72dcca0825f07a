// Compiling a function body: words, literals, names, local declarations,
// control words and infix blocks into the code stream of an Fct.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "compiler/CompileTarget.h"
#include "compiler/CompilerInfo.h"
#include "compiler/Fct.h"
#include "compiler/LoaderText.h"
#include "compiler/PostFixTool.h"
#include "compiler/QELDictionary.h"
#include "io/PathFilter.h"
#include "values/Parser.h"
#include "values/QelArray.h"
#include "values/TextUtils.h"

namespace {

// Words of a body are separated by these; statements of an infix block by
// the second set.
constexpr const char* kWordDelimiters = " \r\n\t";
constexpr const char* kStatementDelimiters = ";\r\n";

// Room tests add these sizes up before an instruction is begun, so they must stay equal to what
// add_code and add_object really write.
constexpr std::size_t kCodeBytes = sizeof(ExecCode);
constexpr std::size_t kHandleBytes = sizeof(QelPtr);

}  // namespace

// Starts from cleared code, so compiling again replaces the old body. Empty or null text still
// gives one RETURN. After a failure the words already compiled stay in the code, so the result
// must be checked before the function is used.
short CompilerInfo::Compile_fct(Fct* fct, const char* text)
{
    fct->Clear();
    Parser scanner(text ? text : "");
    std::string word;
    while (scanner.Next(kWordDelimiters, word)) {
        // Has to be tested before the '$' case below, which would otherwise take this word as the
        // start of an infix block.
        if (word == "$0")
            continue;
        if (word[0] == '$') {
            // An infix block runs to the next '$' mark; what followed the
            // opening '$' in its own word is not part of it.
            std::string block;
            scanner.NextMark(block);
            Parser statements(block);
            std::string statement;
            // Each statement is turned into postfix words, which then take the same path as
            // ordinary words. They are given the block's own parser, so a declaration among them
            // reads its name from the rest of the block, not from the text after it.
            while (statements.Next(kStatementDelimiters, statement)) {
                std::vector<std::string> words;
                PostFixTool tool;
                if (!tool.Process(errors_, statement.c_str(), words))
                    return 1;
                for (const std::string& postfix : words)
                    if (Compile_fct_main(fct, postfix, statements) != 0)
                        return 1;
            }
            continue;
        }
        if (Compile_fct_main(fct, word, scanner) != 0)
            return 1;
    }

    // Written before the two checks, so code that passes them already ends in RETURN. When both an
    // IF and a LOOP are left open, only the missing THEN is reported.
    if (add_code(fct, ecRETURN) != 0)
        return 1;
    if (!fct->IfsClosed()) {
        ReportError("Missing THEN", nullptr);
        return 1;
    }
    if (!fct->LoopsClosed()) {
        ReportError("Missing ENDLOOP", nullptr);
        return 1;
    }
    return 0;
}

// Compiles one word by its form. The order decides: '&' is taken off first, then numbers are
// recognised, and only a word matching no literal or declaration is looked up as a name. The
// scanner is passed on because a declaration reads further words from it.
short CompilerInfo::Compile_fct_main(Fct* fct, const std::string& word, Parser& scanner)
{
    if (word.empty())
        return 0;
    switch (word[0]) {
    case '&':
        return Compile_fct_address(fct, word.substr(1));
    default:
        break;
    }
    if (isnumeric(word.c_str()))
        return Compile_fct_numericConst(fct, word);
    switch (word[0]) {
    case '"':
        return Compile_fct_stringConst(fct, word);
    case '\'':
        return Compile_fct_charConst(fct, word);
    case ':':
        return Compile_fct_local(fct, word, scanner);
    // Compile_fct_local consumes a brace that directly follows a declaration word, so one that
    // arrives here has no type in front of it.
    case '{':
        ReportError("Missing type declaration in Local Array", nullptr);
        return 1;
    default:
        return Compile_fct_normal(fct, word);
    }
}

// --- literals ----------------------------------------------------------------

short CompilerInfo::Compile_fct_numericConst(Fct* fct, const std::string& word)
{
    const QelType type = GetNumericType(word.c_str());
    // Room is asked for the whole instruction: code, four bytes of type and eight of value, which
    // fits a LONG or a DOUBLE. That is why the results of the next two writes can be ignored, and
    // a full function never ends in half an instruction.
    if (!Room(fct, kCodeBytes + sizeof(uint32_t) + sizeof(int64_t)))
        return 1;
    add_code(fct, ecINLINEFETCH);
    add_qeltype(fct, type);
    // The word 1 becomes INLINEFETCH LONG 1, while 2.5 skips this branch and becomes INLINEFETCH
    // DOUBLE 2.5.
    if (type == qtLong)
        return add_xlong(fct, static_cast<int64_t>(StringToLong(word.c_str())));
    const double value = std::atof(word.c_str());
    return add_to_code(fct, &value, sizeof value);
}

short CompilerInfo::Compile_fct_charConst(Fct* fct, const std::string& word)
{
    // Length is measured after the escapes are condensed, so a long escape sequence is not refused
    // for its spelling. The error still shows the word as it was written.
    const std::string condensed = CondenseEscapes(word);
    if (condensed.size() > 6) {
        ReportError("Illegal", word.c_str());
        return 1;
    }
    if (!Room(fct, kCodeBytes + sizeof(uint32_t) + sizeof(int64_t)))
        return 1;
    add_code(fct, ecINLINEFETCH);
    // A character constant is pushed as a LONG, not as a CHAR.
    add_qeltype(fct, qtLong);
    return add_xlong(fct, static_cast<int64_t>(StringToLong(condensed.c_str())));
}

short CompilerInfo::Compile_fct_stringConst(Fct* fct, const std::string& word)
{
    // One array for the word: every run of the code pushes the same array.
    QelPtr text(qtCharArray, nullptr);
    // The handle comes in with only its type and returns with the made array, already owned. If
    // there is no room for the instruction afterwards, the array therefore still has an owner.
    if (AddUnNamedItem(text, word.c_str(), MakeInfo(1u)) != 0)
        return 1;
    if (!Room(fct, kCodeBytes + kHandleBytes))
        return 1;
    add_code(fct, ecADR);
    return add_object(fct, text);
}

// Makes a value of the given type, hands it to its owner and then fills it from the text. On
// return the caller's handle refers to the new value, ready to be written into code.
short CompilerInfo::AddUnNamedItem(QelPtr& value, const char* text, const MakeInfo& request)
{
    if (value.type == qtEmpty) {
        ReportError("Illegal initialization", nullptr);
        return 1;
    }
    // The request is copied because the caller's is const; the copy gets this program only when
    // the caller named none.
    MakeInfo owned = request;
    if (!owned.program)
        owned.program = program_ ? program_->Program() : nullptr;
    value = QelPtr(value.type, nullptr).Make(owned);
    // Ownership is passed on before the text is compiled, so a value whose text fails is still
    // owned. When nothing was made, CompileFromSource reports the null pointer.
    if (value.ptr)
        Own(value);
    return CompileFromSource(value, text);
}

// --- names -------------------------------------------------------------------

short CompilerInfo::Compile_fct_normal(Fct* fct, const std::string& word)
{
    std::string error;
    // Locals are searched first, then keywords, then symbols, so a local hides a keyword of the
    // same name and a keyword hides a symbol. The lookup writes the fetch itself; it gives true
    // for a found name even when writing failed, and only the error text tells the two apart.
    if (fct->LookupLocalSym(false, word.c_str(), error)) {
        if (!error.empty()) {
            ReportError(error.c_str(), nullptr);
            return 1;
        }
        return 0;
    }
    ExecCode code;
    if (KeywordDictionary().Find(word.c_str(), &code))
        return Compile_fct_QELKeyword(fct, code);
    QelPtr symbol;
    if (LookupSymbol(symbol, word.c_str()))
        return Compile_fct_catchall(fct, symbol);
    ReportError("Undefined", word.c_str());
    return 1;
}

short CompilerInfo::Compile_fct_QELKeyword(Fct* fct, ExecCode code)
{
    std::string error;
    bool written = true;
    // Both range tests depend on the order of the ExecCode values: the IF words and the loop words
    // must each stay together. These words go through the Fct, which keeps track of open IFs and
    // loops for the final checks; every other keyword is a single bare code.
    if (code >= ecIF && code <= ecTHEN)
        written = fct->Compile_If(code, error);
    else if (code >= ecLOOP && code <= ecBREAK)
        written = fct->Compile_Loop(code, error);
    else
        return add_code(fct, code);
    if (!written) {
        ReportError(error.c_str(), nullptr);
        return 1;
    }
    return 0;
}

short CompilerInfo::Compile_fct_catchall(Fct* fct, const QelPtr& symbol)
{
    // The symbol's type picks the instruction: a scalar is fetched, a function is executed, and
    // arrays and the other listed objects have their address pushed. The ranges rely on the order
    // of the QelType values, so a new type placed inside one of them is accepted here too.
    const QelType type = symbol.type;
    ExecCode code;
    if (IsScalarType(type))
        code = ecSTK_FETCH;
    else if (type == qtPtr)
        code = ecPTRFLAG;
    else if (type == qtFct)
        code = ecJUMP_EXEC;
    else if ((type >= qtCharArray && type <= qtPtrArray) || type == qtIOPath ||
             (type >= qtRTGMgr && type <= qtCurveFit) || (type >= qtXMLInfo && type <= qtXLBuilder))
        code = ecADR;
    else {
        ReportError("Unknown type", nullptr);
        return 1;
    }
    // PTRFLAG is followed by two handles, the variable's and an empty one that reserves the
    // run-time slot; the other codes carry one.
    const std::size_t size = kCodeBytes + kHandleBytes + (code == ecPTRFLAG ? kHandleBytes : 0);
    if (!Room(fct, size))
        return 1;
    add_code(fct, code);
    add_object(fct, symbol);
    if (code == ecPTRFLAG)
        return add_object(fct, QelPtr());   // the slot, written at run time
    return 0;
}

short CompilerInfo::Compile_fct_address(Fct* fct, const std::string& name)
{
    if (name.empty()) {
        ReportError("Illegal use of '&'", nullptr);
        return 1;
    }
    std::string error;
    // The true asks for the local's address instead of its value. Keywords are not searched for an
    // address, so a symbol hidden by a keyword can still be reached with '&'.
    if (fct->LookupLocalSym(true, name.c_str(), error)) {
        if (!error.empty()) {
            ReportError(error.c_str(), nullptr);
            return 1;
        }
        return 0;
    }
    QelPtr symbol;
    if (LookupSymbol(symbol, name.c_str())) {
        if (!Room(fct, kCodeBytes + kHandleBytes))
            return 1;
        // The symbol's type is not looked at: a scalar or a function gives its address here, where
        // the plain name would fetch or execute it.
        add_code(fct, ecADR);
        return add_object(fct, symbol);
    }
    ReportError("Undefined", name.c_str());
    return 1;
}

// --- local declarations ------------------------------------------------------

short CompilerInfo::Compile_fct_local(Fct* fct, const std::string& word, Parser& scanner)
{
    // One colon declares a local without an initial value (:LONG n); two colons take the next word
    // as its initial text (::LONG n 5).
    const bool withInitial = word.size() >= 2 && word[1] == ':';
    const std::string typeName = word.substr(withInitial ? 2 : 1);
    MakeInfo request;
    QelType type = LookupDirective(typeName.c_str(), request);
    if (type == qtEmpty) {
        ReportError("Unkown declaration", word.c_str());
        return 1;
    }

    std::string name;
    if (!scanner.Next(kWordDelimiters, name))
        name.clear();

    // An anonymous value: its address is what the declaration compiles to.
    if (!name.empty() && name[0] == '{') {
        // The braces hold elements, so :LONG {...} makes an array of LONG; a function type stays
        // as it is because the braces hold its body. A second colon makes no difference in this
        // form.
        QelPtr value(type == qtFct ? type : ArrCode(type), nullptr);
        if (AddUnNamedItem(value, name.c_str(), request) != 0)
            return 1;
        if (!Room(fct, kCodeBytes + kHandleBytes))
            return 1;
        add_code(fct, ecADR);
        return add_object(fct, value);
    }

    bool isReference = false;
    if (!name.empty() && name[0] == '&') {
        // The '&' is removed before the brackets are examined, so the name is stored without it. A
        // reference cannot take an initial value.
        isReference = true;
        name.erase(name.begin());
        if (withInitial) {
            ReportError("Illegal declaration for ", name.c_str());
            return 1;
        }
    }

    unsigned elements = 0;
    if (const short brackets = check_brackets(name, &elements); brackets != 0) {
        if (brackets < 0) {
            ReportError("Closing ']' missing for", name.c_str());
            return 1;
        }
        // The count is a signed 16-bit number in the source language.
        const int16_t count = static_cast<int16_t>(elements);
        // A count of 40000 becomes -25536 as a 16-bit number and is refused here; a count of 0 is
        // accepted and gives one element.
        if (count < 0) {
            ReportError("Illegal element count for", name.c_str());
            return 1;
        }
        request.count = count == 0 ? 1u : static_cast<uint32_t>(count);
        type = ArrCode(type);
    }

    // Without an initial value the handle carries only the type and a null pointer.
    QelPtr templ(type, nullptr);
    if (withInitial) {
        std::string initial;
        if (!scanner.Next(kWordDelimiters, initial))
            initial.clear();
        templ = QelPtr(type, nullptr).Make(request);
        if (!templ.ptr || CompileFromSource(templ, initial.c_str()) != 0) {
            // The template has no owner until its text has compiled, so it is disposed of here,
            // unlike in AddUnNamedItem. The error below names the local, in addition to any block
            // the failed text has already written.
            templ.Suicide();
            ReportError("Error compiling local variable", name.c_str());
            return 1;
        }
        Own(templ);
    }

    // Tested ahead of AddLocalSymbol, which gives only false on failure; this leaves a duplicate
    // name or lack of room as the causes to tell apart below.
    if (fct->GetLocals() >= Fct::kMaxLocals) {
        ReportError("Too many local variables", name.c_str());
        return 1;
    }
    if (!fct->AddLocalSymbol(templ, name, request, isReference, !withInitial)) {
        for (const LocalObject& local : fct->Locals())
            if (!name.empty() && jstricmp(local.name.c_str(), name.c_str()) == 0) {
                ReportError("Duplicate local symbol", name.c_str());
                return 1;
            }
        ReportError("Function too large", nullptr);
        return 1;
    }
    return 0;
}
