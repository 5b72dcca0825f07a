#pragma once

#include <memory>
#include <string>

#include "PortFixture.h"
#include "ReportCapture.h"
#include "graphics/DispManager.h"
#include "os/QelOS.h"

// Ports reached through an OS object's display manager, over the screens of
// a thread object that is not started.
class GraphicsOsFixture : public PortFixture {
protected:
    void SetUp() override
    {
        os = std::make_unique<QelOS>();
        vell::test::CaptureReports(*os, reports, types);
    }
    void TearDown() override
    {
        os.reset();
    }
    TGraph& Port(int n) { return *os->Service<DispManager>().Driver(n); }

    std::unique_ptr<QelOS> os;
    std::vector<std::vector<std::string>> reports;
    std::vector<RuntimeErrorType> types;
};
