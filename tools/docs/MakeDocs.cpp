// Writes the facts the manuals take from the instrument software into a
// folder, for the renderer (make_manual.py) to read:
//   vell-docs <folder>
// keywords.tsv: one line a keyword, in number order: number, text, handler
//   family, stack effect and the one-line description, separated by tabs
//   (none of the table's texts holds a tab or a line end); the
//   instructions only the compiler writes are left out;
// errors.tsv: one line a numbered run-time error: number and text;
// version.txt: the language version the opening screen shows.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/InstructionInfo.h"
#include "device/MemoryFunctions.h"
#include "os/QelOS.h"
#include "values/RuntimeErrorTexts.h"

namespace {

// The family enumerators' names, indexed by the enumerator's value, taken
// from the table's own rows.
std::vector<const char*> FamilyNames()
{
    std::vector<const char*> names(kKeywordFamilyCount, nullptr);
#define VELL_DOCS_FAMILY_NAME(ident, text, number, family, operands, effect, description) \
    names[static_cast<int>(KeywordFamily::family)] = #family;
    QEL_INSTRUCTION_TABLE(VELL_DOCS_FAMILY_NAME, VELL_DOCS_FAMILY_NAME)
#undef VELL_DOCS_FAMILY_NAME
    return names;
}

bool WriteKeywords(const std::string& path)
{
    const std::vector<const char*> families = FamilyNames();
    std::ofstream out(path, std::ios::binary);
    for (const InstructionInfo& row : kInstructionRows) {
        if (!row.isKeyword)
            continue;
        out << static_cast<unsigned>(row.code) << '\t' << row.text << '\t'
            << families[static_cast<int>(row.family)] << '\t' << row.effect << '\t' << row.description << '\n';
    }
    return static_cast<bool>(out.flush());
}

bool WriteErrors(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const RuntimeErrorText& error : kRuntimeErrorTexts)
        out << error.code << '\t' << error.text << '\n';
    return static_cast<bool>(out.flush());
}

// The version as QelOS::QelVer gives it, without an OS object.
bool WriteVersion(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << QelOS::QEL_VER << GetVer() << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vell-docs <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteKeywords(folder + "/keywords.tsv") || !WriteErrors(folder + "/errors.tsv") ||
        !WriteVersion(folder + "/version.txt")) {
        std::fprintf(stderr, "vell-docs: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
