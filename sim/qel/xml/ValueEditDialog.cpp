/*
 * Runs a pointer dialog, titled with the label, on a variable that is not empty.
 */
#include "xml/ValueEditDialog.h"

#include "console/ValuePrompts.h"

void EditValueDialog(const std::string& label, const QelPtr& variable)
{
    if (variable.IsEmpty())
        return;
    PtrDialog dialog;
    dialog.title = label;
    dialog.value = variable;
    dialog.Execute();
}
