#pragma once

// Programs that declare XML objects, built and run as the OS runs them, with
// the XML services installed. After Run the program stays the active one, so
// that tests can drive its objects directly and bound functions run in it.
#include <cctype>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "values/QelCharArray.h"
#include "values/QelArray.h"
#include "xml/XMLInfo.h"
#include "xmlwords/XmlServices.h"

// Names a parameterised case after its title, every character that is no
// letter or digit made "_": INSTANTIATE_TEST_SUITE_P(..., CaseTitle()).
struct CaseTitle {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string name = info.param.title;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

class XmlFixture : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        InstallXmlServices();
    }
    void TearDown() override
    {
        os->SetActiveSys(nullptr);
        RunFixture::TearDown();
    }

    // Builds and runs the program (main may be empty).
    void Run(const std::string& source)
    {
        os->SetActiveSys(nullptr);
        Build(source);
        app->Run();
        os->SetActiveSys(app.get());
    }

    QelPtr Symbol(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        return value;
    }
    XMLInfo& Doc(const char* name) { return *AsXMLInfo(Symbol(name)); }
    // Binds a function to the node under one of its keys ("onread", ...).
    static void BindFunction(XMLNode& node, QelPtr NodeAttrExtra::*key, const QelPtr& fct)
    {
        NodeAttr attributes = node.Attributes();
        attributes.EditExtra().*key = fct;
        node.SetAttributes(attributes);
    }
    long Long(const char* name) { return Symbol(name).LValue(); }
    std::string Text(const char* name)
    {
        return CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol(name)))).Get();
    }

    // Runs tag text on the object: define mode with the program, else query
    // and set. Gives the run's output; result holds its result.
    std::string Exec(XMLInfo& doc, const std::string& text, bool define = false, bool* result = nullptr)
    {
        XMLProcess process(define ? app.get() : nullptr);
        const bool done = doc.Execute(text, process, nullptr);
        if (result)
            *result = done;
        return process.output;
    }
    // The compact text of the node at the path.
    std::string Reply(XMLInfo& doc, const std::string& path = "") { return Exec(doc, Wrap(path, "?")); }

    // The path's start tags, the text, its end tags.
    static std::string Wrap(const std::string& path, const std::string& text)
    {
        std::vector<std::string> names;
        size_t start = 0;
        while (start < path.size()) {
            const size_t blank = path.find(' ', start);
            names.push_back(path.substr(start, blank - start));
            if (blank == std::string::npos)
                break;
            start = blank + 1;
        }
        std::string wrapped = text;
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            wrapped = "<" + *it + ">" + wrapped + "</" + *it + ">";
        return wrapped;
    }

    // The first line of each run-time report, without "ERROR: ".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& report : reports)
            out.push_back(report.empty() ? "" : report.front().substr(report.front().rfind("ERROR: ", 0) == 0 ? 7 : 0));
        return out;
    }
};
