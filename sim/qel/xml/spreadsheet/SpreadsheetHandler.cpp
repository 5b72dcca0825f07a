// The XL keywords' entry from the dispatch table: each number calls its
// method of the running program's spreadsheet manager.
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"
#include "xml/spreadsheet/QelAppXLManager.h"

namespace {

template <void (QelAppXLManager::*Method)()>
void SpreadsheetWord(QelApp& app, ExecFrame&, ExecCode)
{
    (app.Manager<QelAppXLManager>().*Method)();
}

}  // namespace

KeywordHandler SpreadsheetHandler(ExecCode code)
{
    switch (code) {
    case ecXLOPEN: return &SpreadsheetWord<&QelAppXLManager::XLOPEN>;
    case ecXLADDCOL: return &SpreadsheetWord<&QelAppXLManager::XLADDCOL>;
    case ecXLADDCONTROL: return &SpreadsheetWord<&QelAppXLManager::XLADDCONTROL>;
    case ecXLPREP: return &SpreadsheetWord<&QelAppXLManager::XLPREP>;
    case ecXLADDOBS: return &SpreadsheetWord<&QelAppXLManager::XLADDOBS>;
    case ecXLADDITEMS: return &SpreadsheetWord<&QelAppXLManager::XLADDITEMS>;
    case ecXLCLOSE: return &SpreadsheetWord<&QelAppXLManager::XLCLOSE>;
    case ecXLREOPEN: return &SpreadsheetWord<&QelAppXLManager::XLREOPEN>;
    default: return &KeywordNotAvailable;
    }
}
