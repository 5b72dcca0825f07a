#pragma once

// Programs run for the developer tools: built and run with no run-time
// error, the tools then called with the program active, their listings read
// back as text.
#include <string>

#include "RunFixture.h"
#include "program/DeveloperTools.h"
#include "io/BufferPath.h"

class DeveloperToolsFixture : public RunFixture {
protected:
    // Builds the program and runs its main function; no run-time errors.
    void RunProgram(const std::string& source)
    {
        Build(source);
        app->Run();
        for (const auto& report : reports)
            ADD_FAILURE() << report.front();
    }

    // Runs the tool with the program active (the one the OS is running).
    template <class Tool>
    void WithProgram(Tool&& tool)
    {
        os->NowRunning(app.get());
        tool();
        os->NowStopping(app.get());
    }

    std::string Listing(char letter)
    {
        BufferPath out(0);
        WriteDebugListing(app.get(), app.get(), letter, &out);
        return out.MakeString();
    }
};
