#pragma once

#include <cstdint>

// The seven display switches shared by tag-text replies, node text, tree
// lines, list boxes and the browser. Switch k is bit k of the integer form.
struct XMLPrefs {
    bool pretty = false;       // 0: line breaks and one tab per level
    bool changedOnly = false;  // 1: only nodes changed since the last capture
    bool withNames = false;    // 2: tree lines show label, delimiter and value
    bool treeLines = true;     // 3: branch characters before the labels
    bool markChanged = false;  // 4: "* " before the lines of changed nodes
    bool showRoot = false;     // 5: a line for the start node itself
    bool namesOnly = false;    // 6: tree lines show the label only

    XMLPrefs() = default;
    // Switches 0 to 4; the last two stay off.
    XMLPrefs(bool pretty_, bool changedOnly_, bool withNames_, bool treeLines_, bool markChanged_)
        : pretty(pretty_), changedOnly(changedOnly_), withNames(withNames_), treeLines(treeLines_),
          markChanged(markChanged_)
    {
    }
    // Bits 0 to 6; higher bits are ignored.
    explicit XMLPrefs(int32_t bits)
        : pretty(bits & 1), changedOnly(bits & 2), withNames(bits & 4), treeLines(bits & 8),
          markChanged(bits & 16), showRoot(bits & 32), namesOnly(bits & 64)
    {
    }
};
