#pragma once

#include "compiler/KeywordBinding.h"
#include "graphics/DispManager.h"

// The display and graphics keywords (ALPHA ... GLDIR), each a method of the
// OS's display manager given the program's operand stack.
// Merged into the dispatch table by os/KeywordDispatch.cpp.
inline constexpr KeywordBinding kDisplayWords[] = {
    {ecALPHA,       &OnService<&DispManager::ALPHA>},
    {ecGETALPHA,    &OnService<&DispManager::GETALPHA>},
    {ecDISPUPDATE,  &OnService<&DispManager::DISPUPDATE>},
    {ecGTMODE,      &OnService<&DispManager::GTMODE>},
    {ecGTMDGET,     &OnService<&DispManager::GTMDGET>},
    {ecBACKLIGHT,   &OnService<&DispManager::BACKLIGHT>},
    {ecISBACKLIGHT, &OnService<&DispManager::ISBACKLIGHT>},
    {ecCONTRAST,    &OnService<&DispManager::CONTRAST>},
    {ecGETCONTRAST, &OnService<&DispManager::GETCONTRAST>},
    {ecGSTATUS,     &OnService<&DispManager::GSTATUS>},
    {ecGSETPORT,    &OnService<&DispManager::GSETPORT>},
    {ecGGETPORT,    &OnService<&DispManager::GGETPORT>},
    {ecGSHOWPORT,   &OnService<&DispManager::GSHOWPORT>},
    {ecGRAPH,       &OnService<&DispManager::GRAPH>},
    {ecGETGRAPH,    &OnService<&DispManager::GETGRAPH>},
    {ecGHEIGHT,     &OnService<&DispManager::GHEIGHT>},
    {ecGWIDTH,      &OnService<&DispManager::GWIDTH>},
    {ecGWINDOW,     &OnService<&DispManager::GWINDOW>},
    {ecGWIGET,      &OnService<&DispManager::GWIGET>},
    {ecGINIT,       &OnService<&DispManager::GINIT>},
    {ecGMODE,       &OnService<&DispManager::GMODE>},
    {ecGMDGET,      &OnService<&DispManager::GMDGET>},
    {ecGSCALE,      &OnService<&DispManager::GSCALE>},
    {ecGSCGET,      &OnService<&DispManager::GSCGET>},
    {ecGRMOVE,      &OnService<&DispManager::GRMOVE>},
    {ecGMOVE,       &OnService<&DispManager::GMOVE>},
    {ecGWHERE,      &OnService<&DispManager::GWHERE>},
    {ecGRDRAW,      &OnService<&DispManager::GRDRAW>},
    {ecGDRAW,       &OnService<&DispManager::GDRAW>},
    {ecGPLOT,       &OnService<&DispManager::GPLOT>},
    {ecGICON,       &OnService<&DispManager::GICON>},
    {ecGCLEAR,      &OnService<&DispManager::GCLEAR>},
    {ecGBOX,        &OnService<&DispManager::GBOX>},
    {ecGSHIFT,      &OnService<&DispManager::GSHIFT>},
    {ecGISIZE,      &OnService<&DispManager::GISIZE>},
    {ecGIGET,       &OnService<&DispManager::GIGET>},
    {ecGIPUT,       &OnService<&DispManager::GIPUT>},
    {ecGPGET,       &OnService<&DispManager::GPGET>},
    {ecGPPUT,       &OnService<&DispManager::GPPUT>},
    {ecGSCROLL,     &OnService<&DispManager::GSCROLL>},
    {ecGLABEL,      &OnService<&DispManager::GLABEL>},
    {ecGLSIZE,      &OnService<&DispManager::GLSIZE>},
    {ecGLORG,       &OnService<&DispManager::GLORG>},
    {ecGLDIR,       &OnService<&DispManager::GLDIR>},
};
