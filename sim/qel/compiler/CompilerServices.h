#pragma once

#include <functional>
#include <string>

#include "values/QelPtr.h"

class IOPath;
class Module;
class QelApp;

// What building a program needs of the subsystems around the compiler: the
// console's Escape test, the exchange's poll, the OS display path, and the
// XML values' binding context and reply. The console, the exchange, the OS
// object and the XML subsystem fill these in when they start; an empty entry
// stands for a service that has nothing to offer.
struct CompilerServices {
    // IsEscKey: lets the OS serve its events once; true when Escape was
    // waiting (it is then taken from the key queue).
    std::function<bool()> escapePressed;
    // RemoteManager::Process: serves the PC link once.
    std::function<void()> serveRemote;
    // The OS display path, which shows the progress characters.
    std::function<IOPath*()> display;
    // Records in an XML value the module and program in which it binds
    // names (before its text is read at the end of the build).
    std::function<void(const QelPtr& xml, Module* module, QelApp* program)> bindXml;
    // The reply text of an XML value whose text was refused.
    std::function<std::string(const QelPtr& xml)> xmlReply;
};

// The one set of services, shared by every build on the language thread.
CompilerServices& TheCompilerServices();
