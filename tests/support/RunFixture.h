#pragma once

// Programs built from source and run the way the OS runs them, over a device
// file system in a temporary folder. The thread object is made, never
// started: it holds the folder and the key queue, and a stop request on it
// unwinds a running program as it does on the instrument.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "values/Stack.h"

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
        os = std::make_unique<QelOS>();
        vell::test::CaptureReports(*os, reports, types);
        os->Hooks().viewErrors = [this](IOPath* errors, QelApp*) {
            buildErrors += static_cast<BufferPath*>(errors)->MakeString();
        };
    }
    void TearDown() override
    {
        app.reset();
        os.reset();
    }

    // Builds the program that the test runs; the build must succeed.
    void Build(const std::string& text)
    {
        app = std::make_unique<QelApp>(os.get());
        BufferPath source(text);
        ASSERT_TRUE(app->Build("_main_", &source)) << buildErrors;
    }

    // The key that a message box about to be shown waits for.
    void AnswerMessage() { thread.keyPress(13); }

    // Builds and runs a program, a key queued for the message of a program
    // that a fatal error ends, and empties the key queue afterwards; the
    // first line of every run-time error reported so far.
    std::vector<std::string> RunForErrors(const std::string& source)
    {
        Build(source);
        AnswerMessage();
        app->Run();
        while (get_key() != -1) {
        }
        std::vector<std::string> errors;
        for (const auto& report : reports)
            errors.push_back(report.front());
        return errors;
    }

    // The program's stack as numbers, bottom first.
    static std::vector<long> Numbers(const Stack& stack)
    {
        Stack copy = stack;
        std::vector<long> values(copy.Count());
        for (size_t i = values.size(); i-- > 0;)
            values[i] = copy.PopLongInt();
        return values;
    }
    std::vector<long> Numbers() { return Numbers(app->OperandStack()); }

    vell::test::TempFolder fs;
    qel_thread thread;
    std::unique_ptr<QelOS> os;
    std::unique_ptr<QelApp> app;
    std::vector<std::vector<std::string>> reports;
    std::vector<RuntimeErrorType> types;
    std::string buildErrors;
};
