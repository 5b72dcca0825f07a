#pragma once

#include "xml/NameSub.h"

// The attributes of an XML node that the value builders set: the variable
// bindings and the array flag. The XML subsystem holds the full set.
struct NodeAttr {
    NameSub addr;          // the value the node shows and sets
    NameSub nodes;         // a STRUCT whose members are the node's children
    NameSub nodeArray;     // the array whose elements the element nodes show
    NameSub subNodeArray;  // the STRUCT array giving each element node its children
    bool isArray = false;  // the node is made as an array container

    // Clears every binding and flag.
    void Reset()
    {
        addr.Reset();
        nodes.Reset();
        nodeArray.Reset();
        subNodeArray.Reset();
        isArray = false;
    }
};
