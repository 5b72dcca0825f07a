#pragma once

// A running program under an OS object, with its I/O keywords, for keyword
// tests on the program's own operand stack.
#include <string>

#include "HeldValues.h"
#include "ProgramFixture.h"
#include "io/PathAccess.h"
#include "iowords/QelIOManager.h"
#include "program/XferManager.h"

class IOKeywordFixture : public ProgramFixture {
protected:
    void TearDown() override
    {
        IOServices::Installed() = IOServices();
        ProgramFixture::TearDown();
    }

    XferManager& xfers() { return os->GetXferMgr(); }

    // The text of the last non-fatal report ("" when there was none).
    std::string LastReport() const
    {
        if (reports.empty() || types.back() != rtNotFatal)
            return "";
        return reports.back().front();
    }

    // Pops an opened path pushed as path, 0.
    IOPath* PopOpened()
    {
        EXPECT_EQ(stack().PopLongInt(), 0);
        return stack().PopPathFatal();
    }

    QelIOManager io{app};
};
