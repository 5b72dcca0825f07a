// The directives that declare language values: numbers, characters and
// texts, pointers, functions, the object kinds, curve fits, STRUCT types and
// variables of a STRUCT type.

#include <string>
#include <vector>

#include "compiler/CompileTarget.h"
#include "compiler/Directives.h"
#include "compiler/LoadInfo.h"
#include "compiler/LoaderServices.h"
#include "io/BufferPath.h"
#include "values/ComplexObject.h"
#include "values/JParseTool.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"

namespace {

// An element count attached to a member name; a negative count is none.
bool MemberCount(std::string& name, MakeInfo& request)
{
    unsigned count = 0;
    if (check_brackets(name, &count) == 0)
        return false;
    // The count is cut to 16 signed bits: 40000 becomes -25536 and so 0, while 12 stays 12. The
    // result is true either way, so a bracketed member is treated as an array even when its count
    // ends up as 0.
    const int signedCount = static_cast<int16_t>(count);
    request.count = signedCount > 0 ? static_cast<uint32_t>(signedCount) : 0;
    return true;
}


// A declared scalar: its value is made, then set from the next token of the
// source.
bool AddScalar(LoadInfo* loader, QelType type)
{
    // The item has to exist before the token is scanned, because SetValue writes into the loader's
    // current value. When Add_item fails, the token is still unread in the source.
    if (!loader->Add_item(type))
        return false;
    std::string token;
    loader->thisSource()->ScanString(token);
    loader->CurrentValue().SetValue(token.c_str());
    return true;
}

}  // namespace

StructElement QelObjDir::MakeSE(std::string& name, std::string& initial)
{
    MakeInfo request;
    QelType member = type;
    // MemberCount runs first, so a bracketed count reaches the request for every type. Only qtChar
    // to qtPtr then move to their array type by a fixed distance, which needs both runs of the
    // enumeration to keep the same order; other types keep their own number.
    if (MemberCount(name, request) && member >= qtChar && member <= qtPtr)
        member = static_cast<QelType>(member + (qtCharArray - qtChar));
    return StructElement(member, request, name, initial);
}

StructElement StructDir::MakeSE(std::string& name, std::string& initial)
{
    MakeInfo request;
    // The definition is whatever the last directive lookup left here, so this call has to follow
    // the lookup of the member's type word before another lookup happens.
    request.definition = definition;
    const QelType member = MemberCount(name, request) ? qtStructArray : qtUserStruct;
    return StructElement(member, request, name, initial);
}

short NumericDir::Process(LoadInfo* loader)
{
    // One directive may declare several names. GetNextId gives each name's element count, negative
    // when the name is a scalar, and the loop ends with success when no further name follows.
    int count = -1;
    while (loader->GetNextId(count)) {
        short c = 0;
        if (!loader->Isinitval(c, true))
            return 1;
        if (count < 0) {
            if (!AddScalar(loader, type))
                return 1;
            continue;
        }
        if (!loader->Legal_delim("{", c))
            return 1;
        MakeInfo request(static_cast<uint32_t>(count));
        // The same fixed distance as in MakeSE turns the element type into its array type, so a
        // NumericDir must be built with a type from the qtChar to qtPtr run.
        const QelType arrayType = static_cast<QelType>(type + (qtCharArray - qtChar));
        if (!loader->Load_numeric_array(arrayType, request))
            return 1;
    }
    return 0;
}

short CharDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        short c = 0;
        if (!loader->Isinitval(c, true))
            return 1;
        if (count < 0) {
            if (!AddScalar(loader, qtChar))
                return 1;
            continue;
        }
        std::string text;
        // The text is taken in before the array is made, so an unclosed text stops loading without
        // adding an item.
        if (!loader->Enter_delimitered(acVerbatim, text))
            return 1;
        MakeInfo request(static_cast<uint32_t>(count));
        if (!loader->Add_item_array(1, qtCharArray, request))
            return 1;
        // A text delimited by any character other than a double quote or a
        // brace reads as a double-quoted one.
        if (text[0] != '"' && text[0] != '{' && text.size() >= 2 && text.front() == text.back()) {
            // Only the two end characters change, so |abc| becomes "abc". The size test keeps a
            // lone character from counting as both its own opening and closing delimiter.
            text.front() = '"';
            text.back() = '"';
        }
        loader->Add_loader_item(text);
    }
    return 0;
}

short PtrDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        short c = 0;
        if (!loader->Isinitval(c, true))
            return 1;
        if (count < 0) {
            // Blanks and remarks are skipped first so that the scan starts at the target itself.
            // The target is not looked up here; it goes to the loader as text once the pointer
            // item exists.
            loader->First_non_rem_space();
            std::string target;
            loader->thisSource()->ScanString(target);
            if (!loader->Add_item(qtPtr))
                return 1;
            loader->Add_loader_item(target);
            continue;
        }
        if (!loader->Legal_delim("{", c))
            return 1;
        std::string text;
        if (!loader->Enter_delimitered(acNested, text))
            return 1;
        MakeInfo request(static_cast<uint32_t>(count));
        if (!loader->Add_item_array(1, qtPtrArray, request))
            return 1;
        loader->Add_loader_item(text);
    }
    return 0;
}

short FctDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        // The count is not looked at afterwards: a name with brackets takes the same path as one
        // without, and a braced body is required for each.
        const short c = loader->First_non_rem_space();
        if (!loader->Legal_delim("{", c))
            return 1;
        std::string body;
        if (!loader->Enter_delimitered(acNested, body))
            return 1;
        if (!loader->Add_fct(body))
            return 1;
    }
    return 0;
}

short NameInitValDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        // The value is made with the target's program and entered as a symbol before its initial
        // text is read, so a bad text stops loading with the name already entered.
        loader->Add_value(QelPtr(type, nullptr).Make(MakeInfo(loader->Target()->Program())));
        if (!loader->Add_symbol())
            return 1;
        short c = 0;
        // A braced text is handed over in both modes. Without one, an optional directive simply
        // goes on to the next name, while a required one stops loading.
        const bool follows = loader->Isinitval(c, !optional);
        if (follows && c == '{') {
            std::string text;
            if (!loader->Enter_delimitered(acNested, text))
                return 1;
            loader->Add_loader_item(text);
        } else if (!optional && (!follows || !loader->Legal_delim("{", c))) {
            return 1;
        }
    }
    return 0;
}

short CrvFitDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        // The object is made before its coefficients are read, so the name is declared whatever
        // becomes of the braces.
        const QelPtr fit = QelPtr(qtCurveFit, nullptr).Make(MakeInfo());
        short c = 0;
        // A missing or unclosed brace is reported and leaves the object
        // without coefficients; loading goes on.
        if (loader->Isinitval(c, false) && loader->Legal_delim("{", c)) {
            std::string text;
            if (loader->Enter_delimitered(acNested, text)) {
                ParseString items;
                // The numbers are taken from the loader's scratch path right after
                // Enter_delimitered, not from the text variable, so nothing may reuse that path in
                // between.
                items.NextLine(loader->Scratch()->MakeString());
                std::vector<double> coefficients;
                for (unsigned i = 0; i < items.Count(); ++i)
                    coefficients.push_back(items.ItemDouble(i));
                const auto& define = LoaderOf(loader->Target()).defineCurveFit;
                // The service may be an empty std::function, and calling that would throw; without
                // it, or with no numbers, the object is entered as it was made.
                if (!coefficients.empty() && define)
                    define(fit, coefficients);
            }
        }
        loader->Add_value(fit);
        if (!loader->Add_symbol())
            return 1;
    }
    return 0;
}

