#pragma once

class QelApp;
class QelListBox;

// The LB keywords of one program: they make, fill, run and free its list
// boxes (QelListBox). Every keyword pops its list box first (the pointer
// chain followed): a missing one is the fatal run-time error 19 "LISTBOX
// required", a freed one the fatal "Corrupt QelListBox". Stack pictures list
// the arguments deepest first; the manager keeps no state of its own.
class QelListBoxManager {
public:
    explicit QelListBoxManager(QelApp& program);

    void LBNEW();        // ( sys nkeys rows -- lb )
    void LBFREE();       // ( lb -- )
    void LBSTART();      // ( index lb -- )
    void LBEXECUTE();    // ( [flags] lb -- key )
    void LBSEL();        // ( lb -- index )
    void LBCOUNT();      // ( lb -- count )
    void LBGETSTR();     // ( [dest] index lb -- )
    void LBGETOBJ();     // ( index lb -- obj 0 ) or ( index lb -- 1 )
    void LBGETNODE();    // ( [dest] selector index lb -- )
    void LBSTARTNODE();  // ( path index lb -- )
    void LBSETSTR();     // ( text index lb -- )
    void LBSETOBJ();     // ( obj index lb -- )
    void LBCLEAR();      // ( lb -- )
    void LBAPPEND();     // ( text lb -- ) or ( n text2 doc text lb -- )
    void LBAPPOBJ();     // ( text obj lb -- )
    void LBDEFKEY();     // ( op key lb -- ) or ( op softkey hotkey text lb -- )
    void LBWINDOW();     // ( left top right bottom frame lb -- )
    void LBBORDER();     // ( frame lb -- )
    void LBERASE();      // ( lb -- )

    QelListBox* _PopLBFatal();

private:
    QelApp& program_;
};
