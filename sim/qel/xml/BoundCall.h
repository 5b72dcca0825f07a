#pragma once

#include <cstdint>
#include <string>

#include "values/QelPtr.h"

class Fct;

// The function a binding holds, following pointer variables; null when it
// holds none (or the pointer-dialog marker).
Fct* GetFct(const QelPtr& binding);
// The handle is bound to something.
inline bool IsDefined(const QelPtr& binding) { return !binding.IsEmpty(); }

// The "edit" binding's marker that opens the value dialog on the node's
// variable instead of calling a function: a function handle whose address
// is all ones. It is never followed.
QelPtr PtrDialogMarker();
bool IsPtrDialogMarker(const QelPtr& binding);

// Runs a bound function on the innermost running program (nothing without
// one). The program's operand stack is saved and emptied; the id is pushed
// when given, and when text is given a CHAR array holding it is pushed on
// top, whose content becomes the text afterwards. That array outlives the
// call: a pointer the function keeps to it stays usable, and sees the text
// of a later call. The saved stack is put
// back however the call ends, so whatever the function leaves is dropped.
void RunBoundFunction(Fct* fct, const int32_t* id, std::string* text);
