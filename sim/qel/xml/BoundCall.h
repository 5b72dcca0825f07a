#pragma once

#include <cstdint>
#include <string>

#include "values/QelPtr.h"

class Fct;
class QelApp;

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

// What the node model needs of the programs to run the functions bound to
// nodes, and of the console for the value dialog. The program side
// implements it, one per OS. A document is handed it by every program that
// works on it (its XM keywords, a store into it, its initial text), however
// the document came to be; a copy takes its source's, and every node shares
// its root's. Only tag text of a defining run binds functions, and such a
// run is started by a program that handed its runner first, so a node with
// a bound function always has one. A document that was never handed one
// runs no bound function, defines nothing when tag text is assigned to it,
// and opens no value dialog.
class BoundCalls {
public:
    virtual ~BoundCalls() = default;

    // Runs a bound function on the innermost running program (nothing
    // without one). The program's operand stack is saved and emptied; the id
    // is pushed when given, and when text is given a CHAR array holding it is
    // pushed on top, whose content becomes the text afterwards. That array
    // outlives the call: a pointer the function keeps to it stays usable, and
    // sees the text of a later call. The saved stack is put back however the
    // call ends, so whatever the function leaves is dropped.
    virtual void Run(Fct* fct, const int32_t* id, std::string* text) = 0;
    // The program that defines when tag text is assigned to a document: the
    // running program of system level 0.
    virtual QelApp* DefiningProgram() = 0;
    // Makes the whole display the console window (before an edit function).
    virtual void ConsoleWindow() = 0;
    // The one-line editor of a language variable's value, labelled with the
    // node's display name: what the pointer-dialog marker opens. The edited
    // text is stored into the variable; nothing for no variable.
    virtual void EditValue(const std::string& label, const QelPtr& variable) = 0;
};

// Runs the function through calls; nothing without calls or function.
void RunBoundFunction(BoundCalls* calls, Fct* fct, const int32_t* id, std::string* text);
