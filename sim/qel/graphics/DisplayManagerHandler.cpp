// The graphics keywords' entry from the dispatch table: each number calls
// its method of the OS's display manager with the program's operand stack.
#include "graphics/DispManager.h"
#include "program/KeywordFamilies.h"
#include "program/QelApp.h"

namespace {

// Method is a template argument, so each keyword gets a plain function of its own that fits
// KeywordHandler without carrying any state. The frame and the code are unused: the method was
// settled when DisplayManagerHandler picked the instance.
template <void (DispManager::*Method)(Stack&)>
void DisplayWord(QelApp& app, ExecFrame&, ExecCode)
{
    // Without an OS the keyword does nothing and its arguments stay on the stack. With one, each
    // call asks the OS for its manager, so the port GSETPORT selects is the one a later GDRAW
    // uses: both reach the same DispManager.
    if (OSServices* os = app.OS())
        (os->Service<DispManager>().*Method)(app.OperandStack());
}

}  // namespace

// Maps a number to its handler without running it; null means the number is not a display keyword.
// The pairs repeat those of kDisplayWords in DisplayBindings.h, so a keyword added to one belongs
// in the other too.
KeywordHandler DisplayManagerHandler(ExecCode code)
{
    switch (code) {
    case ecALPHA: return &DisplayWord<&DispManager::ALPHA>;
    case ecGETALPHA: return &DisplayWord<&DispManager::GETALPHA>;
    case ecDISPUPDATE: return &DisplayWord<&DispManager::DISPUPDATE>;
    case ecGTMODE: return &DisplayWord<&DispManager::GTMODE>;
    case ecGTMDGET: return &DisplayWord<&DispManager::GTMDGET>;
    case ecBACKLIGHT: return &DisplayWord<&DispManager::BACKLIGHT>;
    case ecISBACKLIGHT: return &DisplayWord<&DispManager::ISBACKLIGHT>;
    case ecCONTRAST: return &DisplayWord<&DispManager::CONTRAST>;
    case ecGETCONTRAST: return &DisplayWord<&DispManager::GETCONTRAST>;
    case ecGSTATUS: return &DisplayWord<&DispManager::GSTATUS>;
    case ecGSETPORT: return &DisplayWord<&DispManager::GSETPORT>;
    case ecGGETPORT: return &DisplayWord<&DispManager::GGETPORT>;
    case ecGSHOWPORT: return &DisplayWord<&DispManager::GSHOWPORT>;
    case ecGRAPH: return &DisplayWord<&DispManager::GRAPH>;
    case ecGETGRAPH: return &DisplayWord<&DispManager::GETGRAPH>;
    case ecGHEIGHT: return &DisplayWord<&DispManager::GHEIGHT>;
    case ecGWIDTH: return &DisplayWord<&DispManager::GWIDTH>;
    case ecGWINDOW: return &DisplayWord<&DispManager::GWINDOW>;
    case ecGWIGET: return &DisplayWord<&DispManager::GWIGET>;
    case ecGINIT: return &DisplayWord<&DispManager::GINIT>;
    case ecGMODE: return &DisplayWord<&DispManager::GMODE>;
    case ecGMDGET: return &DisplayWord<&DispManager::GMDGET>;
    case ecGSCALE: return &DisplayWord<&DispManager::GSCALE>;
    case ecGSCGET: return &DisplayWord<&DispManager::GSCGET>;
    case ecGRMOVE: return &DisplayWord<&DispManager::GRMOVE>;
    case ecGMOVE: return &DisplayWord<&DispManager::GMOVE>;
    case ecGWHERE: return &DisplayWord<&DispManager::GWHERE>;
    case ecGRDRAW: return &DisplayWord<&DispManager::GRDRAW>;
    case ecGDRAW: return &DisplayWord<&DispManager::GDRAW>;
    // For example, ecGPLOT yields the DisplayWord instance for GPLOT; calling that later pops the
    // two arrays and the symbol from the app's operand stack.
    case ecGPLOT: return &DisplayWord<&DispManager::GPLOT>;
    case ecGICON: return &DisplayWord<&DispManager::GICON>;
    case ecGCLEAR: return &DisplayWord<&DispManager::GCLEAR>;
    case ecGBOX: return &DisplayWord<&DispManager::GBOX>;
    case ecGSHIFT: return &DisplayWord<&DispManager::GSHIFT>;
    case ecGISIZE: return &DisplayWord<&DispManager::GISIZE>;
    case ecGIGET: return &DisplayWord<&DispManager::GIGET>;
    case ecGIPUT: return &DisplayWord<&DispManager::GIPUT>;
    case ecGPGET: return &DisplayWord<&DispManager::GPGET>;
    case ecGPPUT: return &DisplayWord<&DispManager::GPPUT>;
    case ecGSCROLL: return &DisplayWord<&DispManager::GSCROLL>;
    case ecGLABEL: return &DisplayWord<&DispManager::GLABEL>;
    case ecGLSIZE: return &DisplayWord<&DispManager::GLSIZE>;
    case ecGLORG: return &DisplayWord<&DispManager::GLORG>;
    // A wrong pairing still compiles, since the methods share one signature; compare the names on
    // both sides when adding a case.
    case ecGLDIR: return &DisplayWord<&DispManager::GLDIR>;
    default: return nullptr;   // another family's number
    }
}
