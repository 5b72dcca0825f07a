#pragma once

// The device file system in a temporary folder with its three volumes, seen
// through a thread object that is never started (the test's thread plays
// the language thread) and an OS object that keeps the directory tree and
// shows the console. Keys queued beforehand answer the questions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "device/fs/HostFileSystem.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "editor/StdLineEditor.h"
#include "os/QelOS.h"

class FilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
        for (const char* volume : {"User", "Sys", "Flash"})
            folder(volume);
        os = std::make_unique<QelOS>();
        // The prompts edit in the system's line editor, as after start-up.
        InstallLineEditor(nullptr);
        while (get_key() != -1) {
        }
    }
    void TearDown() override
    {
        RemoveLineEditor();
        os.reset();
    }

    void folder(const std::string& relative) const
    {
        QDir().mkpath(QString::fromStdString(fs.path() + "/" + relative));
    }
    bool onHost(const std::string& relative) const
    {
        return QFile::exists(QString::fromStdString(fs.path() + "/" + relative));
    }
    void link(const std::string& at, const std::string& relativeTarget) const
    {
        ASSERT_TRUE(QFile::link(QString::fromStdString(fs.path() + "/" + relativeTarget),
                                QString::fromStdString(fs.path() + "/" + at)));
    }
    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    std::string screenText() const
    {
        const TextScreenCopy copy = thread.textInfo()->snapshot();
        std::string text;
        for (int r = 1; r <= 8; ++r)
            text += copy.rowText(r) + "\n";
        return text;
    }
    // From now on every screen the console shows is kept in shown.
    void watchScreens()
    {
        QObject::connect(thread.textInfo(), &TextInfo::updateText, thread.textInfo(),
                         [this](TextInfo*) { shown.push_back(screenText()); }, Qt::DirectConnection);
    }
    // Whether some screen shown held all the texts.
    bool wasShown(std::initializer_list<const char*> texts) const
    {
        for (const std::string& screen : shown) {
            bool all = true;
            for (const char* t : texts)
                all = all && screen.find(t) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    vell::test::TempFolder fs;
    qel_thread thread;
    std::unique_ptr<QelOS> os;
    std::vector<std::string> shown;
};
