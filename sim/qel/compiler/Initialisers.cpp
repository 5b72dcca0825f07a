// Initialisers of data items whose text names other symbols or builds values
// inside values: pointers, pointer arrays, STRUCT values and STRUCT arrays,
// and the XML values read once every module has compiled.
#include <string>

#include "compiler/CompilerInfo.h"
#include "compiler/CompileTarget.h"
#include "compiler/CompilerServices.h"
#include "compiler/LoaderText.h"
#include "values/Module.h"
#include "values/Parser.h"
#include "values/QelArray.h"
#include "values/QelPtrArray.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"
#include "values/ValueKinds.h"

short CompilerInfo::Compile_ptr(QelPtr& target, const char* text, bool numbersAllowed)
{
    if (!text)
        text = "";
    if (numbersAllowed && isnumeric(text)) {
        // A number gets an anonymous value of its own to point at.
        QelPtr number = QelPtr(GetNumericType(text), nullptr).Make(MakeInfo());
        if (!number.ptr) {
            ReportError("Illegal initialization", nullptr);
            return 1;
        }
        number.SetValue(text);
        Own(number);
        target = number;
        return 0;
    }
    if (LookupSymbol(target, text))
        return 0;
    ReportError("Undefined", text);
    return 1;
}

short CompilerInfo::Compile_ptr_array(QelPtrArray* array, const char* text)
{
    Parser words(text ? text : "");
    std::string word;
    short failures = 0;
    QelPtr working;
    MakeInfo request;
    while (words.Next(init_array_delim, word)) {
        if (word[0] == ':') {
            request = MakeInfo();
            QelType type = LookupDirective(word.c_str() + 1, request);
            if (type != qtUserStruct)
                type = ArrCode(type);
            std::string initial;
            if (!words.Next(init_array_delim, initial))
                initial.clear();
            working = QelPtr(type, nullptr);
            failures += AddUnNamedItem(working, initial.c_str(), request) != 0 ? 1 : 0;
        } else if (word[0] == '"') {
            working = QelPtr(qtCharArray, nullptr);
            failures += AddUnNamedItem(working, word.c_str(), MakeInfo()) != 0 ? 1 : 0;
        } else {
            failures += Compile_ptr(working, word.c_str(), true) != 0 ? 1 : 0;
        }
        array->AppendPtr(working);
    }
    return failures;
}

short CompilerInfo::Compile_struct(UserStruct* value, const char* text)
{
    const std::string source = text ? text : "";
    if (UserStruct::IsXML(source)) {
        std::string reply;
        if (!value->SetValueXML(source, reply)) {
            ReportError("Error initializing Struct with XML\n", reply.c_str());
            return 1;
        }
        return 0;
    }

    // Members take the words in order; a missing word or "-" keeps the
    // definition's own initial text. A member whose text fails keeps the
    // value it was made with.
    Parser words(source);
    std::string word;
    bool wordsLeft = true;
    const std::vector<StructElement>& elements = value->Definition().elements;
    for (std::size_t i = 0; i < value->FieldCount(); ++i) {
        const std::string initial = i < elements.size() ? elements[i].initial : std::string();
        std::string memberText = initial;
        if (wordsLeft && words.Next(init_array_delim, word)) {
            if (word != "-")
                memberText = word;
        } else {
            wordsLeft = false;
        }
        QelPtr member = value->GetItem(static_cast<long>(i));
        CompileFromSource(member, memberText.c_str());
    }
    return 0;
}

short CompilerInfo::Compile_struct_array(QelStructArray* array, const char* text)
{
    Parser words(text ? text : "");
    std::string word;
    const UserStructDef definition = array->TheDef();
    while (words.Next(init_array_delim, word)) {
        // Each element is compiled where it is stored: an XML member's text
        // is held until the end of the compile by its value's handle, which
        // must still be the array's then.
        UserStruct* stored = nullptr;
        if (array->AppendStruct(UserStruct(definition)) == 0 && array->Ready() > 0)
            stored = array->Element(array->Ready() - 1);
        if (stored) {
            if (Compile_struct(stored, word.c_str()) != 0)
                return 1;
            continue;
        }
        // A full fixed array takes no more: the text is still compiled, for
        // its errors, and nothing of it is kept.
        UserStruct element(definition);
        const std::size_t held = held_.size();
        const short failed = Compile_struct(&element, word.c_str());
        held_.resize(held);
        if (failed != 0)
            return 1;
    }
    return 0;
}

short CompilerInfo::Finish()
{
    QelApp* program = program_ ? program_->Program() : nullptr;
    for (HeldItem& item : held_) {
        module_ = item.module;
        // The program being built is active while it is built: its initial
        // texts are set by it, as an assignment it makes would be.
        if (program)
            BeforeSetBy(item.value, *program);
        if (!item.value.SetValue(item.text.c_str())) {
            const auto& reply = TheCompilerServices().xmlReply;
            const std::string message = reply ? reply(item.value) : std::string();
            ReportError(message.c_str(), nullptr);
            return 1;
        }
    }
    return 0;
}
