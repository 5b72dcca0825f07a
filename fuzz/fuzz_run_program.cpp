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
// A watchdog thread keeps each run short and every wait served: while the
// program waits for a key with none queued it presses the next key of the
// source, then Enter and Escape in turn; after 40 ms it presses the stop
// key; after 300 ms it stops the language thread (the power-off path), which
// ends even a SLEEP. Host commands (SYSTEM) are switched off; the device file
// system is the fuzz folder; values are held to a 64 MiB memory budget.
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "console/KeyCodes.h"
#include "device/HostServices.h"
#include "device/QelThread.h"
#include "interp/AppStop.h"
#include "interp/QelApp.h"
#include "interp/QelOS.h"
#include "io/BufferPath.h"
#include "values/MemoryBudget.h"

namespace {

class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void begin(std::string keys)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_ = std::move(keys);
        next_ = 0;
        started_ = Clock::now();
        stopPressed_ = false;
        powerOff_ = false;
        running_ = true;
        changed_.notify_all();
    }
    void end()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;

    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        unsigned turn = 0;
        while (!quit_) {
            changed_.wait_for(lock, std::chrono::milliseconds(1));
            qel_thread* thread = TheQELThread;
            if (!running_ || !thread)
                continue;
            const auto elapsed = Clock::now() - started_;
            if (elapsed > std::chrono::milliseconds(300) && !powerOff_) {
                powerOff_ = true;
                thread->stopQel(0);
            } else if (elapsed > std::chrono::milliseconds(40) && !stopPressed_) {
                stopPressed_ = true;
                thread->keyPress(static_cast<unsigned short>(KeyCode::Stop));
            } else if (thread->waitingForKey() && !thread->keysQueued()) {
                if (next_ < keys_.size()) {
                    const unsigned char byte = static_cast<unsigned char>(keys_[next_++]);
                    thread->keyPress(byte >= 0x80 ? static_cast<unsigned short>(KeyCode::Stop) : byte);
                } else {
                    thread->keyPress(turn++ % 2 ? 27 : 13);
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string keys_;
    size_t next_ = 0;
    Clock::time_point started_;
    bool stopPressed_ = false;
    bool powerOff_ = false;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;
};

Watchdog* dog = nullptr;

// The thread the programs run on, one after the other: Run hands it a job
// and returns when the job has ended.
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
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = std::move(job);
        changed_.notify_all();
        changed_.wait(lock, [this] { return !job_; });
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
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool quit_ = false;
    std::unique_ptr<QThread> thread_;
};

ProgramThread* runner = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    SetHostCommandsAllowed(false);
    MemoryBudget::SetLimit(64ull << 20);
    dog = new Watchdog;
    runner = new ProgramThread;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vell::fuzz::Split input = vell::fuzz::SplitFirstLine(data, size);
    QelOS& os = vell::fuzz::OS();
    os.SetActiveSys(nullptr);
    dog->begin(input.head);
    // On the thread with the language thread's stack, which the nesting
    // limits are made for.
    runner->Run([&input] {
        QelApp program;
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
    });
    dog->end();
    // Keys the run left and a stop request are the next run's no more.
    int16_t key = 0;
    while (TheLanguageSide->_qelGetKey(key)) {
    }
    TheLanguageSide->_qelClearStop();
    QCoreApplication::processEvents();
    return 0;
}
