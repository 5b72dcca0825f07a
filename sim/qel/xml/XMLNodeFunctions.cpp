// The functions bound to a node: when they run and what they are given.
#include "values/QelArray.h"
#include "xml/BoundCall.h"
#include "xml/XMLNode.h"

// A dialog marker runs nothing: it opens an edit of the bound variable, and only when there is a
// calls object. Any other binding is run with this node's id and no text.
void XMLNode::_ExecFct(const QelPtr& binding)
{
    if (IsPtrDialogMarker(binding)) {
        if (calls)
            calls->EditValue(DisplayName(), attr.Extra().addr.FinalItem());
        return;
    }
    RunBoundFunction(calls, GetFct(binding), &id, nullptr);
}

// The caller's string goes along by address, so the function can rewrite it in place, as
// _BuildTreeValueFct relies on.
void XMLNode::_ExecFct(const QelPtr& binding, std::string& text)
{
    RunBoundFunction(calls, GetFct(binding), &id, &text);
}

void XMLNode::ExecFct(const QelPtr& binding)
{
    if (calls)
        calls->ConsoleWindow();
    _ExecFct(binding);
}

bool XMLNode::ExecEditFct()
{
    if (!IsEditable())
        return false;
    bool edited = false;
    if (GetFct(_EditFct()) || IsPtrDialogMarker(_EditFct())) {
        const QelPtr binding = _EditFct();
        ExecFct(binding);
        edited = true;
    } else {
        edited = OneOfNextVal();
    }
    if (!edited)
        return false;
    // Reached only after an edit, so a refused one triggers no functions. The write function runs
    // before the changed functions of this node and its ancestors.
    _ExecFct(attr.Extra().onWriteFct);
    ExecAncestorsChangedFcts();
    return true;
}

bool XMLNode::OneOfNextVal()
{
    QelPtr variable = attr.Extra().addr.FinalItem();
    if (attr.isToggle) {
        variable.SetValue(variable.LValue() == 0 ? 1L : 0L);
        return true;
    }
    if (!attr.isIndexOf)
        return false;
    QelArray* array = IsArray(attr.Extra().indexOfArray.FinalItem());
    if (!array)
        return false;
    const long ready = static_cast<long>(array->Ready());
    long next = variable.LValue() + 1;
    // Steps round the array from 1: with 5 entries ready, 5 becomes 6 and wraps to 1, while -3
    // becomes -2 and goes to 5.
    if (next > ready)
        next = 1;
    if (next < 1)
        next = ready;
    variable.SetValue(next);
    return true;
}

void XMLNode::ExecChangedFctIF()
{
    _ExecFct(attr.Extra().onCicFct);
}

void XMLNode::ExecAncestorsChangedFcts()
{
    // Every function on the way up gets the id of the node that changed, not that of the node it
    // is bound to.
    const int32_t changed = id;
    for (XMLNode* node = this; node; node = node->Parent())
        RunBoundFunction(node->calls, GetFct(node->attr.Extra().onCicFct), &changed, nullptr);
}
