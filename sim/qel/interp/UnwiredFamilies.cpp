// The families whose subsystems are not built yet: every number of theirs
// ends a program with "Keyword not available: <keyword>". A subsystem that
// wires its family removes the family's stub here and defines the function
// beside its manager (see KeywordFamilies.h).
#include "interp/KeywordFamilies.h"

// RtgManager
KeywordHandler RtgManagerHandler(ExecCode)
{
    return &KeywordNotAvailable;
}

// StabilityTracking
KeywordHandler StabilityTrackingHandler(ExecCode)
{
    return &KeywordNotAvailable;
}

// CurveFit
KeywordHandler CurveFitHandler(ExecCode)
{
    return &KeywordNotAvailable;
}

// CurveMath
KeywordHandler CurveMathHandler(ExecCode)
{
    return &KeywordNotAvailable;
}

// RemoteVariables
KeywordHandler RemoteVariablesHandler(ExecCode)
{
    return &KeywordNotAvailable;
}

// XmlDocuments
KeywordHandler XmlDocumentsHandler(ExecCode)
{
    return &KeywordNotAvailable;
}
