#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "LanguageThreadFixture.h"
#include "device/link/NetherWorld.h"
#include "os/QelOS.h"

// The language thread with a device OS object on it: each test hands the
// thread a piece of OS-side code and plays the user (keys) and the GUI.
class OsThread : public LanguageThread {
protected:
    // Runs the code on the language thread with a fresh OS object; done
    // turns true when it has returned.
    bool runOnOs(std::function<void(QelOS&)> code)
    {
        return powerOnWith([this, code = std::move(code)] {
            QelOS os;
            os.SetSerialProbe(false);
            os.InstallServices();
            code(os);
            done = true;
            for (;;)
                HookOS(1000);
        });
    }

    bool waitForKeyWait(int ms = 20000)
    {
        return waitFor([this] { return thread.waitingForKey() && !thread.keysQueued(); }, ms);
    }

    void press(int code) { thread.keyPress(static_cast<unsigned short>(code)); }

    bool waitDone(int ms = 20000)
    {
        return waitFor([this] { return done.load(); }, ms);
    }

    std::string row(int n) { return thread.textInfo()->snapshot().rowText(n); }

    std::atomic<bool> done{false};
};
