#pragma once

// Runs short postfix programs on a program's operand stack: numbers are
// pushed as the compiler pushes literals (with a point or an exponent as
// stack doubles, else as stack integers) and keywords are executed by the
// interpreter's dispatch table, as compiled code executes them. Values are
// pushed by the test itself before a run.
#include <sstream>
#include <string>

#include "ProgramFixture.h"
#include "compiler/QELDictionary.h"
#include "program/ExecFrame.h"
#include "program/KeywordDispatch.h"
#include "program/MathModes.h"
#include "values/QelArray.h"

class KeywordRunner : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        set_math_personality(stack());
    }
    void TearDown() override
    {
        // The process-wide modes go back to a new stack's.
        set_math_personality(Stack());
        ProgramFixture::TearDown();
    }

    void Run(const std::string& program)
    {
        std::istringstream words(program);
        for (std::string word; words >> word;) {
            ExecCode code{};
            if (KeywordDictionary().Find(word.c_str(), &code)) {
                Execute(code);
                continue;
            }
            if (word.find_first_of(".eE") != std::string::npos)
                stack().Push(std::stod(word));
            else
                stack().Push(std::stol(word, nullptr, 0));
        }
    }

    void Execute(ExecCode code)
    {
        ExecFrame frame(nullptr);
        kKeywordDispatch[code](app, frame, code);
    }

    // The texts of the non-fatal reports so far (first line without "ERROR: ").
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (const auto& report : reports)
            texts.push_back(report.front().substr(7));
        return texts;
    }

    // The ready elements as numbers separated by blanks.
    static std::string Elements(const QelArray* array)
    {
        std::string text;
        for (uint32_t i = 0; i < array->Ready(); ++i) {
            std::ostringstream number;
            number << array->GetDouble(i);
            text += (i ? " " : "") + number.str();
        }
        return text;
    }

    long TopLong() { return stack().LongValue(); }
    double TopDouble() { return stack().DoubleValue(); }
};
