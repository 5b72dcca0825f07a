#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "xml/BoundCall.h"

class OSServices;
class QelCharArray;

// The functions bound to XML nodes run on the programs of an OS: one of
// these is kept by the OS (a service, made at its first use), and the
// documents its programs bind are given it.
class ProgramBoundCalls final : public BoundCalls {
public:
    explicit ProgramBoundCalls(OSServices& os);
    ~ProgramBoundCalls() override;
    ProgramBoundCalls(const ProgramBoundCalls&) = delete;
    ProgramBoundCalls& operator=(const ProgramBoundCalls&) = delete;

    void Run(Fct* fct, const int32_t* id, std::string* text) override;
    QelApp* DefiningProgram() override;
    void ConsoleWindow() override;
    void EditValue(const std::string& label, const QelPtr& variable) override;

    // The array of the next depth of calls running inside one another,
    // holding exactly the text (an empty array for a text too large to hold,
    // as a new array would be); Leave gives it back.
    QelCharArray& Enter(const std::string& text);
    void Leave() { --depth_; }

private:
    OSServices* os_;
    // The CHAR arrays that bound calls hand their text over in, one for each
    // depth. They live as long as the OS, so a pointer that a called
    // function keeps to its array never reaches freed storage: the array
    // only takes the text of a later call.
    std::vector<std::unique_ptr<QelCharArray>> arrays_;
    std::size_t depth_ = 0;
};

// The bound-call runner of the program's OS; null for a program made
// without one.
BoundCalls* BoundCallsOf(QelApp* program);
