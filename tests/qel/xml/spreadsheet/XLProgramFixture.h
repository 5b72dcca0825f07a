#pragma once

// Programs that write spreadsheet files into a device file system in a
// temporary folder, and the byte helpers their checks use.
#include "RunFixture.h"

#include <QDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "compiler/Fct.h"
#include "xml/spreadsheet/XLBuilder.h"

namespace xltest {

// "09 00 04 00" -> the four bytes.
inline std::string Bytes(const std::string& hex)
{
    std::string out;
    unsigned byte = 0;
    int digits = 0;
    for (char c : hex) {
        if (c == ' ')
            continue;
        byte = byte * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (++digits == 2) {
            out += static_cast<char>(byte);
            byte = 0;
            digits = 0;
        }
    }
    return out;
}

// The bytes as "09 00 04 00", for readable failures.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char text[4];
    for (unsigned char c : bytes) {
        std::snprintf(text, sizeof text, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += text;
    }
    return out;
}

inline std::string Double(double value)
{
    return XLBuilder::LENum(value);
}

inline const std::string kBOF = Bytes("09 00 04 00 02 00 10 00");
// The records every file the builder writes begins with: BOF, the code page
// (819, ISO 8859-1), one font (10 point Arial) and cell format 0, which
// every cell names.
inline const std::string kStart = kBOF + Bytes("42 00 02 00 33 03") +
                                  Bytes("31 00 0A 00 C8 00 00 00 05 41 72 69 61 6C") +
                                  Bytes("43 00 04 00 00 00 00 00");
inline const std::string kEOF = Bytes("0A 00 00 00");

}  // namespace xltest

class XLProgram : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        QDir().mkpath(QString::fromStdString(fs.path() + "/User"));
    }

    // Builds and runs the program; a fatal error's closing message is
    // answered in advance.
    void RunProgram(const std::string& source)
    {
        Build(source);
        AnswerMessage();
        app->Run();
    }

    // A device file's bytes ("User/data.xls").
    std::string File(const std::string& relative) const { return fs.read(relative); }

    // The value of a program variable.
    QelPtr Variable(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        return value;
    }
    XLBuilder& Builder(const char* name) { return *static_cast<XLBuilder*>(Variable(name).ptr); }
    Fct* Function(const char* name) { return static_cast<Fct*>(Variable(name).ptr); }

    // The first line of each run-time error report.
    std::vector<std::string> ErrorTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& report : reports)
            texts.push_back(report.empty() ? std::string() : report.front());
        return texts;
    }
};
