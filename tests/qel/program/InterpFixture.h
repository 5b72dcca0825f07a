#pragma once

// A program under an OS object whose run-time error reports are collected
// instead of shown, and the writer of code streams.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodeWriter.h"
#include "compiler/Fct.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "ReportCapture.h"
#include "os/QelOS.h"
#include "values/JStrings.h"

class InterpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = std::make_unique<QelOS>();
        vell::test::CaptureReports(*os, reports, types);
        app = std::make_unique<QelApp>(os.get());
        os->SetActiveSys(app.get());
    }
    void TearDown() override
    {
        os->SetActiveSys(nullptr);
        app.reset();
    }

    Stack& stack() { return app->OperandStack(); }

    // The stack's numbers, bottom first.
    std::vector<long> Numbers()
    {
        Stack copy = stack();
        std::vector<long> values(copy.Count());
        for (size_t i = values.size(); i-- > 0;)
            values[i] = copy.PopLongInt();
        return values;
    }

    // Runs the function, which must end the program; the AppStop's message.
    std::string StopOf(Fct& fct)
    {
        try {
            app->Exec(&fct);
        } catch (const AppStop& stop) {
            return stop.Message();
        }
        return "<returned>";
    }

    // Runs the function, which must end the program with a fatal run-time
    // error; "text|details" of its report.
    std::string FatalErrorOf(Fct& fct)
    {
        const size_t before = reports.size();
        const std::string stop = StopOf(fct);
        if (stop != "QEL Program Halted")
            return "<stop: " + stop + ">";
        if (reports.size() == before)
            return "<no report>";
        EXPECT_EQ(types.back(), rtFatal);
        const std::vector<std::string>& report = reports.back();
        std::string text = report.front().substr(7);   // after "ERROR: "
        if (report.size() > 1 && report[1].rfind("Details: ", 0) == 0)
            text += "|" + report[1].substr(9);
        return text;
    }

    std::unique_ptr<QelOS> os;
    std::unique_ptr<QelApp> app;
    std::vector<std::vector<std::string>> reports;
    std::vector<RuntimeErrorType> types;
};
