// Code listings read by the instruction table, and the table's stack-effect
// and operand columns they rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "compiler/CodeListing.h"
#include "compiler/Fct.h"
#include "compiler/InstructionInfo.h"

namespace {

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
    unknown.AddCode(static_cast<ExecCode>(122));
    unknown.AddCode(ecDUP);
    EXPECT_EQ(ListCode(unknown), "DUP | ?? 122");

    Fct cut("g");
    cut.AddCode(ecIF);
    cut.AddToCode("\x01", 1);
    EXPECT_EQ(ListCode(cut), "IF ...");

    Fct stray("h");
    stray.AddCode(ecRETURN);
    stray.AddToCode("\x01\x02", 2);
    EXPECT_EQ(ListCode(stray), "RETURN | ...");
}

TEST(InstructionTable, EffectsAreWrittenAsBeforeAndAfter)
{
    for (const InstructionInfo& row : kInstructionRows) {
        const std::string effect = row.effect;
        if (effect.empty())
            continue;
        EXPECT_EQ(effect.rfind("( ", 0), 0u) << row.text;
        EXPECT_NE(effect.find("--"), std::string::npos) << row.text;
        EXPECT_EQ(effect.back(), ')') << row.text;
    }
    // The built families have theirs.
    for (ExecCode code : {ecINLINEFETCH, ecIF, ecNLOOP, ecPLUS, ecSWAP, ecVAL, ecPICK, ecCALL})
        EXPECT_STRNE(InstructionRow(code)->effect, "") << KeywordText(code);
    EXPECT_STREQ(InstructionRow(ecSWAP)->effect, "( a b -- b a )");
}

TEST(InstructionTable, OnlyTheInternalAndControlRowsHaveOperands)
{
    for (const InstructionInfo& row : kInstructionRows) {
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
