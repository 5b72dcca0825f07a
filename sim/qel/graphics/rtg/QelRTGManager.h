#pragma once

#include <string>

#include "graphics/rtg/RTGManager.h"
#include "values/ComplexObject.h"
#include "values/MakeInfo.h"

class QelApp;
class QelNameList;

// The real-time graph as a language value (type 22, printed "RTG Mgr"): one
// graph and whether the language made it (RTGNEW; only RTGFREE deletes such
// a graph, and its program deletes it when it ends if RTGFREE did not). A
// declared or copied graph is not owned and goes with its holder. The text
// form is the graph's text form, so printing, assignment and the PC all use
// one form.
//
// Every live graph value is known by the address of its ComplexObject part
// (the address a type-22 handle holds), so a handle kept after the graph
// was freed is recognised without reading freed storage (IsLive).
class QelRTGManager : public ComplexObject {
public:
    QelRTGManager();
    ~QelRTGManager() override;
    QelRTGManager(const QelRTGManager&) = delete;
    QelRTGManager& operator=(const QelRTGManager&) = delete;

    // Binds the graph to the OS's port (RTGManager::ReDo).
    void Make(OSServices* os, QelNameList* names, const std::string& path, const std::string& label, char key,
              int port, int nkeys);

    QelType Code() const override { return qtRTGMgr; }
    // A new unbound graph with default plots, not owned: the definition is
    // not carried over.
    QelPtr Clone() const override;
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    // Takes the value's text form.
    bool SetValue(const QelPtr& value) override;
    std::string SValue(bool braces) const override;

    RTGManager& Graph() { return graph; }
    const RTGManager& Graph() const { return graph; }
    QelPtr Handle() { return HandleAs(qtRTGMgr); }

    // The program that made the graph with RTGNEW; null when not owned.
    QelApp* Owner() const { return owner_; }
    bool Owned() const { return owner_ != nullptr; }
    void SetOwner(QelApp* program) { owner_ = program; }

    // ---- in use -------------------------------------------------------------
    // A graph an operation is using while the OS serves events (the editor,
    // the file dialogs, Activate) is not deleted under it: RTGFREE then only
    // marks it, it stops being live for every handle, and the operation's
    // guard deletes it when the operation ends.
    class InUse {
    public:
        explicit InUse(QelRTGManager& value);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        QelRTGManager& value_;
    };
    bool Busy() const { return busy_ > 0; }
    // Deletes the graph now, or when its last user lets go.
    static void Free(QelRTGManager* value);

    // True when the address is that of a live graph value's ComplexObject
    // part.
    static bool IsLive(const void* address);
    // The graph value a handle addresses, or null when it is of another type
    // or its graph is gone.
    static QelRTGManager* FromHandle(const QelPtr& handle);
    // The soft-key bar of the graph a handle addresses, or null.
    static SoftKeys* BarOf(const QelPtr& handle);

private:
    void Forget();

    RTGManager graph;
    QelApp* owner_ = nullptr;
    int busy_ = 0;
    bool doomed_ = false;
};

// New storage for a declared graph or a made value of type 22: an unbound
// graph, not owned.
void* MakeRTGManager(const MakeInfo& request);
