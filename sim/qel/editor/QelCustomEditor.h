#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/TextDialogs.h"
#include "editor/PathEditor.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"
#include "values/VariableHold.h"

class CArrayPath;
class OSServices;
class QelApp;
class QelCharArray;

// The language's editor object (type 17, printed "EditInfo"), made by EDOPEN
// over a program's char array or in-memory text path: a path editor that is
// at the same time a text dialog (a window with a frame, drawn on its first
// Paint), a soft-key bar with key bindings, and an object owned by a program
// (or by none, until EDCLOSE or power off).
//
// A binding maps a key to a 16-bit value: its low byte is the command the key
// performs, a non-zero high byte makes the key an exit key that ends
// Execute, which then gives the low byte. Unbound keys edit as in the path
// editor; soft keys act only through bindings.
//
// A type-17 handle addresses the editor as an OwnedObject; FromHandle checks
// it against the live-object registry.
class QelCustomEditor : public PathEditor, public _TextDialog, public HasTSoftKeys, public OwnedObject {
public:
    // Both forms draw the text at once in the current console window, the
    // cursor at the path's read position. The char-array form edits the
    // array through a path of its own; the path form edits the caller's
    // path, which stays the caller's. The hold tells whether the program's
    // text is still there. The OS (null when none) keeps an editor without
    // an owner and the closed path of a deleted one.
    QelCustomEditor(OSServices* os, QelApp* owner, QelCharArray* text, const VariableHold& textHold,
                    int softKeyCount, int softKeyRows);
    QelCustomEditor(OSServices* os, QelApp* owner, IOPath* text, const VariableHold& textHold,
                    int softKeyCount, int softKeyRows);
    ~QelCustomEditor() override;

    // A bound key performs its command's low byte; any other key edits.
    // Pending edit errors are shown afterwards.
    void Process(short key) override;
    // Paints, then edits key by key until an exit key; its low byte. A text
    // that goes while keys are awaited ends the run as an exit key with no
    // command would.
    short Execute() override;
    // The first call draws the frame (saving the screen under the window),
    // fits the bar and shows the text inside; later calls redraw the text in
    // the window of the first drawing.
    void Paint();

    // The keyword bodies that work on the program's operand stack.
    void EdStat(QelApp* program);
    void GetCodes(QelApp* program);
    void EdKey(QelApp* program);
    void EdWrite(QelApp* program);
    void EdCtl(QelApp* program);

    // The offset where the cursor's line starts (-1 on a row without one),
    // that line's length without its line feed, and the byte under the
    // cursor as a signed value (0 beyond the line's end).
    long CurrentLineOffset();
    long CurrentLineLength();
    short GetThisChar();

    int32_t LastBinding() const { return lastBinding_; }
    const std::vector<short>& Codes() const { return codes_; }
    // The text path EDSTAT 4 gives. In the char-array form the editor owns
    // it: once handed out it outlives the editor, closed, so that a program
    // still holding it gets the error of a closed path.
    IOPath* TextPath();

    // The editor a type-17 handle addresses, or null when the handle is of
    // another type or its editor is gone.
    static QelCustomEditor* FromHandle(const QelPtr& handle);

    // False once the program's char array or path has gone (its function
    // returned, its program ended, FREE): the editor must not touch it.
    bool TextAlive() const { return textHold_.Alive(text_); }

private:
    std::vector<short> codes_;
    int32_t lastBinding_ = 0;
    QelPtr text_;
    VariableHold textHold_;
    std::unique_ptr<CArrayPath> arrayPath_;
    bool pathHandedOut_ = false;
    // The console window the text was shown in at the first drawing.
    MRect inside_;
};

// The editors EDOPEN made without an owner: they live until EDCLOSE, and the
// OS deletes those still open when it stops (power off).
class OwnerlessEditors {
public:
    OwnerlessEditors() = default;
    ~OwnerlessEditors();
    OwnerlessEditors(const OwnerlessEditors&) = delete;
    OwnerlessEditors& operator=(const OwnerlessEditors&) = delete;

    void Add(QelCustomEditor* editor) { editors_.push_back(editor); }
    void Remove(QelCustomEditor* editor);

private:
    std::vector<QelCustomEditor*> editors_;
};

// The closed text paths of deleted editors that programs may still name
// (EDSTAT 4): kept until the OS stops, so that a use finds a closed path
// rather than freed storage.
class ClosedEditorPaths {
public:
    void Keep(std::unique_ptr<CArrayPath> path);
    ~ClosedEditorPaths();

private:
    std::vector<std::unique_ptr<CArrayPath>> paths_;
};
