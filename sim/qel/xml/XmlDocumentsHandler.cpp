// The XM document keywords' entry from the dispatch table: each number calls
// its method of the program's XML keyword manager.
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"
#include "xml/QelAppXML.h"

namespace {

// The method is a template argument, so each instantiation is a plain function with the handler
// signature and its address alone can go into the dispatch table. The frame and the code are
// dropped because the method takes no arguments. The manager is fetched from the app on each call,
// so no handler holds on to one.
template <void (QelAppXML::*Method)()>
void XmlWord(QelApp& app, ExecFrame&, ExecCode)
{
    (app.Manager<QelAppXML>().*Method)();
}

}  // namespace

KeywordHandler XmlDocumentsHandler(ExecCode code)
{
    // Only a function address is chosen here; no XML method runs until the handler is called with
    // an app.
    switch (code) {
    case ecXMCLEAR: return &XmlWord<&QelAppXML::XMCLEAR>;
    case ecXMLOAD: return &XmlWord<&QelAppXML::XMLOAD>;
    case ecXMLOADF: return &XmlWord<&QelAppXML::XMLOADF>;
    case ecXMEXEC: return &XmlWord<&QelAppXML::XMEXEC>;
    case ecXMEXECF: return &XmlWord<&QelAppXML::XMEXECF>;
    case ecXMVIEW: return &XmlWord<&QelAppXML::XMVIEW>;
    case ecXMFIND: return &XmlWord<&QelAppXML::XMFIND>;
    case ecXMREMOVE: return &XmlWord<&QelAppXML::XMREMOVE>;
    case ecXMINSERT: return &XmlWord<&QelAppXML::XMINSERT>;
    case ecXMREPLACE: return &XmlWord<&QelAppXML::XMREPLACE>;
    case ecXMCAPTURE: return &XmlWord<&QelAppXML::XMCAPTURE>;
    case ecXMREVERT: return &XmlWord<&QelAppXML::XMREVERT>;
    case ecXMCHANGED: return &XmlWord<&QelAppXML::XMCHANGED>;
    case ecXMGETVAL: return &XmlWord<&QelAppXML::XMGETVAL>;
    case ecXMSETVAL: return &XmlWord<&QelAppXML::XMSETVAL>;
    case ecXMSETCVAL: return &XmlWord<&QelAppXML::XMSETCVAL>;
    case ecXMNODES: return &XmlWord<&QelAppXML::XMNODES>;
    case ecXMSETATTR: return &XmlWord<&QelAppXML::XMSETATTR>;
    case ecXMSETSTATE: return &XmlWord<&QelAppXML::XMSETSTATE>;
    case ecXMEDITABLE: return &XmlWord<&QelAppXML::XMEDITABLE>;
    case ecXMVISIBLE: return &XmlWord<&QelAppXML::XMVISIBLE>;
    // A code with no case still gets a handler with the same signature.
    default: return &KeywordNotAvailable;
    }
}
