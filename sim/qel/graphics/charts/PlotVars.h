#pragma once

#include <cstdint>
#include <string>

#include "values/QelPtr.h"

// How a plot's axes reach the program variables they show. An axis is bound
// by a variable's id in a name list; the handle and the label it holds are
// copies taken from the list each time the plot is bound.
//
// The two types mirror a name list's entry and its lookup (Count and
// ObjectFromID by id), so that a program's name list can serve as the list
// directly once it exists, or through a small adapter.

// One bound variable: its value handle, its id in the list, its label.
struct PlotVar {
    QelPtr object;
    int32_t id = 0;
    std::string label;

    // Empty again: empty handle, id 0, empty label.
    void Reset() { *this = PlotVar(); }
};

// The list a plot's variables are looked up in.
class PlotVarList {
public:
    virtual ~PlotVarList() = default;
    virtual uint32_t Count() const = 0;
    // Copies the entry with that id into out and gives true; false, out
    // unchanged, when there is none.
    virtual bool ObjectFromID(int32_t id, PlotVar& out) const = 0;
};
