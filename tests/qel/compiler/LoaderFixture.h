#pragma once

// A program to load sources into, with the device file system in a fresh
// folder, the loader's OS services pointed at buffers, and a dump of the
// modules and their symbols.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "compiler/LinkModules.h"
#include "compiler/LoaderServices.h"
#include "device/QelThread.h"
#include "os/QelOS.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "values/Module.h"
#include "values/SymbolNode.h"

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
        LoaderServices& services = os->Service<LoaderServices>();
        services = LoaderServices();
        services.keyboard = [this] { return &keyboard; };
        services.arguments = [this] { return &arguments; };
        services.display = [this] { return &display; };
        services.serial = [this] { return &serial; };
        services.escapePressed = [this] {
            if (beforeDirective)
                beforeDirective();
            return escape;
        };
        services.defineCurveFit = [this](const QelPtr& fit, std::vector<double>& coefficients) {
            fits.push_back(coefficients);
            fitHandles.push_back(fit);
        };
    }

    // Loads text as a module of the program; the result of LinkModules.
    short Load(const std::string& text, const char* name = "prog")
    {
        BufferPath source(text);
        return LinkModules(&app, name, &source, &errors);
    }

    // The error lines written since the last call.
    std::string Errors()
    {
        const std::string text = errors.MakeString();
        errors.Open(0);
        return text;
    }
    std::string Shown() { return display.MakeString(); }

    // The modules, each with its owner, symbols (by scope, in declaration
    // order, with their value's type) and loader items.
    std::string Dump() const
    {
        std::string out;
        for (Module* m = app.FirstModule(); m; m = m->next) {
            out += std::to_string(m->number) + " " + m->name + " owner " +
                   std::to_string(m->owner ? m->owner->number : 0) + "\n";
            const std::pair<const char*, const sym_link*> lists[] = {
                {"static", &m->staticSyms}, {"private", &m->privateSyms}, {"public", &m->publicSyms}};
            for (const auto& [scope, list] : lists)
                for (long i = 0; i < list->Count(); ++i) {
                    const SymbolNode* s = list->Get(i);
                    out += std::string("  ") + scope + " " + s->name + " " + s->value.TypeName() + "\n";
                }
            for (const LoaderItem& item : m->loaderItems)
                out += "  item " + (item.symbol ? item.symbol->name : std::string("?")) + " @" +
                       std::to_string(item.position) + " " + item.text + "\n";
        }
        return out;
    }

    // The symbol of that name in any list of any module; null when none.
    SymbolNode* Symbol(const std::string& name) const
    {
        for (Module* m = app.FirstModule(); m; m = m->next)
            for (const sym_link* list : {&m->staticSyms, &m->privateSyms, &m->publicSyms})
                for (long i = 0; i < list->Count(); ++i)
                    if (list->Get(i)->name == name)
                        return list->Get(i);
        return nullptr;
    }

    // The first line of the error report ("ERROR: ..." without its end).
    std::string FirstError()
    {
        const std::string text = Errors();
        return text.substr(0, text.find('\n'));
    }

    vell::test::TempFolder fs;
    qel_thread thread;
    // The OS only carries the loader services the test fills in.
    std::unique_ptr<QelOS> os = std::make_unique<QelOS>();
    QelApp app{os.get()};
    BufferPath errors;
    BufferPath display;
    BufferPath keyboard;
    BufferPath arguments;
    BufferPath serial;
    bool escape = false;
    std::function<void()> beforeDirective;
    std::vector<std::vector<double>> fits;
    std::vector<QelPtr> fitHandles;
};
