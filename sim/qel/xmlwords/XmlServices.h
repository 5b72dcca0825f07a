#pragma once

#include "values/MakeInfo.h"
#include "values/QelPtr.h"

class QelApp;

// Attaches the XML subsystem to the parts that reach it through seams: STRUCT
// values set from tag text, the compiler's initialisation of declared XML
// values, and READLINE into an XML value. The OS installs them when it
// starts; tests that need them install them themselves.
void InstallXmlServices();

// A new, empty XML object for the value factory (type 27).
void* MakeXMLInfo(const MakeInfo& request);

// Before a program sets an XML object (= and a declared object's initial
// text): the object runs its bound functions, and takes the defining
// program of tag text assigned to it, through that program's OS.
void XMLSetBy(const QelPtr& xml, QelApp& program);
