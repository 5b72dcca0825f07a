#pragma once

#include <memory>
#include <vector>

class QelApp;
class QelNameList;

// The NL keywords of one program: they make, fill, query and free name lists.
// Each keyword pops its name list first (the pointer chain followed); a
// missing name list is the fatal run-time error 21 "NameList required", a
// freed one the fatal "Corrupt QelNameList".
//
// The lists NLNEW makes belong to the program whose sys level it was given:
// that program's manager keeps them and deletes what NLFREE left when the
// program ends.
class QelAppNameListManager {
public:
    explicit QelAppNameListManager(QelApp& program);
    ~QelAppNameListManager();
    QelAppNameListManager(const QelAppNameListManager&) = delete;
    QelAppNameListManager& operator=(const QelAppNameListManager&) = delete;

    // ( text obj id nl -- ): appends {obj, id, text}; a number in obj's place
    // gives an entry without object.
    void NLADD();
    // ( text nl -- index ): the first entry with that label ignoring case, or -1.
    void NLFIND();
    // ( index nl -- obj id 1 ) or ( index nl -- 0 ).
    void NLGET();
    // ( [dest] index nl -- ): the entry's label to a char array or path.
    void NLGETSTR();
    // ( nl -- count )
    void NLCOUNT();
    // ( nl -- )
    void NLCLEAR();
    // ( sys -- nl ): a new empty list of the program with that sys level.
    void NLNEW();
    // ( nl -- ): deletes a list NLNEW made; any other list stays as it is.
    void NLFREE();

    // The list NLNEW made for this program; the manager deletes it at the
    // program's end unless Free came first.
    QelNameList* Adopt(std::unique_ptr<QelNameList> list);
    // Deletes a list this manager keeps; false when it keeps no such list.
    bool Free(QelNameList* list);

    // Pops the name list on top (pointer chain followed); fatal errors as above.
    QelNameList* _PopNLFatal();

private:
    QelApp& program_;
    std::vector<std::unique_ptr<QelNameList>> made_;
};
