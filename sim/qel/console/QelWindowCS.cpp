/*
 * Gives a saved display its text form, its assignment from a char array, and the value-table
 * functions that reach it through a checked type-19 handle.
 */
#include "console/QelWindowCS.h"

#include "program/QelApp.h"
#include "values/ComplexObject.h"
#include "values/QelCharArray.h"

QelWindowCS::QelWindowCS(QelApp* owner, const MRect* r) : WindowCS(r), OwnedObject(owner) {}

std::string QelWindowCS::SValue(bool) const
{
    return TextForm();
}

bool QelWindowCS::SetValue(const QelPtr& v)
{
    if (v.type != qtCharArray || !v.ptr)
        return true;
    const auto* array = static_cast<const QelCharArray*>(static_cast<const ComplexObject*>(v.ptr));
    return ReadTextForm(array->MakeString());
}

QelWindowCS* QelWindowCS::FromHandle(const QelPtr& value)
{
    // Liveness is checked before the cast, which would otherwise read a freed object.
    if (value.type != qtDispInfo || !OwnedObject::IsAlive(value.ptr))
        return nullptr;
    return dynamic_cast<QelWindowCS*>(static_cast<OwnedObject*>(value.ptr));
}

namespace {

std::string SavedDisplayText(const QelPtr& value, bool braces)
{
    const QelWindowCS* saved = QelWindowCS::FromHandle(value);
    // A display that is gone still prints, as a pair of braces around the type name.
    return saved ? saved->SValue(braces) : std::string("{ ") + TypeNameOf(qtDispInfo) + " }";
}

bool AssignSavedDisplay(const QelPtr& target, const QelPtr& source)
{
    QelWindowCS* saved = QelWindowCS::FromHandle(target);
    // False when the target is gone. The source is resolved first, so SetValue sees the value
    // itself.
    return saved && saved->SetValue(source.Resolved());
}

}  // namespace

ValueKind SavedDisplayValueKind()
{
    ValueKind kind;
    kind.text = &SavedDisplayText;
    kind.assign = &AssignSavedDisplay;
    return kind;
}
