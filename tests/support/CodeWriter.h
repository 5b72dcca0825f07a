#pragma once

// Writes instructions into a function the way the compiler lays them out:
// the one code emitter of the tests and the benchmarks. A refused word (a
// control word that does not fit the open structures, or a full function)
// throws, which fails the test that wrote it.
#include <stdexcept>
#include <string>

#include "compiler/Fct.h"

class CodeWriter {
public:
    explicit CodeWriter(Fct& fct) : fct_(fct) {}

    // A keyword; the control words open and close their structures.
    CodeWriter& Word(ExecCode code)
    {
        std::string error;
        bool ok = true;
        switch (code) {
        case ecIF:
        case ecELSE:
        case ecTHEN: ok = fct_.Compile_If(code, error); break;
        case ecLOOP:
        case ecNLOOP:
        case ecENDLOOP:
        case ecBREAK:
        case ecBREAKIF: ok = fct_.Compile_Loop(code, error); break;
        default: ok = fct_.AddCode(code) != 0; break;
        }
        if (!ok)
            throw std::logic_error("CodeWriter: " + (error.empty() ? std::string("function too large") : error));
        return *this;
    }
    // A number alone, with no operands written for it.
    CodeWriter& Raw(ExecCode code)
    {
        fct_.AddCode(code);
        return *this;
    }
    CodeWriter& Short(short value)
    {
        fct_.AddInt(value);
        return *this;
    }
    CodeWriter& Handle(const QelPtr& handle)
    {
        fct_.AddQelPtr(handle);
        return *this;
    }
    template <class T>
    CodeWriter& Bytes(const T& value)
    {
        fct_.AddToCode(&value, sizeof value);
        return *this;
    }
    // INLINEFETCH of a LONG constant.
    CodeWriter& Push(long value)
    {
        fct_.AddCode(ecINLINEFETCH);
        Bytes(qtLong);
        return Bytes(value);
    }
    CodeWriter& PushDouble(double value)
    {
        fct_.AddCode(ecINLINEFETCH);
        Bytes(qtDouble);
        return Bytes(value);
    }
    // RELFETCH, RELADDR or RELREF of a local.
    CodeWriter& Local(ExecCode code, short index)
    {
        fct_.AddCode(code);
        return Short(index);
    }
    // ADR of a value.
    CodeWriter& Address(const QelPtr& handle)
    {
        fct_.AddCode(ecADR);
        return Handle(handle);
    }
    // A call of another function.
    CodeWriter& Call(Fct& callee)
    {
        fct_.AddCode(ecJUMP_EXEC);
        return Handle(QelPtr(qtFct, &callee));
    }
    CodeWriter& Return() { return Word(ecRETURN); }

private:
    Fct& fct_;
};
