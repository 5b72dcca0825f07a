#include "xmlwords/XmlServices.h"

#include "compiler/CompilerServices.h"
#include "io/DefaultLoader.h"
#include "values/UserStruct.h"
#include "xml/XMLInfo.h"
#include "xmlwords/ProgramBoundCalls.h"

namespace {

// Tag text against a STRUCT value: its fields as nodes of a temporary tree,
// run without a defining program, so the text queries and sets but defines
// nothing.
bool RunOnStruct(UserStruct& value, const std::string& text, std::string& reply)
{
    XMLInfo tree;
    value.BuildXML(&tree.TheRoot());
    XMLProcess process(nullptr);
    if (tree.Execute(text, process, nullptr))
        return true;
    reply = tree.Reply();
    return false;
}

// READLINE's text for an XML value: queries and sets, its result unused.
void LoadLine(const QelPtr& xml, const std::string& text)
{
    if (XMLInfo* info = AsXMLInfo(xml)) {
        XMLProcess process(nullptr);
        info->Execute(text, process, nullptr);
    }
}

}  // namespace

void* MakeXMLInfo(const MakeInfo&)
{
    return static_cast<ComplexObject*>(new XMLInfo);
}

void XMLSetBy(const QelPtr& xml, QelApp& program)
{
    if (XMLInfo* info = AsXMLInfo(xml))
        info->SetCalls(BoundCallsOf(&program));
}

void InstallXmlServices()
{
    UserStruct::InstallXMLRunner(&RunOnStruct);
    DefaultLoader::InstallXmlLoader(&LoadLine);
    CompilerServices& compiler = TheCompilerServices();
    compiler.bindXml = [](const QelPtr& xml, Module* module, QelApp* program) {
        if (XMLInfo* info = AsXMLInfo(xml)) {
            info->module = module;
            info->program = program;
        }
    };
    compiler.xmlReply = [](const QelPtr& xml) {
        const XMLInfo* info = AsXMLInfo(xml);
        return info ? info->Reply() : std::string();
    };
}
