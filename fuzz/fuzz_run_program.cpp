// Arbitrary programs built and run, so that every keyword handler is reached
// the way a real program reaches it: with its arguments on the stack, inside
// a running program, its errors reported and its waits served.
//
// Input: the first line is the key source: each byte is one key a wait is
// given (a byte of 0x80 or more stands for the stop key, 0x1D00); what
// follows is the program's source text, built as "_main_" and run on a
// thread with the language thread's stack size. As on the instrument, that
// one thread runs program after program (a thread made and ended for every
// input cost more than most runs).
//
// Each run is kept short by counts, not by the clock, so that an input runs
// the same way again (and fast):
// - a wait for a key with none queued is given the next key of the source,
//   then Enter and Escape in turn, at most kFedKeys of those;
// - timed waits (SLEEP, timers, waits with a time-out) may wait for real up
//   to kWaitMs in all, and idles that wait for nothing kIdles times; an idle
//   more than kRunMs after the start (a SLEEP that blocks, say) counts as
//   the waits used up;
// - after kInstructions instructions (the fuzz build's instruction budget)
//   or once the waits above are used up, the stop key is pressed; a program
//   that goes on after it is stopped as power off stops it (the language
//   thread's stop flag), after kAfterStopKey more instructions or at its
//   next idle, which ends even a SLEEP;
// - the budget is handed out kSlice instructions at a time, and a run busy
//   for more than kBusyMs gets no further slice but the escalation above:
//   instructions that each do much (SHOW of a thousand items in a loop)
//   are held to a time as well as a count.
// Each run starts on the text screen the OS's menu leaves for a program.
// Host commands (SYSTEM) are switched off; the device file system is the
// fuzz folder, and the files a run added are removed after it; values are
// held to a 64 MiB memory budget.
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "FuzzSupport.h"
#include "console/AlphaManager.h"
#include "os/ErrorReportWindow.h"
#include "console/KeyCodes.h"
#include "device/HostServices.h"
#include "device/QelThread.h"
#include "device/link/NetherWorld.h"
#include "values/AppStop.h"
#include "program/BetweenInstructions.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "values/MemoryBudget.h"

namespace {

constexpr long kInstructions = 50000;
constexpr long kAfterStopKey = 5000;
constexpr long kSlice = 250;
constexpr auto kBusyMs = std::chrono::milliseconds(1000);
constexpr long kWaitMs = 2;
constexpr auto kRunMs = std::chrono::milliseconds(40);
constexpr int kIdles = 200;
constexpr int kFedKeys = 32;
// Service port p of a program listens at host port p + this (ports above
// 65535 - this cannot listen).
constexpr int kListenPortOffset = 30000;

// What one run has used of its allowances. Only the language thread reads
// or writes it while a program runs.
struct Allowance {
    std::string keys;
    std::size_t nextKey = 0;
    int fedKeys = 0;
    long waitMs = 0;
    int idles = 0;
    bool stopPressed = false;
    long instructionsLeft = 0;   // of the count, not yet handed out
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

Allowance run;

void Press(unsigned short key)
{
    TheQELThread->keyPress(key);
}

// Hands out the next slice of the instructions left (the budget has just
// gone below zero: the instruction that spent it counts).
void GrantSlice()
{
    const long slice = std::min(kSlice, run.instructionsLeft);
    run.instructionsLeft -= slice;
    between_instructions::instructionBudget += slice;
}

// The stop key first; power off when the program goes on after it.
void Escalate()
{
    if (!run.stopPressed) {
        run.stopPressed = true;
        Press(static_cast<unsigned short>(KeyCode::Stop));
        between_instructions::instructionBudget = 0;
        run.instructionsLeft = kAfterStopKey;
        GrantSlice();
    } else {
        TheQELThread->stopQel(0);
    }
}

void OnBudgetSpent()
{
    if (run.instructionsLeft > 0 && std::chrono::steady_clock::now() - run.started <= kBusyMs) {
        GrantSlice();
        return;
    }
    Escalate();
}

// Every idle of the language thread comes here first; a key pressed or a
// stop asked ends that idle at once.
void OnIdle(long ms)
{
    qel_thread* const thread = TheQELThread;
    if (!thread)
        return;
    if (std::chrono::steady_clock::now() - run.started > kRunMs) {
        Escalate();
        return;
    }
    if (thread->waitingForKey() && !thread->keysQueued()) {
        if (run.nextKey < run.keys.size()) {
            const unsigned char byte = static_cast<unsigned char>(run.keys[run.nextKey++]);
            Press(byte >= 0x80 ? static_cast<unsigned short>(KeyCode::Stop) : byte);
        } else if (run.fedKeys < kFedKeys) {
            Press(run.fedKeys++ % 2 ? 27 : 13);
        } else {
            Escalate();
        }
        return;
    }
    if (ms >= 1 && ms <= kWaitMs - run.waitMs) {
        run.waitMs += ms;
        return;
    }
    if (ms < 1 && ++run.idles <= kIdles)
        return;
    Escalate();
}

// The thread the programs run on, one after the other: Run hands it a job
// and returns when the job has ended. Meanwhile the calling (GUI) thread runs
// its event loop, through which the thread object's timers end timed waits.
class ProgramThread {
public:
    ProgramThread() : thread_(QThread::create([this] { serve(); }))
    {
        thread_->setStackSize(qel_thread::kStackBytes);
        thread_->start();
    }
    ~ProgramThread()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_->wait();
    }

