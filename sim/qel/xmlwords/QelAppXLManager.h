#pragma once

class QelApp;
class Stack;
class XLBuilder;

// The XL keywords of one program: each pops its builder first, then its
// other arguments, drives the builder and pushes its result, if any. All
// spreadsheet state lives in the builders.
class QelAppXLManager {
public:
    explicit QelAppXLManager(QelApp& app) : app_(app) {}

    void XLOPEN();        // ( noOverwrite name xl -- err )
    void XLREOPEN();      // ( xl -- err )
    void XLCLOSE();       // ( xl -- )
    void XLADDCOL();      // ( label addr xl -- )
    void XLADDCONTROL();  // ( newBlock label addr xl -- )
    void XLADDITEMS();    // ( iN ... i1 n xl -- )
    void XLADDOBS();      // ( xl -- )
    void XLPREP();        // ( n xl -- ) or ( fct xl -- )

private:
    Stack& stack();
    // The builder on top of the stack, popped; the fatal run-time error
    // "XLBuilder required" (nothing popped) for anything else.
    XLBuilder& _PopXLFatal();
    // Reports what the builder did not write: its file after a failed write
    // (once per failure) and cells beyond the sheet (once per file).
    static void _ReportUnwritten(XLBuilder& xl);

    QelApp& app_;
};
