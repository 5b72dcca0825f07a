#pragma once

#include <cstdint>
#include <string>

class Fct;
class Module;
class QelApp;
class SymbolNode;
class SymbolTree;
struct LoaderServices;
struct QelPtr;

// What loading and compiling need of the program they build into: its
// chain of modules, its symbol trees, its entry function, the packed
// progress characters, the system level it builds at, and the device file
// system its sources come from. The program (QelApp) implements it; the
// loader and the compiler are handed it and never reach further.
class CompileTarget {
public:
    // The program itself, as the values made for it (MakeInfo) and the XML
    // values bound to it know it.
    virtual QelApp* Program() = 0;
    // What the loader needs of the OS the program runs under (its paths,
    // the Escape check, the exchange poll, curve-fit definitions); null
    // without an OS or before the OS installed them.
    virtual const LoaderServices* Loader() const = 0;

    // ---- modules ---------------------------------------------------------
    virtual Module* FirstModule() const = 0;
    virtual void SetFirstModule(Module* module) = 0;
    virtual int16_t NextModuleNumber() = 0;

    // ---- symbols ---------------------------------------------------------
    virtual SymbolNode* PrivateRoot() const = 0;
    virtual SymbolNode* PublicRoot() const = 0;
    // The trees themselves, to attach symbols to or to clear.
    virtual SymbolTree& PrivateTree() = 0;
    virtual SymbolTree& PublicTree() = 0;
    // The private tree, and the public trees down the chain of programs;
    // the found flag (through a pointer that may be null) is 1 with the
    // symbol as result, or 0 with the node where the search ended.
    virtual SymbolNode* SearchPrivate(const char* name, short* found) const = 0;
    virtual SymbolNode* FullPublicSearch(const char* name, short* found) const = 0;
    // 0 off; 1 while XREF builds the program; 2 while a LINK or a COMPILE
    // collects cross references.
    virtual uint32_t XrefMode() const = 0;
    virtual void SetXrefMode(uint32_t mode) = 0;

    // ---- values, entry function, progress --------------------------------
    // Hands the program a value that no module owns.
    virtual void AddItem(const QelPtr& value) = 0;
    virtual Fct* MainFct() const = 0;
    virtual void SetMainFct(Fct* fct) = 0;
    // Characters packed by the source's PROGRESS directive.
    virtual int64_t Progress() const = 0;
    virtual void SetProgress(int64_t packed) = 0;

    // ---- system level ----------------------------------------------------
    // The program's own level, and that of the OS it runs under: without an
    // OS the OS's level reads 0 and setting it does nothing.
    virtual int16_t SysLevel() const = 0;
    virtual int16_t OSSysLevel() const = 0;
    virtual void SetOSSysLevel(int16_t level) = 0;

    // ---- the device file system ------------------------------------------
    // 1 file, 2 folder, 0 missing.
    virtual short FileExists(const char* path) const = 0;
    // A device file name split into its folder and name, and merged back,
    // both from the current directory.
    virtual void SplitFilePath(const char* path, std::string& folder, std::string& name) const = 0;
    virtual void MergeFilePath(std::string& out, const char* folder, const char* name) const = 0;

protected:
    CompileTarget() = default;
    ~CompileTarget() = default;
    CompileTarget(const CompileTarget&) = delete;
    CompileTarget& operator=(const CompileTarget&) = delete;
};
