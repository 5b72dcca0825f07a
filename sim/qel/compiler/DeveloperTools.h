#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// Symbols about to be destroyed (those of modules that go, or of a program
// that ends) leave the cross-reference sets of every symbol of the programs
// from first down the chain, so that no set names a symbol that is gone.
void ForgetCrossReferences(QelApp* first, const std::function<bool(const SymbolNode*)>& gone);

// ---- the viewers -------------------------------------------------------------
// The error viewer: the error text of a failed build as a pick menu, from
// which soft key 1 (View) opens the source file at the error, soft key 3
// (Debug, only with a program) browses the program's symbols, and soft key 5
// or Escape leave; the console window is then the whole display, cleared.
void ViewErrors(IOPath* errors, QelApp* app);
// Reads, from the path's read position on, through the next "Module: "
// (any case), then the source file's name (in double quotes) and the byte
// position; false when any of the three is missing.
bool ReadErrorSource(IOPath* errors, std::string& file, unsigned long& position);
// The symbol browser on the program.
void ExecDebug(QelApp* app);

// What the viewers show their lists and files with. The editor installs
// them; while the pick menu is missing, the viewers show nothing.
struct ToolViews {
    // A pick menu in select mode: opens the window with its frame and labels,
    // lists the path's text and gives the key that ended it, Escape or one of
    // the 0-ended exit keys; afterwards the path's read position is at the
    // start of the highlighted line. softKeys, when not empty, are the labels
    // of f1 to f5 to show in place of the menu's own.
    std::function<short(WindInfo& window, IOPath* text, const short* exitKeys,
                        const std::vector<std::string>& softKeys)>
        pickMenu;
    // The file viewer: the device file, read-only, from the byte position.
    std::function<void(const std::string& file, unsigned long position)> fileView;
};
ToolViews& DeveloperToolViews();

// ---- keywords ----------------------------------------------------------------
void ExecDebugKeyword(QelApp& app);  // DEBUG
void ExecDebugV(QelApp& app);        // DEBUGV ( errors -- )
void ExecXref(QelApp& app);          // XREF ( file out -- )
void ExecUses(QelApp& app);          // USES
void ExecFindAddr(QelApp& app);      // FINDADDR ( name [sys] -- value 0 | code -1 | 1 )
void ExecFindToken(QelApp& app);     // FINDTOKEN ( flags address sys -- )
void ExecQel(QelApp& app);           // QEL ( [destination] -- )
void ExecStrip(QelApp& app);         // STRIP
