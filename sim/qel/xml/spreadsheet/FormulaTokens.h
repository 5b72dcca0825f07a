#pragma once

// The worksheet formula tokens the builder writes, and the numbers of the
// built-in functions it calls.
namespace formula_tokens {

// Operators.
constexpr unsigned char kAdd = 0x03;
constexpr unsigned char kSub = 0x04;
constexpr unsigned char kMul = 0x05;
constexpr unsigned char kDiv = 0x06;
constexpr unsigned char kPower = 0x07;
constexpr unsigned char kLess = 0x09;
constexpr unsigned char kLessEqual = 0x0A;
constexpr unsigned char kGreaterEqual = 0x0C;
constexpr unsigned char kGreater = 0x0D;
constexpr unsigned char kNotEqual = 0x0E;
constexpr unsigned char kEqual = 0x0B;
constexpr unsigned char kMinus = 0x13;   // unary
constexpr unsigned char kParen = 0x15;   // brackets shown around the operand on top

// The IF structure: 19h, then 02h before the first choice or 08h before a
// skip, then the jump distance.
constexpr unsigned char kIf = 0x19;
constexpr unsigned char kIfCondition = 0x02;
constexpr unsigned char kIfSkip = 0x08;

// Operands.
constexpr unsigned char kInteger = 0x1E;   // 16 bits
constexpr unsigned char kNumber = 0x1F;    // binary64
constexpr unsigned char kReference = 0x44;

// Calls: of a function with a fixed number of arguments (then its number),
// and with the number of arguments given (then the count and the number).
constexpr unsigned char kFunction = 0x41;
constexpr unsigned char kFunctionVar = 0x42;

// Built-in functions by number.
enum Function : unsigned char {
    kFnIf = 1,
    kFnMax = 7,
    kFnSin = 15,
    kFnCos = 16,
    kFnTan = 17,
    kFnAtan = 18,
    kFnSqrt = 20,
    kFnExp = 21,
    kFnLn = 22,
    kFnLog10 = 23,
    kFnAbs = 24,
    kFnInt = 25,
    kFnSign = 26,
    kFnAnd = 36,
    kFnOr = 37,
    kFnMod = 39,
    kFnTrunc = 197,
};

}  // namespace formula_tokens
