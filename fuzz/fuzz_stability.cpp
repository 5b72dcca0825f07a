// The stability definitions and the tracker and curve-fit text forms on
// arbitrary text. The input is read as a stability-definition file into a
// set over a name list of a program's variables, then as a set's text form,
// a tracker's text and a limit's text, and as a curve fit's coefficient
// text; each result is written out, read back and sampled, as STREAD,
// STWRITE, STUPDATE and the assignments do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/QelNameList.h"
#include "fit/QelPolyFct.h"
#include "fit/StatTrackerPackage.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "values/QelPtr.h"

namespace {

// The program whose variables the trackers sample, built once, with a
// name list of ids 1 to 3.
QelApp& Named()
{
    static QelApp* program = [] {
        auto* app = new QelApp(vell::fuzz::Services());
        BufferPath source(":DOUBLE a 2.5 :INT b 7 :CHAR s[4] \"x\" :NAMELIST n { { \"A\" a 1 } { \"B\" b 2 } "
                          "{ \"S\" s 3 } } :FCT main { }");
        app->Build("_main_", &source);
        return app;
    }();
    return *program;
}

QelNameList* Names()
{
    QelPtr list;
    Named().SearchPrivPub("n", list);
    return QelNameList::FromHandle(list);
}

// Samples and statistics of every tracker, as a program's STUPDATE and STGET.
void Exercise(StatTrackerPackage& set)
{
    for (int t = 0; t < 3; ++t)
        set.Update(t);
    set.NumStable();
    for (int i = 0; i < set.Count(); ++i) {
        QelStatTracker* tracker = set.Get(unsigned(i));
        tracker->StdDev();
        tracker->Slope();
        tracker->State();
    }
    set.Reset(0.5);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    vell::fuzz::OS().SetActiveSys(&Named());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    StatTrackerPackage file(Names(), nullptr);
    file.Read(text.c_str());
    Exercise(file);
    StatTrackerPackage again(Names(), nullptr);
    again.Read(file.WriteString(true).c_str());
    again.Read(file.WriteString(false).c_str());

    StatTrackerPackage set(Names(), nullptr);
    set.SetValue(text);
    Exercise(set);
    StatTrackerPackage copy(nullptr, nullptr);
    copy.SetValue(set.SValue(true));
    copy.SetValue(set.Handle());

    QelStatTracker tracker(Names(), text, nullptr);
    tracker.UpdateFreq(tracker.Period() % 7);
    tracker.Add(1.0);
    tracker.IsStable();
    StabLimit limit;
    limit.Set(text);

    QelPolyFct fit;
    fit.SetValue(text);
    fit.Value(2.0);
    QelPolyFct back;
    back.SetValue(fit.SValue(true));
    return 0;
}
