#pragma once

#include <string>

#include "console/WindowContent.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"
#include "values/ValueKinds.h"

class QelApp;

// The language's saved display (type 19, printed name DispInfo): a saved
// region with its console state, owned by the program that made it (GETDISP),
// drawn back and deleted by PUTDISP, or deleted undrawn when the program ends.
// A type-19 handle addresses it as an OwnedObject.
class QelWindowCS : public WindowCS, public OwnedObject {
public:
    QelWindowCS(QelApp* owner, const MRect* r);

    // The text form of the saved display; the flag is not used.
    std::string SValue(bool braces) const;
    // From a char array holding that text form: false when a part is missing
    // or short (what was read before it stays). Any other value changes
    // nothing and gives true.
    bool SetValue(const QelPtr& v);

    // The saved display a type-19 handle addresses, or null when the handle
    // is of another type or its object is gone.
    static QelWindowCS* FromHandle(const QelPtr& value);
};

// The row of the value table for type 19: the text form and assignment.
ValueKind SavedDisplayValueKind();
