// Formula columns compute what the program computed: a spreadsheet reader
// that computes every formula anew (Gnumeric's converter, ssconvert
// --recalc) finds in each formula cell the value the program stored there,
// for every operation the translation takes, on operands that reach its
// edges: integer and real division, MOD of negative and fractional numbers,
// division by 0, roots and logarithms of 0 and below, 0 to the power 0,
// angles in radians and degrees, equality within the program's tolerance,
// and stores into integers.
#include "XLProgramFixture.h"
#include "XLReaders.h"

#include <cstdio>

using namespace xlreaders;

namespace {

// The results, each the store of one calculation into its own variable: a
// DOUBLE unless its line declares another type.
struct Result {
    const char* name;
    const char* calculation;
    const char* type = "DOUBLE";
};
const Result kResults[] = {
    {"iq", "i j /", "LONG"},
    {"im", "i j MOD", "LONG"},
    {"xm", "x y MOD"},
    {"ixm", "i y MOD"},
    {"xq", "x y /"},
    {"iyq", "i y /"},
    {"xyp", "x y ^"},
    {"ijp", "i j ^"},
    {"pc", "x 2 ^ x 0.5 ^ +"},
    {"sq", "x SQRT"},
    {"ln", "x LOG"},
    {"lg", "x LGT"},
    {"ex", "y EXP"},
    {"sn", "x SIN"},
    {"cs", "x COS"},
    {"tn", "y TAN"},
    {"at", "x ATAN"},
    {"ab", "i CHS ABS x ABS +"},
    {"lt", "x y <"},
    {"eq", "i j == i j != +"},
    {"near", "x 0.1 * 0.2 + 0.3 == x 0.3 != +"},
    {"ch", "x y > IF x ELSE y 2 * THEN"},
    {"mix", "i j > IF i ELSE x THEN 3 +"},
    {"cq", "i 2 / x 4 / +"},
    {"tr", "x y *", "LONG"},
    {"wi", "i 10000 * x +", "INT"},
    {"wc", "i 50 * j -", "CHAR"},
};

// Operand rows: i and j are LONG, x and y DOUBLE.
struct Operands {
    long i, j;
    double x, y;
};
const Operands kRows[] = {
    {7, 2, 7.5, 2},   {-7, 2, -7.5, 2},  {7, -2, 7.5, -2},    {-7, -2, -7.5, -2.5}, {5, 0, 0, 0},
    {0, 3, -1, 0.5},  {1, -1, -8, 0.25}, {0, 0, 2, -3},       {-3, 4, 45, 30},      {12, 5, 180, -0.5},
    {9, 3, 0.001, 3}, {4, 7, -2.5, 1},   {100, 9, 1000, 1.5},  {-1, 2, -0.001, 0}, {3, 1, 1, 0.1},
};

std::string Program(const char* modes)
{
    std::string text = ":XLB xl\n:LONG i 0\n:LONG j 0\n:DOUBLE x 0\n:DOUBLE y 0\n";
    for (const Result& r : kResults)
        text += std::string(":") + r.type + " " + r.name + " 0\n";
    text += ":FCT f {";
    for (const Result& r : kResults)
        text += std::string("\n  ") + r.calculation + " &" + r.name + " =";
    text += " }\n:FCT main { " + std::string(modes) + " 0 \"/User/ops\" xl XLOPEN DROP\n"
            "  \"i\" &i xl XLADDCOL \"j\" &j xl XLADDCOL \"x\" &x xl XLADDCOL \"y\" &y xl XLADDCOL\n"
            "  &f xl XLPREP 2 xl XLPREP\n";
    char row[200];
    for (const Operands& o : kRows) {
        std::snprintf(row, sizeof row, "  %ld &i = %ld &j = %.17g &x = %.17g &y = f xl XLADDOBS\n", o.i, o.j, o.x, o.y);
        text += row;
    }
    return text + "  xl XLCLOSE }";
}

using XLFormulaValues = XLProgram;

TEST_F(XLFormulaValues, AReaderComputingTheFormulasFindsTheProgramsValues)
{
    VELL_NEED_XLRD(python);
    VELL_NEED_GNUMERIC();
    const std::size_t cells = (2 + std::size(kRows)) * (4 + std::size(kResults));
    // Radians with restricted operations reported (they give the operand),
    // and degrees with them giving 0.
    for (const char* modes : {"", "DEG 1 MATHERR"}) {
        SCOPED_TRACE(modes);
        RunProgram(Program(modes));
        // Every result is a formula column.
        EXPECT_EQ(Builder("xl").Formulas().size(), std::size(kResults));
        EXPECT_EQ(ListCells(python, {"--gnumeric", "--recalc", QString::fromStdString(fs.path() + "/User/ops.xls")}),
                  "cells: " + std::to_string(cells) + "\n");
    }
}

}  // namespace
