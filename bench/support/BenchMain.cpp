// The main of every benchmark: the library's own run, with each row's time
// handed on to the growth check, whose table follows the benchmarks. The
// run fails (exit status 1) when a table fails the check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GrowthCheck.h"

namespace {

// Passes everything on to the reporter the command line asked for and
// keeps each row's time.
class GrowthRecorder : public benchmark::BenchmarkReporter {
public:
    explicit GrowthRecorder(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const benchmark::BenchmarkName& name = run.run_name;
            if (GrowthCheck::IsLeftOut(name.function_name))
                continue;
            std::string settings;
            for (const std::string* part :
                 {&name.min_time, &name.min_warmup_time, &name.iterations, &name.repetitions, &name.time_type,
                  &name.threads})
                if (!part->empty())
                    settings += (settings.empty() ? "" : "/") + *part;
            GrowthCheck::Row row;
            if (!GrowthCheck::ParseRow(name.function_name, name.args, settings, row))
                continue;
            row.seconds = run.real_accumulated_time / double(run.iterations);
            rows.push_back(row);
        }
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    std::vector<GrowthCheck::Row> rows;

private:
    benchmark::BenchmarkReporter* shown_;
};

}  // namespace

int main(int argc, char** argv)
{
    // The table goes where it cannot spoil a machine-readable report.
    bool plainOutput = true;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            plainOutput = false;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> shown(benchmark::CreateDefaultDisplayReporter());
    GrowthRecorder recorder(shown.get());
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    bool allPass = true;
    const std::string table = GrowthCheck::Report(GrowthCheck::Judge(recorder.rows), allPass);
    std::fputs(table.c_str(), plainOutput ? stdout : stderr);
    return allPass ? 0 : 1;
}
