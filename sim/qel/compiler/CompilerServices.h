#pragma once

#include <functional>
#include <string>

#include "values/QelPtr.h"

class Module;
class QelApp;

// What compiling needs of the XML subsystem; the XML subsystem fills these
// in when it starts, and an empty entry stands for a service that is not
// there. The console's Escape test, the exchange's poll and the OS display
// path are the loader's services (LoaderServices), which the OS fills in
// once for both steps of a build.
struct CompilerServices {
    // Records in an XML value the module and program in which it binds
    // names (before its text is read at the end of the build).
    std::function<void(const QelPtr& xml, Module* module, QelApp* program)> bindXml;
    // The reply text of an XML value whose text was refused.
    std::function<std::string(const QelPtr& xml)> xmlReply;
};

// The one set of services, shared by every build on the language thread.
CompilerServices& TheCompilerServices();
