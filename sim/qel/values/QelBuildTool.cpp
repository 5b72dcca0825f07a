/*
 * Fills a map from upper-case keyword to type code at construction; lookups fold the asked word to
 * upper case and search that map, so "int" finds "INT" and gives qtInt.
 */
#include "values/QelBuildTool.h"

#include "values/TextUtils.h"

QelBuildTool::QelBuildTool()
{
    const struct {
        const char* keyword;
        QelType type;
    } entries[] = {
        {"CHAR", qtChar}, {"INT", qtInt}, {"LONG", qtLong}, {"FLOAT", qtFloat}, {"DOUBLE", qtDouble},
        {"PTR", qtPtr}, {"FCT", qtFct}, {"PATH", qtIOPath}, {"EDIT", qtEditInfo}, {"A2D", qtA2dInfo},
        {"DISP", qtDispInfo}, {"FCTKEYS", qtSoftKeys}, {"LISTBOX", qtListBox}, {"RTGMGR", qtRTGMgr},
        {"NAMELIST", qtNameList}, {"STTR", qtStatTracker}, {"POLYFCT", qtCurveFit},
        {"RMTVARREG", qtRmtVarList}, {"XML", qtXMLInfo}, {"STRUCT", qtStructDef}, {"XLB", qtXLBuilder},
    };
    for (const auto& e : entries)
        _Add(e.keyword, e.type);
}

// The keyword is stored as given, so it must be in upper case or GetType cannot find it. The
// constructor's entries go in before a derived class can add its own, so those cannot be
// redefined.
void QelBuildTool::_Add(const char* keyword, QelType type)
{
    types_.emplace(keyword, type);   // keeps the first type of a keyword
}

QelType QelBuildTool::GetType(const char* word) const
{
    if (!word)
        return qtEmpty;
    const auto it = types_.find(UpperCaseCopy(word));
    return it == types_.end() ? qtEmpty : it->second;
}
