#pragma once

#include <string>

class IOPath;
class QelApp;
class Stack;

// The file-system keywords of one program: thin handlers that pop their
// operands from the program's stack (top first), call the device's file
// functions, the trash and the directory tree, and push or write the result.
//
// Operands: a text is a char array or a path (fatal error 3 otherwise); an
// optional number is taken only when the top is a number; an optional path
// only when the top is a path (else the display). A text result is not
// pushed: a char array on top receives it as its whole content, else it is
// written to the optional path, so with no destination it shows on the
// display. FEDIT and FVIEW are the editors' (StdEditorKeywords.h).
class QelFileMgr {
public:
    explicit QelFileMgr(QelApp& app) : app(app) {}

    void FLIST();
    void FERASE();
    void FRENAME();
    void FCOPY();
    void FMOVE();
    void FUPDATE();
    void FGETTDS();
    void FSETTDS();
    void FSIZE();
    void FPARSE();
    void FMERGE();
    void FTRASH();
    void FTYPE();
    void DIRSAVE();
    void DIRMAKE();
    void DIRERASE();
    void DIRSET();
    void DIRCURR();
    void DIRALL();
    void FWPICK();
    void DSKSPACE();
    void FSETWP();
    void FGETWP();
    void CFSTATE();
    void CFUNMOUNT();
    void DEVNAME();
    // Runs the filer from the optional start folder.
    void FILER();

private:
    using FromTo = short (*)(const char* from, const char* to, short flag);
    // FCOPY and FMOVE: [flag] destination source -> the operation's result.
    void _FromTo(FromTo operation);
    Stack& stack();
    // The optional 16-bit number on top, or the default.
    short OptionalNumber(short fallback);
    // Writes a text result to the destination on the stack.
    void TextResult(const std::string& text);

    QelApp& app;
};
