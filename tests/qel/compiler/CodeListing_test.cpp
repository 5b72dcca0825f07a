// Code listings read by the instruction table, and the table's stack-effect
// and operand columns they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "compiler/CodeListing.h"
#include "compiler/Fct.h"
#include "compiler/InstructionInfo.h"

namespace {

// The listing must decode each value by the type stored before it. The byte FE reads as the signed
// CHAR -2, and the bytes 10 27, low byte first, as 0x2710, which is 10000.
TEST(CodeListing, InlineValuesOfEveryScalarType)
{
    Fct f("f");
    const struct {
        QelType type;
        std::string bytes;
    } values[] = {
        {qtChar, std::string(1, '\xFE')},
        {qtInt, std::string("\x10\x27", 2)},
        {qtFloat, [] { float v = 0.25f; return std::string(reinterpret_cast<const char*>(&v), sizeof v); }()},
    };
    // Each round lays down one instruction by hand in the order the listing reads it: instruction
    // number, type, value bytes. No RETURN is added, so the listing stops where the code ends.
    for (const auto& v : values) {
        f.AddCode(ecINLINEFETCH);
        f.AddToCode(&v.type, sizeof v.type);
        f.AddToCode(v.bytes.data(), static_cast<unsigned short>(v.bytes.size()));
    }
    EXPECT_EQ(ListCode(f), "INLINEFETCH CHAR -2 | INLINEFETCH INT 10000 | INLINEFETCH FLOAT 0.25");
}

TEST(CodeListing, AnUnknownNumberOrACutOperandEndsTheListing)
{
    Fct unknown("f");
    unknown.AddCode(ecDUP);
    // The table has no row for this number, so nothing tells how many operand bytes would follow
    // it. The listing stops here and the second DUP stays unlisted.
    unknown.AddCode(static_cast<ExecCode>(122));
    unknown.AddCode(ecDUP);
    EXPECT_EQ(ListCode(unknown), "DUP | ?? 122");

    Fct cut("g");
    cut.AddCode(ecIF);
    // One byte is too short for the offset IF carries, so dots stand in its place.
    cut.AddToCode("\x01", 1);
    EXPECT_EQ(ListCode(cut), "IF ...");

    Fct stray("h");
    stray.AddCode(ecRETURN);
    // Two bytes left after a complete instruction are too few for another instruction number,
    // which takes four.
    stray.AddToCode("\x01\x02", 2);
    EXPECT_EQ(ListCode(stray), "RETURN | ...");
}

TEST(InstructionTable, EveryRowHasItsStackEffect)
{
    // Each form of an effect ("( a -- b ) or ( c -- d )") reads as one
    // before-and-after picture with balanced brackets.
    for (const InstructionInfo& row : kInstructionRows) {
        const std::string effect = row.effect;
        std::size_t from = 0;
        while (true) {
            const std::size_t close = effect.find(" )", from);
            // This must stop the test: with npos the arithmetic below would wrap round.
            ASSERT_NE(close, std::string::npos) << row.text << ": " << effect;
            const std::string form = effect.substr(from, close + 2 - from);
            EXPECT_EQ(form.rfind("( ", 0), 0u) << row.text << ": " << effect;
            EXPECT_NE(form.find(" -- "), std::string::npos) << row.text << ": " << effect;
            EXPECT_EQ(std::count(form.begin(), form.end(), '['), std::count(form.begin(), form.end(), ']'))
                << row.text << ": " << effect;
            if (close + 2 == effect.size())
                break;
            ASSERT_EQ(effect.compare(close + 2, 4, " or "), 0) << row.text << ": " << effect;
            // Skips the two characters of the closing bracket and the four of " or ". In "(
            // command -- status ) or ( -- flag )" close is 19, so the next form starts at 25.
            from = close + 6;
        }
    }
}

// The value written last before the dashes is popped first: for FRENAME, new lies above old.
TEST(InstructionTable, EffectsNameTheTopOfTheStackLast)
{
    // A few rows of each handler group whose pop order is easy to get backwards.
    const std::pair<ExecCode, const char*> rows[] = {
        {ecSWAP, "( a b -- b a )"},
        {ecONCOMM, "( char fct -- )"},
        {ecOPEN_FILE, "( mode name -- path 0 | 1 )"},
        {ecPATHSTAT, "( selector path -- n | read write size type )"},
        {ecMESSBOX, "( [seconds] [keys] flags [label2] [label1] message -- key )"},
        {ecGSCROLL, "( x y -- )"},
        {ecGBOX, "( kind rect -- )"},
        {ecFRENAME, "( old new -- result )"},
        {ecCOMMSETTYPE, "( type port -- )"},
        {ecAIGDEF, "( capacity second first period group setup -- result )"},
        {ecNEWSOFT, "( sys sepattr sepchar labelattr rows flags keys -- bar )"},
        {ecLBGETOBJ, "( index lb -- obj 0 | 1 )"},
        {ecRTGADD2, "( graphs xvar yvar xs ys -- )"},
        {ecNTOPENCLT, "( [[path] remote local] port host -- id )"},
        {ecSYSTEM, "( command -- status ) or ( -- flag )"},
    };
    for (const auto& [code, effect] : rows)
        EXPECT_STREQ(InstructionRow(code)->effect, effect) << KeywordText(code);
}

TEST(InstructionTable, OnlyTheInternalAndControlRowsHaveOperands)
{
    for (const InstructionInfo& row : kInstructionRows) {
        // The rule runs one way: rows of these two families may lack operands too, but a row of
        // another family that has them fails.
        const bool mayHave = row.family == KeywordFamily::Internal || row.family == KeywordFamily::Control;
        if (!mayHave) {
            EXPECT_EQ(row.operands, OperandLayout::None) << row.text;
        }
    }
    EXPECT_EQ(InstructionRow(ecINLINEFETCH)->operands, OperandLayout::InlineValue);
    EXPECT_EQ(InstructionRow(ecENDLOOP)->operands, OperandLayout::LoopOffset);
    EXPECT_EQ(InstructionRow(122), nullptr);
    EXPECT_STREQ(InstructionRow(ecNOOP)->name, "NOOP");
    EXPECT_STREQ(InstructionRow(ecNOOP)->text, "(NOOP)");
}

}  // namespace
