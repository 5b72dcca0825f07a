#pragma once

#include <cstdint>
#include <functional>

#include "compiler/ExecCode.h"

class IOPath;
class Module;
class QelApp;
class QelArray;
class SymbolNode;
class XrefInfo;
struct WindInfo;

// The developer tools: listings of a program's symbols and cross
// references, symbol and address look-ups, the removal of symbol tables and
// the symbol browser. Language thread only.

// ---- listings ----------------------------------------------------------------
// MODULE="name", :PUBCOUNT n and :PRIVCOUNT n, one line each.
void PrintModSizes(Module* m, IOPath* out);
// For every module, its private then its public list: each symbol that
// uses others (or is used, after a build with cross-referencing), a
// SYMBOL= line with its name, then the names of its set, one per line.
void PrintUsesSysByModule(QelApp* app, IOPath* out);
// The names of the set's symbols, one per line.
void PrintUsesXrefNode(const XrefInfo& users, IOPath* out);
// Appends each symbol's type code to types and the address of its value to
// addresses.
void PrintUsesToArrays(const XrefInfo& users, QelArray* types, QelArray* addresses);
// Writes the text and a line feed to the path out, unless it is null or in
// error (the dictionary's traversal calls it for every keyword).
void QelCallBack(void* out, const char* text);
// The cross-reference listing of a program built with cross-referencing on:
// its public, private and (module by module) static symbols with their users.
void XrefTable(QelApp* app, IOPath* out);
// One listing of the symbol browser, for the letter chosen in its menu
// (A C D F L M P U Y Z; any other letter writes nothing). target is the
// program browsed, caller the one that runs DEBUG (A lists the running
// programs from it).
void WriteDebugListing(QelApp* target, QelApp* caller, char letter, IOPath* out);

// ---- look-ups and changes ----------------------------------------------------
// Pops [program number] and a name and looks the name up in that program
// (else the given one): its private symbols, the public ones down the chain,
// then the keywords. 1 with the symbol, -1 with the keyword's number, 0 when
// not found.
short PopGetSymbol(QelApp* app, SymbolNode** symbol, ExecCode* code);
// Deletes every private and public symbol of every module of the program
// and clears its trees; the static symbols stay.
void StripDebug(QelApp* app);

// ---- the viewers -------------------------------------------------------------
// The error text of a failed build, shown to the user (the program, when
// given, may be browsed from there).
void ViewErrors(IOPath* errors, QelApp* app);
// The symbol browser on the program.
void ExecDebug(QelApp* app);

// The pick menu the symbol browser shows its menu and listings in (the
// editor's StdMenu in select mode): opens the window with its frame and
// labels, lists the path's text and gives the key that ended the menu,
// Escape or one of the 0-ended exit keys; afterwards the path's read position
// is at the start of the highlighted line. The editor installs it; while none
// is installed the browser ends at once.
using DebugPickMenu = std::function<short(WindInfo& window, IOPath* text, const short* exitKeys)>;
void SetDebugPickMenu(DebugPickMenu menu);

// ---- keywords ----------------------------------------------------------------
void ExecDebugKeyword(QelApp& app);  // DEBUG
void ExecDebugV(QelApp& app);        // DEBUGV ( errors -- )
void ExecXref(QelApp& app);          // XREF ( file out -- )
void ExecUses(QelApp& app);          // USES
void ExecFindAddr(QelApp& app);      // FINDADDR ( name [sys] -- value 0 | code -1 | 1 )
void ExecFindToken(QelApp& app);     // FINDTOKEN ( flags address sys -- )
void ExecQel(QelApp& app);           // QEL ( [destination] -- )
void ExecStrip(QelApp& app);         // STRIP
