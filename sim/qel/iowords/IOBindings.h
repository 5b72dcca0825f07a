#pragma once

#include "compiler/KeywordBinding.h"
#include "iowords/QelIOManager.h"
#include "iowords/QelXml.h"

// The I/O keywords, each a method of the running program's I/O manager:
// opening, reading, writing, positioning and closing paths, transfers,
// ON-READY and ONCOMM, formatted PRINT and ENTER, the default conversion
// strings.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kPathWords[] = {
    {ecONCOMM,        &OnManager<&QelIOManager::ONCOMM>},
    {ecOFFCOMM,       &OnManager<&QelIOManager::OFFCOMM>},
    {ecONREADY,       &OnManager<&QelIOManager::ONREADY>},
    {ecPRINT,         &OnManager<&QelIOManager::PRINT>},
    {ecENTER,         &OnManager<&QelIOManager::ENTER>},
    {ecSPRINT,        &OnManager<&QelIOManager::SPRINT>},
    {ecSENTER,        &OnManager<&QelIOManager::SENTER>},
    {ecREADLINE,      &OnManager<&QelIOManager::READLINE>},
    {ecOPEN_LCD,      &OnManager<&QelIOManager::OPEN_LCD>},
    {ecOPEN_COMM,     &OnManager<&QelIOManager::OPEN_COMM>},
    {ecOPEN_FILE,     &OnManager<&QelIOManager::OPEN_FILE>},
    {ecOPEN_FILE_ASK, &OnManager<&QelIOManager::OPEN_FILE_ASK>},
    {ecOPEN_CHARS,    &OnManager<&QelIOManager::OPEN_CHARS>},
    {ecOPEN_BUFF,     &OnManager<&QelIOManager::OPEN_BUFF>},
    {ecOPEN_KBD,      &OnManager<&QelIOManager::OPEN_KBD>},
    {ecOPEN_QUE,      &OnManager<&QelIOManager::OPEN_QUE>},
    {ecOPEN_NET,      &OnManager<&QelIOManager::OPEN_NET>},
    {ecSEARCH,        &OnManager<&QelIOManager::SEARCH>},
    {ecCLOSE,         &OnManager<&QelIOManager::CLOSE>},
    {ecPATHSTAT,      &OnManager<&QelIOManager::PATHSTAT>},
    {ecSETEMPTY,      &OnManager<&QelIOManager::SETEMPTY>},
    {ecSETFILL,       &OnManager<&QelIOManager::SETFILL>},
    {ecISEMPTY,       &OnManager<&QelIOManager::ISEMPTY>},
    {ecXFER,          &OnManager<&QelIOManager::XFER>},
    {ecXFERSTOP,      &OnManager<&QelIOManager::XFERSTOP>},
    {ecGETCH,         &OnManager<&QelIOManager::GETCH>},
    {ecPUTCH,         &OnManager<&QelIOManager::PUTCH>},
    {ecUNGETCH,       &OnManager<&QelIOManager::UNGETCH>},
    {ecCONVERTIN,     &OnManager<&QelIOManager::CONVERTIN>},
    {ecCONVERTOUT,    &OnManager<&QelIOManager::CONVERTOUT>},
    {ecGETCONVERTOUT, &OnManager<&QelIOManager::GETCONVERTOUT>},
    {ecGETCONVERTIN,  &OnManager<&QelIOManager::GETCONVERTIN>},
    {ecRESET,         &OnManager<&QelIOManager::RESET>},
    {ecIOERR,         &OnManager<&QelIOManager::IOERR>},
    {ecIOCLEAR,       &OnManager<&QelIOManager::IOCLEAR>},
    {ecSETDFCOUT,     &OnManager<&QelIOManager::SETDFCOUT>},
    {ecSETDFCIN,      &OnManager<&QelIOManager::SETDFCIN>},
    {ecGETDFCOUT,     &OnManager<&QelIOManager::GETDFCOUT>},
    {ecGETDFCIN,      &OnManager<&QelIOManager::GETDFCIN>},
};

// The tag-text keywords (XM words), each a method of the running program's
// tag-text manager.
inline constexpr KeywordBinding kTagTextWords[] = {
    {ecXMSTART,       &OnManager<&QelXml::XMSTART>},
    {ecXMEND,         &OnManager<&QelXml::XMEND>},
    {ecXMWRITE,       &OnManager<&QelXml::XMWRITE>},
    {ecXMCLIP,        &OnManager<&QelXml::XMCLIP>},
    {ecXMUNCLIP,      &OnManager<&QelXml::XMUNCLIP>},
    {ecXMSKIP,        &OnManager<&QelXml::XMSKIP>},
    {ecXMREAD,        &OnManager<&QelXml::XMREAD>},
    {ecXMLABEL,       &OnManager<&QelXml::XMLABEL>},
};
