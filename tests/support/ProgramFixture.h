#pragma once

// A running program under an OS object, with the error reports it raises
// collected instead of shown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "values/AppStop.h"
#include "program/QelApp.h"
#include "ReportCapture.h"
#include "os/QelOS.h"
#include "values/JStrings.h"

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vell::test::CaptureReports(*os, reports, types);
        os->SetActiveSys(&app);
    }
    void TearDown() override
    {
        os->SetActiveSys(nullptr);
    }

    Stack& stack() { return app.OperandStack(); }

    // Runs the call, which must halt the program with a fatal error; gives
    // the error's text (the report's first line without "ERROR: ").
    std::string FatalErrorOf(const std::function<void()>& call)
    {
        const size_t before = reports.size();
        try {
            call();
        } catch (const AppStop& stop) {
            EXPECT_EQ(stop.Message(), "QEL Program Halted");
            if (reports.size() == before)
                return "<no report>";
            EXPECT_EQ(types.back(), rtFatal);
            return reports.back().front().substr(7);
        }
        return "<returned>";
    }

    std::unique_ptr<QelOS> os = std::make_unique<QelOS>();
    QelApp app{os.get()};
    std::vector<std::vector<std::string>> reports;
    std::vector<RuntimeErrorType> types;
};
