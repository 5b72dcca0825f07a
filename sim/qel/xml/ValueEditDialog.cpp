#include "xml/ValueEditDialog.h"

// The console's value prompt is not part of this build yet: the dialog
// leaves the variable as it is.
void EditValueDialog(const std::string&, const QelPtr&) {}
