#pragma once

// Programs that use curve fits and tracker sets, built from source and run
// the way the OS runs them; their error reports are collected.
#include "RunFixture.h"

#include <string>
#include <vector>

#include "compiler/LoaderServices.h"
#include "device/KeyboardFunctions.h"
#include "fit/QelPolyFct.h"
#include "values/Stack.h"

class FitFixture : public RunFixture {
protected:
    // The loader's hand-over of declared coefficients, as the OS installs it.
    void SetUp() override
    {
        RunFixture::SetUp();
        os->Service<LoaderServices>().defineCurveFit = &DefineCurveFit;
    }

    // Runs a program; the first lines of the run-time errors it reported.
    std::vector<std::string> RunProgram(const std::string& source)
    {
        reports.clear();
        types.clear();
        return RunForErrors(source);
    }

    // The program's stack as reals, bottom first.
    std::vector<double> Reals()
    {
        Stack copy = app->OperandStack();
        std::vector<double> values(copy.Count());
        for (size_t i = values.size(); i-- > 0;)
            values[i] = copy.PopDouble();
        return values;
    }

    QelPtr Symbol(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        return value;
    }
};
