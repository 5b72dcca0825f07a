// Compiling references to a function's local variables.
#include <cstring>

#include "compiler/Fct.h"
#include "values/TextUtils.h"
#include "values/UserStruct.h"

namespace {

// The position of a member path in the flattened member list of a STRUCT
// value of the definition; -1 when it is not there.
long MemberIndex(const UserStructDef* definition, const std::string& path)
{
    if (!definition)
        return -1;
    // The member lookup is a method of a value, so a temporary value of the definition is built
    // just to ask it.
    UserStruct probe(*definition);
    return probe.Lookup(path);
}

}  // namespace

bool Fct::LookupLocalSym(bool address, const char* word, std::string& error)
{
    error.clear();
    if (!word)
        return false;
    // Splits at the first dot, which stays with the path: "s.a.b" gives the base "s" and the path
    // ".a.b".
    const char* dot = std::strchr(word, '.');
    const std::string base = dot ? std::string(word, dot) : std::string(word);
    const std::string path = dot ? std::string(dot) : std::string();

    const LocalObject* local = nullptr;
    for (const LocalObject& candidate : locals_)
        if (jstricmp(candidate.name.c_str(), base.c_str()) == 0) {
            local = &candidate;
            break;
        }
    // The error text is still empty here, so false alone tells the caller that the word names no
    // local.
    if (!local)
        return false;

    const short index = static_cast<short>(local->index);
    const QelType type = local->templ.type;
    const std::size_t codeAndIndex = sizeof(ExecCode) + sizeof(short);

    if (IsScalarType(type)) {
        if (!HasRoom(codeAndIndex)) {
            error = "Function too large";
            return true;
        }
        AddCode(address ? ecRELADDR : ecRELFETCH);
        AddInt(index);
        return true;
    }

    if (type == qtUserStruct && !path.empty()) {
        const long member = MemberIndex(local->makeInfo.definition, path);
        // The member index is written as a signed 16-bit operand, so a position past 32767 is
        // refused with the same text as a path that is not found (-1).
        if (member < 0 || member > 32767) {
            const UserStructDef* def = local->makeInfo.definition;
            error = path + " not part of " + (def ? def->name : std::string());
            return true;
        }
        // The whole instruction is measured before its first byte is written, so a full code
        // stream never keeps half of one: 4 + 2 + 2 = 8 bytes for an address, and a QelPtr more
        // for the other form, which also carries the local's template.
        if (!HasRoom(codeAndIndex + sizeof(short) + (address ? 0 : sizeof(QelPtr)))) {
            error = "Function too large";
            return true;
        }
        AddCode(address ? ecRELSTRUCTADDR : ecRELSTRUCT);
        AddInt(index);
        AddInt(static_cast<short>(member));
        if (!address)
            AddQelPtr(local->templ);
        return true;
    }

    if (!HasRoom(codeAndIndex + (address ? 0 : sizeof(QelPtr)))) {
        error = "Function too large";
        return true;
    }
    AddCode(address ? ecRELADDR : ecRELPTR);
    AddInt(index);
    if (!address)
        AddQelPtr(local->templ);
    return true;
}
