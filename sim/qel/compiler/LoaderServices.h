#pragma once

#include <functional>
#include <vector>

#include "values/QelPtr.h"

class CompileTarget;
class IOPath;

// What the loader needs of the OS and of the subsystems around it. The OS
// keeps one set among its services and fills it in when it starts the
// language; the loader reaches it through the program it builds into
// (CompileTarget::Loader). An empty entry stands for a service that is not
// there:
// - the four OS paths that become the symbols KBD, ARGS, LCD and COMM of a
//   program's first module (an empty entry enters the symbol with no path);
//   the display also receives :PRINT texts and the progress character;
// - the Escape check made between two directives (IsEscKey: lets the OS
//   serve its pending events once and takes a waiting Escape key); empty:
//   loading is never aborted;
// - the exchange poll made once per parsed source (RemoteManager::Process);
// - the coefficient definition of a curve-fit value (PolyFct::Define with the
//   list, c0 first); empty: the coefficients are read and dropped.
struct LoaderServices {
    std::function<IOPath*()> keyboard;
    std::function<IOPath*()> arguments;
    std::function<IOPath*()> display;
    std::function<IOPath*()> serial;
    std::function<bool()> escapePressed;
    std::function<void()> remoteProcess;
    std::function<void(const QelPtr& curveFit, std::vector<double>& coefficients)> defineCurveFit;
};

// The target's loader services; an empty set when it has none.
const LoaderServices& LoaderOf(const CompileTarget* target);
