/*
 * Lets tests wait on asynchronous work, answer modal dialogs and see which URLs were opened.
 * Waiting and dialog matching both run from the event loop on the calling thread. A global
 * environment moves the home folders into a temporary one and routes desktop URLs to the recorder
 * before the first test.
 */
#include "HelpTestSupport.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace vell::test {

// The condition is tested before the clock, so it is tried at least once even with ms at 0.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

OpenedUrls& OpenedUrls::instance()
{
    static OpenedUrls recorder;
    return recorder;
}

namespace {

// Looks once and schedules itself again after 5 ms. Holding only a weak pointer, the chain ends
// when its WhenModal is gone.
void poll(std::weak_ptr<bool> done, std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act)
{
    std::shared_ptr<bool> alive = done.lock();
    if (!alive || *alive)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && match(modal)) {
        *alive = true;
        // The flag is already set here, so seen() is true even while act is closing the dialog.
        act(modal);
        return;
    }
    QTimer::singleShot(5, [done, match, act] { poll(done, match, act); });
}

class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        home = std::make_unique<TempFolder>();
        const QByteArray path = QByteArray::fromStdString(home->path());
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &OpenedUrls::instance(), "open");
    }
    void TearDown() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        home.reset();
    }

private:
    std::unique_ptr<TempFolder> home;
};

}  // namespace

WhenModal::WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act)
    : done(std::make_shared<bool>(false))
{
    std::weak_ptr<bool> weak = done;
    QTimer::singleShot(0, [weak, match, act] { poll(weak, match, act); });
}

WhenModal::~WhenModal() = default;

// Registered during static initialisation, ahead of the test run; GoogleTest takes ownership and
// deletes it.
[[maybe_unused]] ::testing::Environment* const privateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

}  // namespace vell::test
