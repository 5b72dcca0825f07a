// The formatted keywords of QelIOManager: PRINT, SPRINT, ENTER, SENTER and
// READLINE, over the format interpreters.
#include "iowords/QelIOManager.h"

#include "program/QelApp.h"
#include "io/CArrayPath.h"
#include "io/DefaultLoader.h"
#include "io/FormatIn.h"
#include "io/FormatOut.h"
#include "values/Stack.h"

void QelIOManager::_Print(IOPath* output)
{
    PrintFromStack(stack(), output);
}

long QelIOManager::_Enter(IOPath* input)
{
    return EnterFromStack(stack(), input, IOServices::Installed().lineEditor);
}

void QelIOManager::PRINT()
{
    _Print(stack().PopPathOptional(app_->OS() ? app_->OS()->GetDisplayPath() : nullptr));
}

void QelIOManager::SPRINT()
{
    // A char array is appended to; with neither array nor path the items
    // are still used up and the text goes nowhere.
    CArrayPath chars{IOPath::Unlisted{}};
    _Print(stack().PopPathOrChar(chars));
}

void QelIOManager::ENTER()
{
    IOPath* input = stack().PopPathOptional(app_->OS() ? app_->OS()->GetKbdPath() : nullptr);
    stack().Push(_Enter(input));
}

void QelIOManager::SENTER()
{
    // Without an array or path the user edits a line as for the keyboard.
    CArrayPath chars;
    IOPath* input = stack().PopPathOrChar(chars);
    stack().Push(_Enter(input));
}

void QelIOManager::READLINE()
{
    IOPath* input = stack().PopPathOptional(app_->OS() ? app_->OS()->GetKbdPath() : nullptr);
    ReadLineFromStack(stack(), input, IOServices::Installed().lineEditor);
}
