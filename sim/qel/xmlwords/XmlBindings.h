#pragma once

#include "compiler/KeywordBinding.h"
#include "xmlwords/QelAppXML.h"

// The XML document keywords, each a method of the running program's XML
// keyword manager.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kXmlDocumentWords[] = {
    {ecXMCLEAR,    &OnManager<&QelAppXML::XMCLEAR>},
    {ecXMLOAD,     &OnManager<&QelAppXML::XMLOAD>},
    {ecXMLOADF,    &OnManager<&QelAppXML::XMLOADF>},
    {ecXMEXEC,     &OnManager<&QelAppXML::XMEXEC>},
    {ecXMEXECF,    &OnManager<&QelAppXML::XMEXECF>},
    {ecXMVIEW,     &OnManager<&QelAppXML::XMVIEW>},
    {ecXMFIND,     &OnManager<&QelAppXML::XMFIND>},
    {ecXMREMOVE,   &OnManager<&QelAppXML::XMREMOVE>},
    {ecXMINSERT,   &OnManager<&QelAppXML::XMINSERT>},
    {ecXMREPLACE,  &OnManager<&QelAppXML::XMREPLACE>},
    {ecXMCAPTURE,  &OnManager<&QelAppXML::XMCAPTURE>},
    {ecXMREVERT,   &OnManager<&QelAppXML::XMREVERT>},
    {ecXMCHANGED,  &OnManager<&QelAppXML::XMCHANGED>},
    {ecXMGETVAL,   &OnManager<&QelAppXML::XMGETVAL>},
    {ecXMSETVAL,   &OnManager<&QelAppXML::XMSETVAL>},
    {ecXMSETCVAL,  &OnManager<&QelAppXML::XMSETCVAL>},
    {ecXMNODES,    &OnManager<&QelAppXML::XMNODES>},
    {ecXMSETATTR,  &OnManager<&QelAppXML::XMSETATTR>},
    {ecXMSETSTATE, &OnManager<&QelAppXML::XMSETSTATE>},
    {ecXMEDITABLE, &OnManager<&QelAppXML::XMEDITABLE>},
    {ecXMVISIBLE,  &OnManager<&QelAppXML::XMVISIBLE>},
};
