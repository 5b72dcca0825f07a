#pragma once

#include <memory>
#include <vector>

class QelApp;
class StatTrackerPackage;

// The ST keywords of one program. Every keyword but STNEW pops its tracker
// set first (the pointer chain followed); a missing or freed set is the
// fatal run-time error 22 "STTR required".
//
// The sets STNEW makes belong to the program: the manager keeps them and
// deletes what STFREE left when the program ends.
class QelAppSTManager {
public:
    explicit QelAppSTManager(QelApp& program);
    ~QelAppSTManager();
    QelAppSTManager(const QelAppSTManager&) = delete;
    QelAppSTManager& operator=(const QelAppSTManager&) = delete;

    // ( list n -- set ): n is dropped whatever it is.
    void STNEW();
    // ( set -- ): deletes a set STNEW made; any other set stays.
    void STFREE();
    // ( T var set -- index ): var is a name-list id or a variable's address.
    void STADD();
    // ( set -- n )
    void STSIZE();
    // ( set -- n )
    void STNUMSTABLE();
    // ( t set -- ): one sample of every variable at time t.
    void STUPDATE();
    // ( dt set -- ): every tracker rebound, given the interval and emptied.
    void STRESET();
    // ( list set -- ) or ( n set -- ): all trackers go; the set is bound to
    // the list, or to none.
    void STFLUSH();
    // ( selector index set -- value )
    void STGET();
    // ( value selector index set -- )
    void STSET();
    // ( path set -- 1 ) or ( [name] set -- result )
    void STREAD();
    void STWRITE();
    // ( [name] set -- changed ): the Stability Definition editor.
    void STEDIT();

    // Deletes a set this manager keeps; false when it keeps no such set.
    bool Free(StatTrackerPackage* set);
    // Pops the tracker set on top; fatal error 22 otherwise.
    StatTrackerPackage* _PopSTFatal();

private:
    // STREAD and STWRITE: a path on top is read or written directly;
    // otherwise the file dialog runs with the name of a char array, if one
    // is on top, which receives the name settled on.
    void ReadOrWrite(StatTrackerPackage* set, bool write);

    QelApp& program_;
    std::vector<std::unique_ptr<StatTrackerPackage>> made_;
};
