#pragma once

#include <string>

#include "console/TextDialogs.h"
#include "values/QelPtr.h"

// The one-line prompts for numbers and for any language value. Like the
// string prompt, each shows a double frame with its prompt as the label, lets
// the one-line editor edit the value's text inside, and puts the screen back
// before it returns: 1 when the user ended with Enter or line feed, 0 on
// Escape (the value is then left as it was).

// A real number; by default rows 2 to 4, columns 2 to 38.
class DoubleDialog : public _TextDialog {
public:
    DoubleDialog();
    short Execute() override { return 0; }
    // The line starts as the value printed with the format (one conversion of
    // a real; any other format prints as "%g"). On 1 the value is read back
    // from the edited text: a text without a number gives 0.
    virtual short Execute(const char* prompt, const char* format, double& value);
};

// An integer; by default rows 2 to 4, columns 5 to 30.
class IntDialog : public _TextDialog {
public:
    IntDialog();
    short Execute() override { return 0; }
    // The line starts as the value in decimal. On 1 the value is read back
    // from the edited text: a text that does not start with a number gives 0.
    virtual short Execute(const char* prompt, int& value);
};

// The value of a language variable, edited in a framed line centred on the
// display. The caller sets the fields, then runs Execute.
class PtrDialog : public _TextDialog {
public:
    // 1 when the user ended with Enter or line feed on a text that is not
    // empty: the text has then been stored into the value (converted to its
    // type). Otherwise 0 and the value unchanged.
    short Execute() override;

    // Window height with the frame: 3 or more, at most the display's height.
    int rows = 3;
    // Window width: 0 chooses 20 for a single number, else 38; then at least
    // 10 and the title's length + 4, at most the display's width - 2.
    int width = 0;
    std::string title;
    // The format the value is shown with (numbers only; empty: plain text).
    std::string format;
    // The variable edited; not owned.
    QelPtr value;
};
