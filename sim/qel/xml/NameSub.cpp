/*
 * Turns a dotted path into a base variable and a list of 1-based steps, and later replays those
 * steps to reach the current value. Process checks the path against the values as they stand when
 * it runs. FinalItem uses just the recorded numbers, resolving pointers again at each step.
 */
#include "xml/NameSub.h"

#include <cstdlib>

#include "program/QelApp.h"
#include "values/JParseTool.h"
#include "values/Module.h"
#include "values/QelArray.h"
#include "values/UserStruct.h"

namespace {

const UserStruct* AsStructValue(const QelPtr& value)
{
    if (value.type != qtUserStruct || !value.ptr)
        return nullptr;
    // The cast goes through ComplexObject because the handle holds the address of that part, which
    // need not equal the UserStruct address.
    return static_cast<const UserStruct*>(static_cast<const ComplexObject*>(value.ptr));
}

}  // namespace

bool LookupTagName(const std::string& name, Module* module, QelApp* privateApp, QelApp* app, QelPtr& value)
{
    if (module && module->findStatic(name.c_str(), value))
        return true;
    if (privateApp && privateApp->SearchPrivate(name.c_str(), value))
        return true;
    return app && app->SearchPrivPub(name.c_str(), value);
}

void NameSub::_NameAndSub(const std::string& item, std::string& name, int32_t& sub)
{
    const size_t bracket = item.find('[');
    if (bracket == std::string::npos) {
        name = item;
        sub = 0;
        return;
    }
    // "temps[3]" gives "temps" and 3; atoi stops at the bracket, and a subscript that is no number
    // gives 0, which Process takes as none.
    name = item.substr(0, bracket);
    sub = static_cast<int32_t>(std::atoi(item.c_str() + bracket + 1));
    if (sub < 0)
        sub = 0;
}

// For rec[2].temps[3], with temps the second field of the STRUCT, subs becomes 2, 2, 3.
bool NameSub::Process(QelApp* program, Module* module, QelApp* privateApp, const std::string& path)
{
    subs.clear();
    app = program;
    base = QelPtr();

    ParseString elements;
    elements.delimiters = ".";
    elements.NextLine(path);
    QelPtr reached;
    for (unsigned i = 0; i < elements.Count(); ++i) {
        std::string name;
        int32_t sub = 0;
        _NameAndSub(elements.ItemString(i), name, sub);
        if (i == 0) {
            if (!LookupTagName(name, module, privateApp, program, base))
                return false;
            reached = base.Resolved();
        } else if (const UserStruct* record = AsStructValue(reached)) {
            // A name the STRUCT lacks is passed over.
            const long field = record->GetItemName(name);
            // GetItemName counts from 0, so one is added to match array subscripts; FinalItem can
            // then subtract one from any step without knowing its kind.
            if (field >= 0) {
                subs.push_back(static_cast<int32_t>(field + 1));
                reached = reached.GetSub(field).Resolved();
            }
        }
        if (sub > 0) {
            if (!IsArray(reached))
                return false;
            subs.push_back(sub);
            reached = reached.GetSub(sub - 1).Resolved();
        }
    }
    return true;
}

QelPtr NameSub::FinalItem() const
{
    QelPtr reached = base.Resolved();
    for (const int32_t s : subs) {
        if (reached.IsEmpty())
            break;
        reached = reached.GetSub(static_cast<long>(s) - 1).Resolved();
    }
    return reached;
}

void NameSub::Reset()
{
    subs.clear();
    base = QelPtr();
}

void NameSub::SetTo(const NameSub& first, const NameSub& second)
{
    *this = first.base.IsEmpty() ? second : first;
}
