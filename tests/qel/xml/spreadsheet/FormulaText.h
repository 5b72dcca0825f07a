/*
 * Turns a formula's postfix token bytes back into infix text with a stack of strings. Operands
 * push their text, operators and function calls pop theirs and push the joined result, and a
 * well-formed formula leaves one string, which is returned. An unknown token ends the reading at
 * once, since its length, and so the start of the next token, is not known.
 */
#pragma once

// A formula's tokens for data row 0 as a spreadsheet shows the formula, for
// readable checks: "IF(B=0,A,A/B)". A reference to that row is its column
// letter alone; one to a fixed cell is "$A$3". Brackets stand where the
// tokens put them. Tokens this reader does not know give "?".
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace xltest {

inline std::string FormulaText(const std::string& tokens)
{
    struct Function {
        int number;
        const char* name;
        int arguments;   // of a call with a fixed count
    };
    // The argument count is read only for token 0x41; token 0x42 carries its own, so its functions
    // have 0 here.
    static const Function kFunctions[] = {
        {1, "IF", 0},    {7, "MAX", 0},   {15, "SIN", 1},   {16, "COS", 1},  {17, "TAN", 1},
        {18, "ATAN", 1}, {20, "SQRT", 1}, {21, "EXP", 1},   {22, "LN", 1},   {23, "LOG10", 1},
        {24, "ABS", 1},  {25, "INT", 1},  {26, "SIGN", 1},  {36, "AND", 0},  {37, "OR", 0},
        {39, "MOD", 2},  {197, "TRUNC", 0},
    };
    // Indexed by token minus 0x03; the empty entry keeps the place of 0x08, which the test below
    // leaves out.
    static const char* const kOperators[] = {"+", "-", "*", "/", "^", "", "<", "<=", "=", ">=", ">", "<>"};
    // Reading past the end gives 0, so a token cut short cannot run off the string.
    const auto byte = [&tokens](std::size_t at) { return at < tokens.size() ? static_cast<uint8_t>(tokens[at]) : 0; };
    std::vector<std::string> stack;
    const auto pop = [&stack]() {
        std::string top = stack.empty() ? "?" : stack.back();
        if (!stack.empty())
            stack.pop_back();
        return top;
    };
    const auto call = [&](int number, int arguments) {
        const char* name = "?";
        for (const Function& f : kFunctions)
            if (f.number == number) {
                name = f.name;
                if (arguments < 0)
                    arguments = f.arguments;
            }
        std::vector<std::string> args(static_cast<std::size_t>(arguments < 0 ? 0 : arguments));
        // The last argument is on top, so the list is filled from its end.
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            *it = pop();
        std::string text = std::string(name) + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            text += (i ? "," : "") + args[i];
        stack.push_back(text + ")");
    };
    for (std::size_t at = 0; at < tokens.size();) {
        const uint8_t token = byte(at);
        if (token >= 0x03 && token <= 0x0E && token != 0x08) {
            // The right operand was pushed last: A, B, 0x06 gives "A/B".
            const std::string b = pop();
            const std::string a = pop();
            stack.push_back(a + kOperators[token - 0x03] + b);
            at += 1;
        } else if (token == 0x13) {
            stack.push_back("-" + pop());
            at += 1;
        } else if (token == 0x15) {
            stack.push_back("(" + pop() + ")");
            at += 1;
        } else if (token == 0x19) {
            // Nothing is pushed or popped; the IF text comes from the 0x42 call at its end.
            at += 3;   // the jumps of IF
        } else if (token == 0x1E) {
            stack.push_back(std::to_string(byte(at + 1) | (byte(at + 2) << 8)));
            at += 3;
        } else if (token == 0x1F) {
            uint64_t bits = 0;
            // The bytes are stored lowest first, so the highest is taken first.
            for (int i = 7; i >= 0; --i)
                bits = (bits << 8) | byte(at + 1 + static_cast<std::size_t>(i));
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", value);
            stack.push_back(text);
            at += 9;
        } else if (token == 0x41) {
            call(byte(at + 1), -1);
            at += 2;
        } else if (token == 0x42) {
            call(byte(at + 2), byte(at + 1));
            at += 3;
        } else if (token == 0x44) {
            // The low 14 bits are the row and the top two mark it relative: 44 00 C0 01 gives "B",
            // 44 02 00 00 gives "$A$3". Tokens whose row is still the 00 00 placeholder would read
            // as row 1 fixed, "$A$1".
            const int word = byte(at + 1) | (byte(at + 2) << 8);
            const std::string column(1, static_cast<char>('A' + byte(at + 3) % 26));
            if ((word & 0xC000) == 0xC000 && (word & 0x3FFF) == 0)
                stack.push_back(column);
            else
                stack.push_back("$" + column + "$" + std::to_string((word & 0x3FFF) + 1));
            at += 4;
        } else {
            return "?";
        }
    }
    // Leftover operands, or no tokens, give "?" too.
    return stack.size() == 1 ? stack.back() : "?";
}

}  // namespace xltest
