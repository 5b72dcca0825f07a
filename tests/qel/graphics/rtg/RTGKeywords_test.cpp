// The RTG keywords in programs built from source.
#include "RunFixture.h"

#include "device/KeyboardFunctions.h"
#include "graphics/charts/StripChart.h"
#include "graphics/rtg/QelRTGManager.h"
#include "graphics/rtg/RTGRegistry.h"

namespace {

class RTGKeywords : public RunFixture {
protected:
    // Runs a program; the texts of the run-time errors it reported.
    std::vector<std::string> RunProgram(const std::string& source)
    {
        reports.clear();
        return RunForErrors(source);
    }

    RTGManager& Graph(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        QelRTGManager* graph = QelRTGManager::FromHandle(value.Resolved());
        EXPECT_NE(nullptr, graph) << name;
        return graph->Graph();
    }

    static size_t Points(RTGManager& graph, int plot)
    {
        auto* strip = dynamic_cast<StripChart*>(graph.Plot(plot).chart.get());
        return strip ? strip->Series().Size() : 0;
    }
};

// Variables, a name list over them, a declared graph g and a pointer p.
const char* const kHeader =
    ":DOUBLE tm 0 :DOUBLE c 400 :DOUBLE h 20 :DOUBLE t 25 :DOUBLE xs[5] { 1 2 3 4 5 } :DOUBLE ys[3] { 7 8 9 } "
    ":NAMELIST n { { \"Time\" tm 0 } { \"CO2\" c 1 } { \"H2O\" h 2 } { \"Temp\" t 3 } } "
    ":RTGMGR g :PTR p 0 :PTR both[2] { 5 g } :PTR none[1] { 5 } ";

// Binds g to port 1 with plot 1 a strip chart of CO2.
const char* const kBindG = " n \"\" \"AB\" 65 1 5 g RTGMAKE 1 0 1000 100 0 0 120 600 1 1 g RTGDEF ";

std::string Program(const std::string& body)
{
    return std::string(kHeader) + ":FCT main {" + body + " }";
}

}  // namespace

TEST_F(RTGKeywords, GraphsRTGNEWMadeGoWithTheirProgramAndAreCheckedBeforeUse)
{
    struct Case {
        const char* body;
        const char* error;   // null: none
        std::vector<long> left;
    };
    const Case cases[] = {
        {"n \"\" \"AB\" 65 3 5 RTGNEW STKSIZE SWAP DROP", nullptr, {1}},
        {"n \"\" \"AB\" 65 3 5 RTGNEW RTGFREE STKSIZE", nullptr, {0}},
        // A freed graph is no graph, however it is reached.
        {"n \"\" \"AB\" 65 3 5 RTGNEW DUP RTGFREE RTGFREE", "ERROR: RTG required", {}},
        {"n \"\" \"AB\" 65 3 5 RTGNEW &p = p RTGFREE p RTGSTART", "ERROR: RTG required", {}},
        {"g RTGFREE g RTGSTART 7", nullptr, {7}},   // a declared graph stays
        {"5 RTGFREE", "ERROR: RTG required", {}},
        {"n \"\" \"AB\" 65 3 5 5 RTGMAKE", "ERROR: RTG required", {}},
        {"5 \"\" \"AB\" 65 3 5 RTGNEW", "ERROR: NameList required", {}},
        {"n \"\" 5 65 3 5 RTGNEW", "ERROR: IOPATH or CHAR array required", {}},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(Program(c.body));
        if (c.error) {
            ASSERT_EQ(1u, errors.size()) << c.body;
            EXPECT_EQ(c.error, errors[0]) << c.body;
        } else {
            EXPECT_TRUE(errors.empty()) << c.body;
            EXPECT_EQ(c.left, Numbers()) << c.body;
        }
    }

    // A graph RTGNEW made and the program did not free leaves the PC
    // exchange when the program ends.
    RunProgram(Program("n \"\" \"AB\" 65 3 5 RTGNEW DROP g RTGSTART"));
    EXPECT_NE(nullptr, RTGRegistry::Get(3));
    app.reset();
    EXPECT_EQ(nullptr, RTGRegistry::Get(3));
}

TEST_F(RTGKeywords, APlotNumberOutOfRangeIsReportedAndTakesItsOperands)
{
    for (const char* body : {"9 1 0 1000 100 0 0 120 600 1 4 g RTGDEF STKSIZE",
                             "9 2 0 40 10 0 3 0 50 10 0 2 0 g RTGDEF STKSIZE", "9 0 -1 g RTGDEF STKSIZE"}) {
        const auto errors = RunProgram(Program(kBindG + std::string(body)));
        ASSERT_EQ(1u, errors.size()) << body;
        EXPECT_NE(std::string::npos, errors[0].find("Argument out of range")) << errors[0];
        EXPECT_EQ(std::vector<long>({9, 1}), Numbers()) << body;   // only the 9 below them stays
        EXPECT_EQ("A: CO2", Graph("g").State()) << body;
    }
}

TEST_F(RTGKeywords, DataReachOnlyStartedPlotsBoundToTheirVariables)
{
    // RTGVARS with a list marks the plots for rescaling: no data until the
    // next start.
    RunProgram(Program(kBindG + std::string("n g RTGVARS g RTGADD g RTGADD")));
    EXPECT_EQ(0u, Points(Graph("g"), 0));
    RunProgram(Program(kBindG + std::string("n g RTGVARS g RTGSTART g RTGADD g RTGADD")));
    EXPECT_EQ(2u, Points(Graph("g"), 0));

    // Vectors of 5 and 3 give 3 points to the plot of tm and c only; a
    // number where a variable belongs stops the keyword.
    RunProgram(Program(kBindG + std::string("g &tm &c xs ys RTGADD2 g &tm &h xs ys RTGADD2 STKSIZE")));
    EXPECT_EQ(3u, Points(Graph("g"), 0));
    EXPECT_EQ(std::vector<long>{0}, Numbers());
    RunProgram(Program(kBindG + std::string("g &tm 5 xs ys RTGADD2 STKSIZE SWAP DROP SWAP DROP SWAP DROP")));
    EXPECT_EQ(std::vector<long>{3}, Numbers());
    EXPECT_EQ(0u, Points(Graph("g"), 0));

    // The array form takes the graphs among its elements and skips the
    // rest; an array without graphs is popped and nothing happens.
    const std::string fed = kBindG + std::string("g RTGSTART both RTGADD both RTGADD none RTGADD none RTGCLEAR ");
    RunProgram(Program(fed + "STKSIZE"));
    EXPECT_EQ(2u, Points(Graph("g"), 0));
    EXPECT_EQ(std::vector<long>{0}, Numbers());
    RunProgram(Program(fed + "both RTGCLEAR"));
    EXPECT_EQ(0u, Points(Graph("g"), 0));
}
