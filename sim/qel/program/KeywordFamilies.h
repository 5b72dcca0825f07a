#pragma once

#include "program/KeywordDispatch.h"

// The keyword families that their own subsystems wire. Each function gives
// the handler of one number of its family and is defined in the subsystem's
// folder, beside the manager it calls; the dispatch table asks it once per
// number when the table is built. A family whose subsystem is not built yet
// is answered from program/UnwiredFamilies.cpp with KeywordNotAvailable.
//
// Adding a family's handlers: define its function in the subsystem, a switch
// that names every code of the family (those not built yet return
// &KeywordNotAvailable) and whose default returns nullptr, for other
// families' codes only: a keyword of the family left out of the switch then
// leaves a null entry in the dispatch table, which
// DispatchTable.EveryNumberHasAHandlerAndTheUnassignedOnesAreBadCodes
// reports. Remove the family's stub from UnwiredFamilies.cpp, and take its
// keywords out of tests/qel/interp/keywords_not_available.txt (the pinned
// list test fails until then).
KeywordHandler A2dManagerHandler(ExecCode code);         // ONA2D OFFA2D, AI words
KeywordHandler WindowWordsHandler(ExecCode code);        // SETCURSOR ... DISPHEIGHT, MESSBOX
KeywordHandler DisplayManagerHandler(ExecCode code);     // ALPHA ... GLDIR
KeywordHandler EditManagerHandler(ExecCode code);        // ED words
KeywordHandler CommManagerHandler(ExecCode code);        // serial words
KeywordHandler AnalogOutHandler(ExecCode code);          // AO words
KeywordHandler DigitalIOHandler(ExecCode code);          // DIO words, HSCOUNTS
KeywordHandler ListBoxesHandler(ExecCode code);          // LB words
KeywordHandler NameListsHandler(ExecCode code);          // NL words
KeywordHandler RtgManagerHandler(ExecCode code);         // RTG words
KeywordHandler StabilityTrackingHandler(ExecCode code);  // ST words
KeywordHandler CurveFitHandler(ExecCode code);           // CF words
KeywordHandler CurveMathHandler(ExecCode code);          // POLY REGRESS
KeywordHandler RemoteVariablesHandler(ExecCode code);    // RMT words
KeywordHandler XmlDocumentsHandler(ExecCode code);       // XMCLEAR ... XMVISIBLE
KeywordHandler NetworkHandler(ExecCode code);            // NT words
KeywordHandler SpreadsheetHandler(ExecCode code);        // XL words
