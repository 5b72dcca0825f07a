#include "xml/NodeAttr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "io/FormatOut.h"
#include "values/QelArray.h"
#include "values/TextUtils.h"

namespace {

bool Has(const std::string& letters, char c)
{
    return letters.find(c) != std::string::npos;
}

// The text of one value as a node shows it.
std::string ValueText(const QelPtr& value, const std::string& format)
{
    return format.empty() ? value.SValue(true) : FormattedOut(value, format);
}

}  // namespace

void NodeAttr::SetFrom(const std::string& letters)
{
    if (Has(letters, 'r'))
        access = 1;
    else if (Has(letters, 'R'))
        access = 2;
    else if (Has(letters, 'D'))
        access = -1;
    else if (Has(letters, 'd'))
        access = 0;
    if (Has(letters, 'h'))
        hidden = true;
    if (Has(letters, 'i'))
        hidden = false;
    if (Has(letters, 'H'))
        hideSubNodes = true;
    if (Has(letters, 'I'))
        hideSubNodes = false;
    if (Has(letters, 'e'))
        noEdit = true;
    if (Has(letters, 'E'))
        noEdit = false;
    if (Has(letters, 'c'))
        alwaysChanged = false;
    if (Has(letters, 'C'))
        alwaysChanged = true;
    if (Has(letters, 'W'))
        write = true;
    if (Has(letters, 'X'))
        write = false;
}

void NodeAttr::Reset()
{
    addr.Reset();
    nodes.Reset();
    nodeArray.Reset();
    subNodeArray.Reset();
    access = 0;
    hidden = false;
    hideSubNodes = false;
    isArray = false;
    isToggle = false;
    toggleList.clear();
    fmtOut.clear();
    fmtIn.clear();
    editFct = QelPtr();
    readFct = QelPtr();
    writeFct = QelPtr();
    onReadFct = QelPtr();
    onWriteFct = QelPtr();
    onCicFct = QelPtr();
}

int32_t NodeAttr::ValForBool(const std::string& text)
{
    if (text.empty())
        return 0;
    if (toggleList.size() > 1) {
        if (jstricmp(text, toggleList[0]) == 0)
            return 0;
        if (jstricmp(text, toggleList[1]) == 0)
            return 1;
    }
    if (std::isdigit(static_cast<unsigned char>(text[0])))
        return std::atoi(text.c_str());
    const std::string upper = UpperCaseCopy(text);
    return upper[0] == 'Y' || upper == "YES" || upper == "ON" || upper == "TRUE" || upper == "OK" ? 1 : 0;
}

int32_t NodeAttr::ValForOneOf(const std::string& text)
{
    QelArray* array = IsArray(indexOfArray.FinalItem());
    if (!array)
        return 1;
    for (uint32_t i = 0; i < array->Ready(); ++i) {
        const QelPtr element = array->GetPtr(i).Resolved();
        // A text element matches its quoted text form or its plain text.
        if (jstricmp(text, element.SValue(true)) == 0 || jstricmp(text, element.SValue(false)) == 0)
            return static_cast<int32_t>(i + 1);
    }
    return 1;
}

std::string NodeAttr::GetValue(const QelPtr& value)
{
    if (isIndexOf) {
        if (QelArray* array = IsArray(indexOfArray.FinalItem())) {
            long i = std::max(value.LValue(), 1L);
            i = std::min(i, static_cast<long>(array->Ready()));
            // An empty array gives its spare element.
            const QelPtr element = array->GetPtr(static_cast<uint32_t>(i - 1)).Resolved();
            return ValueText(element, fmtOut);
        }
    }
    std::string text = ValueText(value, fmtOut);
    if (isToggle && toggleList.size() > 1) {
        Trim(text);
        return text.empty() || std::atoi(text.c_str()) == 0 ? toggleList[0] : toggleList[1];
    }
    return text;
}
