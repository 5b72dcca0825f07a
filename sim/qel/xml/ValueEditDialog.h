#pragma once

#include <string>

#include "values/QelPtr.h"

// The one-line editor of a language variable's value, labelled with the
// node's display name: what an "edit" binding of -1 opens. The edited text
// is stored into the variable.
void EditValueDialog(const std::string& label, const QelPtr& variable);