short StructDefDir::Process(LoadInfo* loader)
{
    int count = -1;
    while (loader->GetNextId(count)) {
        short c = 0;
        if (!loader->Isinitval(c, true) || !loader->Legal_delim("{", c))
            return 1;
        std::string text;
        if (!loader->Enter_delimitered(acNested, text))
            return 1;
        const std::string defName = loader->CurrentName();
        // The definition is built in a local object, so an error in any member leaves nothing
        // entered under the name.
        UserStructDef definition(defName);
        BufferPath members(loader->Scratch()->MakeString());
        // Each turn reads one member: a colon with the type word, a name and perhaps an initial
        // value. From ":INT n 5 :CHAR s[8]" the first turn gives INT, n and "5"; the colon ends
        // it, and the second turn gives a character array of 8 with an empty initial text.
        for (;;) {
            c = loader->First_non_rem_space(&members);
            if (c < 0)
                break;
            if (c != ':') {
                loader->ReportError("Bad Struct Def", nullptr);
                return 1;
            }
            std::string typeWord;
            members.ScanString(typeWord);
            if (loader->First_non_rem_space(&members) < 0) {
                loader->ReportError("Missing name field for struct", nullptr);
                return 1;
            }
            std::string memberName;
            members.ScanString(memberName);
            std::string initial;
            c = loader->First_non_rem_space(&members);
            if (c == '{') {
                // First_non_rem_space only looks at the brace, so it must be consumed here before
                // EnterDelimitered collects what follows it.
                members.GetChar();
                BufferPath inner;
                EnterDelimitered(&members, &inner, acNested, '{', '}');
                initial = inner.MakeString();
            } else if (c >= 0 && c != ':') {
                members.ScanString(initial);
            }
            const std::string word = typeWord.substr(1);
            BaseDirective* directive = loader->WhichDirective(word);
            // Loading directives such as INCLUDE are known words too, but they declare no value
            // and so cannot be members.
            if (!directive || !directive->QelObject()) {
                const std::string message = "Illegal struct element " + word;
                loader->ReportError(message.c_str(), defName.c_str());
                return 1;
            }
            // The directive object is shared between lookups, and a STRUCT type's directive holds
            // only the definition found last. The element is therefore made now, before the next
            // turn looks up another word.
            definition.elements.push_back(directive->MakeSE(memberName, initial));
        }
        if (definition.elements.empty()) {
            loader->ReportError("Struct def is empty", nullptr);
            return 1;
        }
        // The handle gets its own heap copy, since the local definition ends with this turn of the
        // loop.
        loader->Add_value(QelPtr(qtStructDef, new UserStructDef(definition)));
        if (!loader->Add_symbol())
            return 1;
    }
    return 0;
}

short StructDir::Process(LoadInfo* loader)
{
    // The lookup of a member's type inside an initial text may point the
    // directive at another definition; this declaration keeps its own.
    UserStructDef* declared = definition;
    if (!declared)
        return 1;
    int count = -1;
    while (loader->GetNextId(count)) {
        short c = 0;
        if (!loader->Isinitval(c, true) || !loader->Legal_delim("{", c))
            return 1;
        std::string text;
        if (!loader->Enter_delimitered(acNested, text))
            return 1;
        UserStruct* single = nullptr;
        // Only a single STRUCT keeps the pointer in single; for an array it stays null, which
        // later skips the entry of member symbols.
        if (count < 0) {
            single = new UserStruct(*declared);
            loader->Add_value(single->This());
        } else {
            auto* array = new QelStructArray(static_cast<uint32_t>(count), *declared);
            loader->Add_value(array->This());
        }
        if (!loader->Add_symbol())
            return 1;
        // The text is handed over while the whole variable is still the loader's current item; the
        // member loop below replaces both current name and value.
        loader->Add_loader_item(text);
        if (!single)
            continue;
        // The flattened members become symbols of the variable's scope.
        const std::string variable = loader->CurrentName();
        std::vector<UserStruct::Member> list;
        single->GetNameList(variable, list);
        // Add_symbol enters whatever name and value are current, so each member is put there in
        // turn. The variable's name had to be copied beforehand, and afterwards the last member is
        // left as current.
        for (const UserStruct::Member& member : list) {
            loader->CurrentName() = member.first;
            loader->CurrentValue() = member.second;
            if (!loader->Add_symbol())
                return 1;
        }
    }
    return 0;
}
