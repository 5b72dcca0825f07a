#pragma once

class QelApp;
class QelCustomEditor;

// The ED keywords of one program: they open editor objects (QelCustomEditor)
// over char arrays or in-memory text paths, give them a window and key
// bindings, feed them keys, characters and commands, run them and close them.
// Every keyword but EDOPEN pops its editor first: a missing one is the fatal
// run-time error 16 "EDINFO required", a deleted one the fatal "Corrupt
// QelCustomEditor", which is also the error of every keyword but EDCLOSE on
// an editor whose char array or path has gone. Items are popped top first,
// as listed.
class QelEditManager {
public:
    explicit QelEditManager(QelApp& program);

    // [sys count rows] then a char array or an optional path -> editor 0, or
    // 1 alone when there is no char array and no in-memory text path.
    // Without the numbers the editor has no owner and lives until EDCLOSE.
    void EDOPEN();
    void EDCLOSE();    // editor: deleted, the screen left as it is
    void EDCTL();      // editor codes: each performed as a command, whole
    void EDSTAT();     // editor selector [line] -> one number or the path
    void EDWRITE();    // editor codes: each typed as a character
    void EDKEY();      // editor codes: each given as a key press
    void EDWINDOW();   // editor frame rectangle
    void EDDEFKEY();   // editor key value, or editor label hotkey softkey value
    void EDEXECUTE();  // editor -> the low byte of the exit key's value

    QelCustomEditor* _PopEditFatal();
    // The editor, whether or not its text is still there.
    QelCustomEditor* _PopEditorFatal();

private:
    QelApp& program_;
};
