#pragma once

#include <memory>
#include <string>
#include <vector>

class CArrayPath;
class IOPath;
class QelApp;
class QelCharArray;
class QelRTGManager;

// The RTG keywords of one program: they make and bind real-time graphs,
// define their plots, feed them, lay them out, show them, run their editor,
// and store and read their definitions.
//
// A graph operand is a graph value (type 22), a pointer chain being
// followed; one that is missing, or whose graph is gone, is the fatal
// run-time error 20 "RTG required". The keywords that take several graphs
// accept a graph or an array of pointers, whose elements that lead to a live
// graph are taken in order and the rest skipped.
//
// The graphs RTGNEW makes belong to the program: its manager keeps them and
// deletes what RTGFREE left when the program ends (unbinding them from the
// PC exchange).
class QelAppRtgManager {
public:
    explicit QelAppRtgManager(QelApp& program);
    ~QelAppRtgManager();
    QelAppRtgManager(const QelAppRtgManager&) = delete;
    QelAppRtgManager& operator=(const QelAppRtgManager&) = delete;

    // ( names path label key port nkeys -- graph )
    void RTGNEW();
    // ( graph -- ): deletes a graph RTGNEW made; any other stays.
    void RTGFREE();
    // ( names path label key port nkeys graph -- )
    void RTGMAKE();
    // ( ... kind plot graph -- ): see RTGDEF's three stack forms.
    void RTGDEF();
    // ( graphs -- )
    void RTGCLEAR();
    void RTGSTART();
    void RTGADD();
    void RTGLOG();
    // ( graphs xvariable yvariable xvector yvector -- )
    void RTGADD2();
    // ( graph -- changed )
    void RTGEDIT();
    // ( [destination] graph -- ): the state line.
    void RTGNAME();
    // ( graphs [path or char array] -- flag )
    void RTGREAD();
    void RTGWRITE();
    // ( [names] graphs -- )
    void RTGVARS();
    // ( n graph -- )
    void RTGTIME();
    void RTGSCROLLX();
    void RTGSCROLLY();
    void RTGSELECT();
    // ( graph -- ) or ( port array -- )
    void RTGACTIVATE();

    // Keeps a graph RTGNEW made for this program.
    QelRTGManager* Adopt(std::unique_ptr<QelRTGManager> graph);
    // Deletes a graph this manager keeps; false when it keeps no such graph.
    bool Release(QelRTGManager* graph);
    size_t Kept() const { return made_.size(); }

    // The operand forms (fatal errors as above).
    bool _PopRTGs(std::vector<QelRTGManager*>& list);
    QelRTGManager* _PopRTGFatal();
    // The plot number less one; outside 1..3 it is reported (error 44, not
    // fatal) and given all the same.
    int _PopPlotNum();

private:
    // The binding operands of RTGNEW and RTGMAKE, popped and applied.
    void _Bind(QelRTGManager& graph);
    // The destination of RTGREAD and RTGWRITE: a path, else a char array
    // (whose text is the dialog's file pattern), else none.
    IOPath* _PopDestination(QelCharArray*& array);

    QelApp& program_;
    std::vector<std::unique_ptr<QelRTGManager>> made_;
};
