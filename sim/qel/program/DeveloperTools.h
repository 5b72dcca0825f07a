#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "compiler/ExecCode.h"

class IOPath;
class Module;
class QelApp;
class QelArray;
class SymbolNode;
class XrefInfo;

// The developer tools: listings of a program's symbols and cross
// references, symbol and address look-ups and the removal of symbol tables.
// Their viewers (the error viewer and the symbol browser) are in
// editor/DeveloperViewers.h. Language thread only.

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
// The name of a program: the name of its first module ("" for none).
std::string ProgramName(const QelApp* app);
// The program of that system level, else the caller.
QelApp* ProgramOfLevel(QelApp* caller, int16_t sys);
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

// ---- keywords ----------------------------------------------------------------
void ExecXref(QelApp& app);          // XREF ( file out -- )
void ExecUses(QelApp& app);          // USES
void ExecFindAddr(QelApp& app);      // FINDADDR ( name [sys] -- value 0 | code -1 | 1 )
void ExecFindToken(QelApp& app);     // FINDTOKEN ( flags address sys -- )
void ExecQel(QelApp& app);           // QEL ( [destination] -- )
void ExecStrip(QelApp& app);         // STRIP
