#pragma once

#include "values/MakeInfo.h"

// Attaches the XML subsystem to the parts that reach it through seams: STRUCT
// values set from tag text, the compiler's initialisation of declared XML
// values, and READLINE into an XML value. The OS installs them when it
// starts; tests that need them install them themselves.
void InstallXmlServices();

// A new, empty XML object for the value factory (type 27).
void* MakeXMLInfo(const MakeInfo& request);
