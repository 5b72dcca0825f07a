/*
 * Finds which program on the chain keeps a value, and later tells whether it is still kept there.
 * Find searches each program's locals, then its modules' allocations, then its own, and the first
 * match wins. Alive repeats the check against the recorded place, guarded by a flag shared with
 * the program's ProgramLife.
 */
#include "values/VariableHold.h"

#include "program/QelApp.h"
#include "values/Module.h"

namespace {

// A program's life as a flag that outlives it: true until the program
// ends. Kept among the program's managers, which go with it.
class ProgramLife {
public:
    explicit ProgramLife(QelApp&) {}
    // The flag is cleared, not just released: tokens share the bool and keep it readable after
    // this object is gone.
    ~ProgramLife() { *alive_ = false; }
    ProgramLife(const ProgramLife&) = delete;
    ProgramLife& operator=(const ProgramLife&) = delete;

    std::shared_ptr<const bool> Token() const { return alive_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

VariableHold VariableHold::Find(QelApp& program, const QelPtr& value)
{
    VariableHold hold;
    for (QelApp* p = &program; p; p = p->Next()) {
        LocalStack& locals = p->Locals();
        for (std::size_t i = 0; i < locals.Size() && hold.kind_ == kNowhere; ++i)
            if (locals[i] == value) {
                hold.kind_ = kLocal;
                hold.local_ = i;
            }
        for (Module* m = p->FirstModule(); m && hold.kind_ == kNowhere; m = m->next)
            if (m->allocations.Holds(value))
                hold.kind_ = kModule;
        if (hold.kind_ == kNowhere && p->Allocations().Holds(value))
            hold.kind_ = kAllocated;
        if (hold.kind_ != kNowhere) {
            hold.program_ = p;
            hold.programAlive_ = p->Manager<ProgramLife>().Token();
            break;
        }
    }
    return hold;
}

VariableHold VariableHold::Kept()
{
    VariableHold hold;
    hold.kind_ = kKept;
    return hold;
}

bool VariableHold::Alive(const QelPtr& value) const
{
    if (kind_ == kKept)
        return true;
    // The flag is tested before program_ is touched, as that pointer dangles once the program has
    // ended.
    if (kind_ == kNowhere || !programAlive_ || !*programAlive_)
        return false;
    switch (kind_) {
    case kModule:
        return true;
    case kAllocated:
        return program_->Allocations().Holds(value);
    case kLocal:
        // The stack may have shrunk or the slot been reused: a hold on local 5 fails when Size()
        // is 5, or when slot 5 has another value.
        return local_ < program_->Locals().Size() && program_->Locals()[local_] == value;
    default:
        return false;
    }
}
