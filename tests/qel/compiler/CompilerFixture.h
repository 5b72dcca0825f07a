/*
 * Gives each test a fresh OS object, application and module, with short ways to enter private
 * symbols, compile a body and read back the errors and the code bytes. SetUp makes the application
 * the active system and puts default compiler and loader services in place. TearDown puts the
 * defaults back, so a service replaced by a test does not reach the next one.
 */
#pragma once

// A program with one module "prog" under an OS object, with helpers to
// declare private symbols and to compile bodies and loaded items.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler/CompilerInfo.h"
#include "compiler/CompilerServices.h"
#include "compiler/Fct.h"
#include "compiler/LoaderServices.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/JStrings.h"
#include "values/MakeInfo.h"
#include "values/Module.h"
#include "values/SymbolNode.h"

class CompilerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the first line of each report only. Both vectors grow together, so the same index
        // in reports and types belongs to one report.
        os->Hooks().showErrorReport = [this](const JStrings& lines, RuntimeErrorType type) {
            reports.push_back(const_cast<JStrings&>(lines).Strings(0));
            types.push_back(type);
        };
        os->SetActiveSys(&app);
        module = new Module("prog", app.NextModuleNumber(), nullptr);
        app.SetFirstModule(module);
        TheCompilerServices() = CompilerServices{};
        os->Service<LoaderServices>() = LoaderServices{};
    }
    void TearDown() override
    {
        TheCompilerServices() = CompilerServices{};
        os->Service<LoaderServices>() = LoaderServices{};
        os->SetActiveSys(nullptr);
    }

    // A value of the type owned by the module, entered as a private symbol.
    QelPtr Declare(const std::string& name, QelType type, uint32_t count = 0)
    {
        QelPtr value = QelPtr(type, nullptr).Make(MakeInfo(count));
        Enter(name, value);
        return value;
    }
    SymbolNode* Enter(const std::string& name, const QelPtr& value)
    {
        module->allocations.Add(value);
        SymbolNode* symbol = module->privateSyms.MakeNew(name, value, module);
        app.PrivateTree().Insert(symbol);
        return symbol;
    }

    short Compile(Fct& f, const char* body, XrefInfo* xref = nullptr)
    {
        // The buffer is reopened first because the compiles of one test share it.
        errors.Open(0);
        return CompileFct(&app, nullptr, &f, body, "test", &errors, xref);
    }
    std::string Errors() { return GetString(&errors); }
    // The error block the compiler writes for an item of this test.
    static std::string Block(const std::string& message, const char* detail = nullptr,
                             const std::string& object = "test", unsigned position = 0)
    {
        // Block("Bad", "x") gives "ERROR: Bad 'x'", "Object: test" and "Module: "prog" 0 ", the
        // last with a blank before its line end.
        std::string text = "ERROR: " + message;
        text += detail ? " '" + std::string(detail) + "'\n" : "\n";
        text += "Object: " + object + "\n";
        text += "Module: \"prog\" " + std::to_string(position) + " \n";
        return text;
    }

    // Raw reads of a compiled stream at a byte position.
    template <class T>
    static T At(const Fct& f, std::size_t position)
    {
        // Reading needs the marker moved, hence the cast; the old marker is put back so the
        // function looks untouched. The copy goes through memcpy because a stream position need
        // not be aligned for T.
        Fct& reader = const_cast<Fct&>(f);
        const unsigned short saved = reader.GetMarker();
        reader.SetMarker(static_cast<unsigned short>(position));
        T value{};
        std::memcpy(&value, reader.Here(), sizeof value);
        reader.SetMarker(saved);
        return value;
    }
    static QelPtr HandleAt(const Fct& f, std::size_t position)
    {
        // A stored handle has its type at the start and its pointer 8 bytes on: at position 4
        // these are read from 4 and 12.
        return QelPtr(At<QelType>(f, position), At<void*>(f, position + 8));
    }

    // Declared before app, which takes its pointer, and so destroyed after it.
    std::unique_ptr<QelOS> os = std::make_unique<QelOS>();
    QelApp app{os.get()};
    Module* module = nullptr;
    BufferPath errors;
    std::vector<std::string> reports;
    std::vector<RuntimeErrorType> types;
};
