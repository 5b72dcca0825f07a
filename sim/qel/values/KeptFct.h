#pragma once

#include "values/QelPtr.h"
#include "values/RuntimeError.h"

class Fct;

// A function kept past the keyword that named it, to be called later (a
// timer's, an event's or a key's handler, a soft key's or a transfer's
// function): its handle, which carries its identity, so that a function
// freed since is known without reading it, whatever was made at its
// address since.
class KeptFct {
public:
    KeptFct() = default;
    explicit KeptFct(const QelPtr& handle) : handle_(handle.type == qtFct && handle.ptr ? handle : QelPtr()) {}

    // Whether a function is kept, alive or gone.
    bool IsSet() const { return handle_.ptr != nullptr; }
    // The function while it lives; null when none is kept or it is gone.
    Fct* Live() const { return IsLiveHandle(handle_) ? static_cast<Fct*>(handle_.ptr) : nullptr; }
    // The function to call now: null when none is kept; a kept one that is
    // gone ends the program ("Corrupt function").
    Fct* ToCall() const
    {
        if (!IsSet())
            return nullptr;
        Fct* fct = Live();
        if (!fct)
            QELfatal_error("Corrupt function", "See call stack");
        return fct;
    }
    // Its address, alive or gone, for comparing only.
    const Fct* Address() const { return static_cast<const Fct*>(handle_.ptr); }
    const QelPtr& Handle() const { return handle_; }

    friend bool operator==(const KeptFct& a, const KeptFct& b)
    {
        return a.handle_.ptr == b.handle_.ptr && a.handle_.owner == b.handle_.owner;
    }

private:
    QelPtr handle_;
};
