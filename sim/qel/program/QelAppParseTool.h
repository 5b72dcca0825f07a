#pragma once

class IOPath;
class ParsePath;
class QelApp;
class Stack;

// The PR keywords, with which a program reads delimited data item by item
// from a path: PRDELIM, PRQUOTE, PRNEXTLINE, PRGET, PRLINE, PRCOUNT and
// PRQCOUNT. Each works on the operand stack of the program that owns the
// group; the path is always the top operand, and the first PR keyword on a
// path attaches a line splitter to it that the path owns from then on. The
// interpreter hands ExecCodes 422 to 428 to Execute.
class QelAppParseTool {
public:
    static constexpr int kFirstExecCode = 422;  // PRDELIM
    static constexpr int kLastExecCode = 428;   // PRQCOUNT

    explicit QelAppParseTool(QelApp& app);

    // Runs the keyword of an ExecCode from 422 to 428; false for any other code.
    bool Execute(int execCode);

    void PRDELIM();     // ( text path -- )
    void PRQUOTE();     // ( text path -- )
    void PRNEXTLINE();  // ( path -- n )
    void PRGET();       // ( target i path -- ) or ( number i path -- v )
    void PRLINE();      // ( target path -- )
    void PRCOUNT();     // ( path -- n )
    void PRQCOUNT();    // ( path -- n )

private:
    // Pops the path (fatal when there is none) and gives its line splitter.
    ParsePath& PopTool();

    QelApp& app;
    Stack& stack;
    IOPath* path = nullptr;
};
