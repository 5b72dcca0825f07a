#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace vell::test {

// Runs the event loop until the condition holds; false after ms.
bool waitFor(const std::function<bool()>& condition, int ms = 10000);

// Every URL handed to the desktop's URL handler while the tests run: file,
// http and https addresses are recorded here instead of being opened.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    static OpenedUrls& instance();
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Once a modal widget for which `match` returns true is active, runs `act`
// on it (once). Polls from the event loop, so it works inside exec().
class WhenModal {
public:
    WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act);
    ~WhenModal();
    bool seen() const { return *done; }

private:
    std::shared_ptr<bool> done;
};

// The binary's settings, caches and downloads live in a private temporary
// home (an environment of this file sets HOME and the XDG folders), and the
// desktop URL handler records instead of opening.

}  // namespace vell::test
