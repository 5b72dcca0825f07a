#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "osapi/StopPoll.h"

class QelApp;

// One run of tag text against an XML object. A run with a defining program
// defines: unknown tags make nodes, tag options apply and "#" clears. A run
// without one only queries and sets.
struct XMLProcess {
    explicit XMLProcess(QelApp* definingProgram = nullptr) : program(definingProgram) {}

    bool DefineMode() const { return program != nullptr; }

    std::vector<std::string> path;  // "root", then the open tags
    std::string output;             // replies and error lines, in order
    QelApp* program;                // not owned
    int32_t changes = 0;            // values taken and nodes cleared
    int32_t errors = 0;             // tags that named no node
    // Stepped for every byte and tag the run reads, so that a power off
    // ends a long run (a keyword gives it its program's OS).
    StopPoll poll;
};
