// The tag-text dumps of symbol lists and modules.
#include <algorithm>

#include "io/XML_Writer.h"
#include "values/Module.h"

void sym_link::OutputXML(IOPath* path) const
{
    // A writer of its own: the symbol elements stand at the left margin.
    XML_Writer writer(path, true);
    for (const auto& symbol : items_)
        writer.Write(symbol->name, symbol->value.SValue(true));
}

// The file name part of a module name: what follows its last slash or
// backslash, the whole name when it has none.
static std::string FileNamePart(const std::string& moduleName)
{
    std::size_t cut = moduleName.find_last_of("/\\");
    return cut == std::string::npos ? moduleName : moduleName.substr(cut + 1);
}

void Module::OutputXML(IOPath* path) const
{
    std::string tag = FileNamePart(name);
    std::replace(tag.begin(), tag.end(), ' ', '_');

    XML_Writer writer(path, true);
    writer.Start(tag);
    writer.Write("id", static_cast<int>(number));
    writer.Start("private");
    privateSyms.OutputXML(path);
    writer.End();
    writer.Start("public");
    publicSyms.OutputXML(path);
    writer.End();
    writer.Start("static");
    staticSyms.OutputXML(path);
    writer.End();
    writer.End();
}