    void Run(std::function<void()> job)
    {
        QEventLoop loop;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
            ended_ = &loop;
        }
        changed_.notify_all();
        loop.exec();
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return quit_ || job_; });
            if (quit_)
                return;
            lock.unlock();
            job_();
            lock.lock();
            job_ = nullptr;
            // Queued, so that it ends the loop even when it comes before
            // the loop runs.
            QMetaObject::invokeMethod(ended_, &QEventLoop::quit, Qt::QueuedConnection);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    QEventLoop* ended_ = nullptr;
    bool quit_ = false;
    std::unique_ptr<QThread> thread_;
};

ProgramThread* runner = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    // A run-time error's report waits for a key, as on the instrument: the
    // keys of the input and the allowance answer it, and a program that
    // goes on after errors is stopped with the rest of its waits.
    InstallErrorReportWindow(vell::fuzz::OS());
    SetHostCommandsAllowed(false);
    MemoryBudget::SetLimit(64ull << 20);
    // The servers a program opens listen far above the host's own ports, so
    // that no input holds a port the host or a test expects free (port 1).
    TheQELThread->netherWorld()->setListenPortOffset(kListenPortOffset);
    vell::fuzz::RemoveAddedFiles();  // records the start
    TheLanguageSide->_qelSetIdleHook(&OnIdle);
    between_instructions::budgetSpent = &OnBudgetSpent;
    runner = new ProgramThread;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vell::fuzz::Split input = vell::fuzz::SplitFirstLine(data, size);
    QelOS& os = vell::fuzz::OS();
    os.SetActiveSys(nullptr);
    // On the thread with the language thread's stack, which the nesting
    // limits are made for.
    runner->Run([&input, &os] {
        // The text screen as the OS's menu leaves it for every program: the
        // whole display, cleared, normal cells and the underline cursor. A
        // window a run left behind is no part of the next run, which then
        // runs the same way alone.
        AlphaManager& console = os.GetAlphaMgr();
        console.ResetWindow();
        console.Cursor(ctUnderline);
        console.SetAttr(deNormal);
        console.Clear();
        run = Allowance{input.head};
        between_instructions::instructionBudget = 0;
        run.instructionsLeft = kInstructions;
        GrantSlice();
        QelApp program(vell::fuzz::Services());
        BufferPath source(input.rest);
        try {
            if (program.Build("_main_", &source))
                program.Run();
        } catch (const AppStop&) {
            // A fatal error outside the run (the build's own).
        } catch (int signal) {
            if (signal != QelStopSignal)
                throw;
        }
        // Its servers and connections end with it, on the thread that made
        // them: a later input finds no port of an earlier one listening.
        TheQELThread->netherWorld()->closeAll();
    });
    // Keys the run left, a stop request and the files it made are the next
    // run's no more.
    int16_t key = 0;
    while (TheLanguageSide->_qelGetKey(key)) {
    }
    TheLanguageSide->_qelClearStop();
    vell::fuzz::RemoveAddedFiles();
    return 0;
}
