// The stack effect each row of the instruction table states, checked by
// running the keyword: the keywords that need no device, file, user or wait
// (whole families of them, listed below) run, compiled from source on a known
// stack, and the number of items each takes and leaves must fit its row's
// effect. The effect is read from the
// row's own notation: items separated by blanks, top of the stack last;
// "[...]" optional items; "a|b" one item of either kind; "a | b" after the
// dashes results that differ by outcome; "( ... ) or ( ... )" forms that the
// top item picks; "..." any number of items.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "InterpFixture.h"
#include "compiler/InstructionInfo.h"
#include "compiler/QELDictionary.h"
#include "io/BufferPath.h"
#include "program/MathModes.h"
#include "xmlwords/XmlServices.h"

namespace stack_effects {

// The item counts a part of an effect stands for: bit n when n items fit.
// "..." stands for any count a test pushes (below 32).
using Counts = std::bitset<32>;

Counts Exactly(std::size_t n)
{
    Counts c;
    c.set(n);
    return c;
}

Counts Sum(const Counts& a, const Counts& b)
{
    Counts sum;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; i + j < sum.size(); ++j)
            if (a[i] && b[j])
                sum.set(i + j);
    return sum;
}

struct Form {
    Counts before;
    Counts after;
};

// Reads one side of a form, or a bracketed part of it, up to a "]" (inner)
// or its end; with outcomes, " | " starts another set of results.
class EffectReader {
public:
    explicit EffectReader(std::string_view text) : text_(text) {}

    std::optional<Counts> Side(bool outcomes)
    {
        std::optional<Counts> all = Sequence();
        while (all && outcomes && Standalone('|')) {
            ++at_;
            const std::optional<Counts> next = Sequence();
            if (!next)
                return std::nullopt;
            *all |= *next;
        }
        if (!all || at_ != text_.size())
            return std::nullopt;
        return all;
    }

private:
    // Items up to a "]", a " | " or the end.
    std::optional<Counts> Sequence()
    {
        Counts counts = Exactly(0);
        int items = 0;
        for (;;) {
            SkipBlanks();
            if (at_ == text_.size() || text_[at_] == ']' || Standalone('|'))
                return items > 0 || at_ == text_.size() || text_[at_] == ']' ? std::optional(counts) : std::nullopt;
            const std::optional<Counts> item = Item();
            if (!item)
                return std::nullopt;
            counts = Sum(counts, *item);
            ++items;
        }
    }

    // One slot: atoms joined by "|" with no blanks around it.
    std::optional<Counts> Item()
    {
        std::optional<Counts> counts = Atom();
        while (counts && at_ < text_.size() && text_[at_] == '|') {
            ++at_;
            const std::optional<Counts> other = Atom();
            if (!other)
                return std::nullopt;
            *counts |= *other;
        }
        return counts;
    }

    std::optional<Counts> Atom()
    {
        if (at_ < text_.size() && text_[at_] == '[') {
            ++at_;
            std::optional<Counts> inner = Sequence();
            SkipBlanks();
            if (!inner || at_ == text_.size() || text_[at_] != ']')
                return std::nullopt;
            ++at_;
            inner->set(0);
            return inner;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(" []|").find(text_[at_]) == std::string_view::npos)
            ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        if (word.empty())
            return std::nullopt;
        return word == "..." ? Counts().set() : Exactly(1);
    }

    bool Standalone(char c) const
    {
        return at_ + 1 < text_.size() && text_[at_] == c && text_[at_ + 1] == ' ' && at_ > 0
               && text_[at_ - 1] == ' ';
    }
    void SkipBlanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The forms of a row's effect; nothing when the text breaks the notation.
std::optional<std::vector<Form>> ParseEffect(std::string_view effect)
{
    std::vector<Form> forms;
    for (;;) {
        const std::size_t close = effect.find(')');
        if (!effect.starts_with("( ") || close == std::string_view::npos || effect[close - 1] != ' ')
            return std::nullopt;
        // Between "( " and " )": the items before, "--", the items after.
        const std::string_view inner = effect.substr(2, close - 3);
        const std::size_t dashes = inner.find("--");
        if (dashes == std::string_view::npos || inner.find("--", dashes + 2) != std::string_view::npos)
            return std::nullopt;
        std::string_view before = inner.substr(0, dashes);
        std::string_view after = inner.substr(dashes + 2);
        if ((!before.empty() && !before.ends_with(' ')) || (!after.empty() && !after.starts_with(' ')))
            return std::nullopt;
        if (!before.empty())
            before.remove_suffix(1);
        if (!after.empty())
            after.remove_prefix(1);
        const std::optional<Counts> took = EffectReader(before).Side(false);
        const std::optional<Counts> left = EffectReader(after).Side(true);
        if (!took || !left)
            return std::nullopt;
        forms.push_back({*took, *left});
        effect.remove_prefix(close + 1);
        if (effect.empty())
            return forms;
        if (!effect.starts_with(" or "))
            return std::nullopt;
        effect.remove_prefix(4);
    }
}

// Whether some form takes that many items and leaves that many.
bool Fits(const std::vector<Form>& forms, std::size_t taken, std::size_t left)
{
    for (const Form& form : forms)
        if (taken < form.before.size() && left < form.after.size() && form.before[taken] && form.after[left])
            return true;
    return false;
}

TEST(StackEffectNotation, ReadsOptionalItemsOutcomesAndForms)
{
    const struct {
        const char* effect;
        std::size_t taken, left;
        bool fits;
    } cases[] = {
        {"( a b -- a flag )", 2, 2, true},
        {"( a b -- a flag )", 2, 1, false},
        {"( [destination] secs -- )", 1, 0, true},
        {"( [destination] secs -- )", 2, 0, true},
        {"( [destination] secs -- )", 3, 0, false},
        {"( xs ys [[flag] power] cf -- ok )", 4, 1, true},
        {"( xs ys [[flag] power] cf -- ok )", 5, 1, true},
        {"( xs ys [[flag] power] cf -- ok )", 6, 1, false},
        {"( type count -- array 0 | 1 )", 2, 1, true},
        {"( type count -- array 0 | 1 )", 2, 2, true},
        {"( type count -- array 0 | 1 )", 2, 0, false},
        {"( path|chars -- )", 1, 0, true},
        {"( chars|[path] -- )", 0, 0, true},
        {"( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )", 2, 1, true},
        {"( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )", 1, 1, true},
        {"( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )", 1, 0, false},
        {"( ... -- )", 5, 0, true},
        {"( selector path -- n | read write size type )", 2, 4, true},
        {"( selector path -- n | read write size type )", 2, 2, false},
    };
    for (const auto& c : cases) {
        const auto forms = ParseEffect(c.effect);
        ASSERT_TRUE(forms) << c.effect;
        EXPECT_EQ(Fits(*forms, c.taken, c.left), c.fits) << c.effect << " " << c.taken << " -> " << c.left;
    }
    for (const char* broken : {"( a b - c )", "( a [b -- c )", "( a -- b ) and ( c -- d )", "( a -- b | )", "(a -- b)"})
        EXPECT_FALSE(ParseEffect(broken)) << broken;
}

TEST(StackEffectNotation, EveryRowReadsInTheNotation)
{
    for (const InstructionInfo& row : kInstructionRows)
        EXPECT_TRUE(ParseEffect(row.effect)) << row.text << ": " << row.effect;
}

// Values every case may use; a case's operands are source words that push
// one item each (or a few words whose net result is the operands).
constexpr const char* kValues = R"(
:FCT f { }
:LONG l 5
:LONG l2 7
:DOUBLE d 2.5
:DOUBLE h 0.5
:PTR p l
:PTR q q
:LONG la[4] { 3 1 2 }
:LONG lb[4] { }
:INT ia[4] { 1 2 3 }
:DOUBLE da[4] { 1.5 2.5 3.5 }
:DOUBLE ha[4] { 0.25 0.5 }
:DOUBLE out[4] { }
:CHAR text[20] "  Some Text  "
:CHAR filters[4] "e"
:CHAR dest[40] ""
:PTR pa[2] { l d }
:PTR rows[2] { pa pa }
:PTR st st
:CHAR fmt[4] "%d"
:CHAR digits[4] "42"
:CHAR src[20] "1 2 +"
:CHAR bad[20] "1 NOSUCHWORD"
:CHAR tags[20] "<n>4</n>"
:XML doc { <a>1<b>2</b></a> }
:XML other { <z>9</z> }
)";

struct Case {
    const char* keyword;
    std::vector<const char*> operands;   // one run per entry
};

// The same operands for every operator of a kind: numbers, variables' values
// and locals' (which the interpreter's fast paths take), a variable itself
// (changed in place), arrays either side, and reals.
const std::vector<const char*> kTwoOperands = {
    "7 2", "l l2", "&l 2", "la 2", "2 la", "la ia", "2.5 d", "d 2", "::LONG k 4 k l", "::DOUBLE e 1.5 &e 2",
};
const std::vector<const char*> kOneOperand = {
    "0.5", "h", "&h", "ha", "1", "::DOUBLE e 0.25 e", "::DOUBLE e 0.25 &e",
};
// A name list, a curve fit made for the case; q, a name list holding one
// entry, 3 for l, labelled with the text.
#define NL "1 NLNEW"
#define ENTRY "1 NLNEW &q PTRSET text &l 3 q NLADD "
// A tracker set; st, a set with one tracker (of l, 30 s).
#define SET "1 NLNEW 0 STNEW"
#define TRACKER "1 NLNEW 0 STNEW &st PTRSET 30 &l st STADD DROP "
#define CF "0 0 1 CFNEW"

const Case kCases[] = {
    {"CHAR", {""}}, {"INT", {""}}, {"LONG", {""}}, {"FLOAT", {""}}, {"DOUBLE", {""}}, {"PTR", {""}},
    {"IS_NUMERIC", {"5", "&l"}}, {"IS_CHARARRAY", {"text", "5"}}, {"IS_PTRARRAY", {"pa"}}, {"IS_XML", {"la"}},
    {"IS_FCT", {"&f"}}, {"IS_ARRAY", {"la", "5"}}, {"IS_STTR", {"la"}},

    {"+", kTwoOperands}, {"-", kTwoOperands}, {"*", kTwoOperands}, {"/", kTwoOperands}, {"^", kTwoOperands},
    {"ATAN2", kTwoOperands}, {"MOD", kTwoOperands}, {"BSHIFT", kTwoOperands}, {"BINAND", kTwoOperands},
    {"BINIOR", kTwoOperands}, {"BINEOR", kTwoOperands}, {"MIN", kTwoOperands}, {"MAX", kTwoOperands},
    {"==", kTwoOperands}, {"!=", kTwoOperands}, {"<>", kTwoOperands}, {"<", kTwoOperands}, {">", kTwoOperands},
    {">=", kTwoOperands}, {"<=", kTwoOperands}, {"AND", kTwoOperands}, {"OR", kTwoOperands},
    {"SAME", {"&l &l", "&l &l2", "7 2", "l l2", "la la", "&l 2"}},
    {"CHS", kOneOperand}, {"ABS", kOneOperand}, {"BINCMP", kOneOperand}, {"UPC", kOneOperand},
    {"LWC", kOneOperand}, {"NOT", kOneOperand}, {"SQRT", kOneOperand}, {"LOG", kOneOperand},
    {"EXP", kOneOperand}, {"LGT", kOneOperand}, {"SIN", kOneOperand}, {"COS", kOneOperand},
    {"TAN", kOneOperand}, {"ASIN", kOneOperand}, {"ACOS", kOneOperand}, {"ATAN", kOneOperand},
    {"DEG", {""}}, {"RAD", {""}}, {"MATHERR", {"0"}},
    {"SUM", {"la", "da", "pa"}}, {"TRIM", {"text"}}, {"RND", {""}}, {"RANDOMIZE", {""}},
    {"POLY", {"da 2.0"}}, {"REGRESS", {"1 da la out", "1 da la out 0"}}, {"INTERPOL", {"la da 2.0"}},

    {"SIZE", {"la"}}, {"RESIZE", {"6 la", "la 6"}}, {"READY", {"la", "16 OPEN_BUFF DROP"}},
    {"SETREADY", {"2 la", "la 2"}}, {"FIND", {"la 2", "la la", "pa &l", "rows 1 &l"}}, {"PFIND", {"la 2"}},
    {"PICK", {"la 2", "2 la"}}, {"SUBSET", {"la 1 2", "1 2 la", "1 2 la 1", "lb 1 2 la 3"}},
    {"MAKE", {"5 4"}}, {"MAKE4", {"5 4 1"}}, {"FREE", {"5 4 MAKE DROP"}},
    {"AMOVE", {"1 2 1 la"}}, {"INSERT", {"la 1 lb"}}, {"DELETE", {"1 1 la"}}, {"COMPARE", {"la ia"}},
    {"APP", {"5 la", "ia la", "2.5 da"}}, {"LOCK", {"1 la"}}, {"AMAXI", {"la"}}, {"AMINI", {"la"}},

    {"SHOW", {"1 16 OPEN_BUFF DROP", "0"}}, {"FLUSH", {"", "1 2"}}, {"DUP", {"1", "l", "&l"}},
    {"SWAP", {"1 2", "l 2"}}, {"DROP", {"1", "l"}}, {"ROT", {"1 2 3"}}, {"STKSIZE", {""}}, {"STKREADY", {""}},
    {"STKRESIZE", {"10"}}, {"STKCHECK", {"10"}}, {"=", {"5 &l", "2.5 &d", "l &l2", "&l2 &p"}},
    {"ADR?", {"&l", "5"}}, {"VAL", {"&l", "&d", "p", "5"}}, {"PVAL", {"&p", "5"}}, {"PDRF", {"&p", "5"}},
    {"TYPE", {"&l", "5"}}, {"PTRTOLL", {"&l", "5"}}, {"PTRSET", {"&l2 &p"}},

    {"TIME", {"3600"}}, {"DATE", {"1700000000"}}, {"SECS2TD", {"1700000000"}}, {"TD2SECS", {"0 0 12 1 1 2023"}},
    {"DAYOFWK", {"1 1 2023"}}, {"DAYOFYR", {"1 1 2023"}}, {"CTIME", {"dest 1700000000"}},
    {"GETTZ", {"dest"}}, {"GETTZALL", {"dest"}}, {"SETTZ", {"text"}}, {"GETMS", {""}},

    {"QEL", {"dest"}}, {"MEM", {""}}, {"SYSID", {""}}, {"SETID", {"1 5 4 MAKE DROP"}},
    {"SETDFCOUT", {"filters"}}, {"SETDFCIN", {"filters"}}, {"GETDFCOUT", {"dest"}}, {"GETDFCIN", {"dest"}},
    {"RESETDFC", {""}}, {"SETTARGET", {"text"}}, {"GETTARGET", {"dest"}},
    {"DSKFORMAT", {""}}, {"DSKONLINE", {""}}, {"DSKOFFLINE", {""}}, {"DSKPACK", {""}}, {"DSKISSWAP", {""}},

    {"NLNEW", {"1"}}, {"NLADD", {"text &l 3 " NL}}, {"NLFIND", {"text " NL}},
    {"NLGET", {"0 " NL, ENTRY "0 q", ENTRY "5 q"}}, {"NLGETSTR", {ENTRY "dest 0 q", ENTRY "0 q"}},
    {"NLCOUNT", {NL}}, {"NLCLEAR", {NL}}, {"NLFREE", {NL}},

    {"CFNEW", {"0 0 2"}}, {"CFFREE", {CF}}, {"CFDEF", {"0 2 " CF}},
    {"CFFIT", {"da la " CF, "da la 1 " CF, "da la 0 1 " CF}}, {"CFVALID", {CF}}, {"CFERR", {"dest " CF}},
    {"CFVAL", {"2.0 " CF}}, {"CFINV", {"1.0 2.0 " CF}}, {"CFSTATS", {"1 " CF}},
    {"CFCOEFFS", {"out " CF, "0 " CF, CF}},

    {"STNEW", {"1 NLNEW 0"}}, {"STFREE", {SET}}, {"STADD", {"30 &l " SET, ENTRY "30 3 q 0 STNEW"}},
    {"STSIZE", {SET}}, {"STNUMSTABLE", {SET}}, {"STUPDATE", {"1.0 " SET}}, {"STRESET", {"1.0 " SET}},
    {"STFLUSH", {"0 " SET, "1 NLNEW " SET}}, {"STGET", {TRACKER "2 0 st", TRACKER "16 0 st", TRACKER "2 5 st"}},
    {"STSET", {TRACKER "0.5 51 0 st", TRACKER "1 35 0 st"}},

    {"XMCLEAR", {"doc"}}, {"XMLOAD", {"dest tags 0 doc"}}, {"XMEXEC", {"dest tags doc", "dest tags other"}},
    {"XMINSERT", {"dest tags 0 \"a\" doc", "dest tags 0 \"x\" doc"}}, {"XMFIND", {"\"a\" doc", "\"x\" doc"}},
    {"XMREMOVE", {"\"a b\" doc", "\"x\" doc"}}, {"XMREPLACE", {"\"z\" other \"a b\" doc", "\"z\" other \"x\" doc"}},
    {"XMCAPTURE", {"\"a\" doc", "\"x\" doc"}}, {"XMREVERT", {"\"a\" doc", "\"x\" doc"}},
    {"XMCHANGED", {"\"a\" doc", "\"x\" doc"}}, {"XMGETVAL", {"dest \"a\" doc", "dest \"x\" doc"}},
    {"XMSETVAL", {"\"5\" \"a\" doc", "\"5\" \"x\" doc"}}, {"XMSETCVAL", {"\"5\" \"a\" doc", "\"5\" \"x\" doc"}},
    {"XMNODES", {"dest \"a\" doc", "dest \"x\" doc"}}, {"XMSETATTR", {"\"h\" \"a\" doc", "\"h\" \"x\" doc"}},
    {"XMSETSTATE", {"1 1 \"a\" doc", "1 1 \"x\" doc"}}, {"XMEDITABLE", {"\"a\" doc", "\"x\" doc"}},
    {"XMVISIBLE", {"\"a\" doc", "\"x\" doc"}},

    {"SPRINT", {"5 fmt dest"}}, {"SENTER", {"&l fmt digits"}},
    {"COMPILE", {"src", "src 1", "bad"}}, {"CALL", {"&f"}}, {"SAFECALL", {"&f"}}, {"STKSHARE", {"0"}},
};

#undef NL
#undef ENTRY
#undef SET
#undef TRACKER
#undef CF

// The families whose every keyword has a case but those that reach outside
// the program, and the keywords of other families that need nothing
// outside the program either.
constexpr KeywordFamily kCheckedFamilies[] = {
    KeywordFamily::TypeWord,          KeywordFamily::TypeTest,         KeywordFamily::MathBinaryMixed,
    KeywordFamily::MathBinaryReal,    KeywordFamily::MathBinaryInteger, KeywordFamily::MathUnaryInteger,
    KeywordFamily::MathUnaryReal,     KeywordFamily::AngleUnits,       KeywordFamily::MathMisc,
    KeywordFamily::CurveMath,         KeywordFamily::Interpolation,    KeywordFamily::ArrayWords,
    KeywordFamily::MakeFree,          KeywordFamily::StackWords,       KeywordFamily::MsCount,
    KeywordFamily::DefaultFilters,    KeywordFamily::DiskNoOp,         KeywordFamily::NameLists,
    KeywordFamily::CurveFit,          KeywordFamily::StabilityTracking, KeywordFamily::XmlDocuments,
    KeywordFamily::SystemWords,       KeywordFamily::ProgramLevel,
};
constexpr const char* kAlsoChecked[] = {
    "TIME",     "DATE",      "GETTZ",     "SETTZ",     "GETTZALL",  "TD2SECS", "SECS2TD",
    "DAYOFWK",  "DAYOFYR",   "CTIME",     "SETDFCOUT", "SETDFCIN",  "GETDFCOUT", "GETDFCIN",
    "SETTARGET", "GETTARGET", "SPRINT",   "SENTER",
};
// Keywords of the checked families that are not run, and why.
constexpr std::pair<const char*, const char*> kNotRun[] = {
    {"STEDIT", "waits for the user in the editor"},
    {"STREAD", "reads a file, or asks for one"},
    {"STWRITE", "writes a file, or asks for one"},
    {"XMVIEW", "waits for the user in the browser"},
    {"XMLOADF", "reads a file"},
    {"XMEXECF", "reads a file"},
    {"RUN", "runs a program file"},
    {"KBDEXEC", "waits for the user in the shell"},
};

TEST(StackEffectCases, EveryKeywordOfTheCheckedFamiliesHasACase)
{
    std::set<std::string> withCase;
    for (const Case& c : kCases) {
        EXPECT_TRUE(withCase.insert(c.keyword).second) << c.keyword << " has two entries";
        EXPECT_FALSE(c.operands.empty()) << c.keyword;
    }
    std::set<std::string> notRun;
    for (const auto& [keyword, why] : kNotRun)
        notRun.insert(keyword);
    std::set<std::string> checked(std::begin(kAlsoChecked), std::end(kAlsoChecked));
    for (const InstructionInfo& row : kInstructionRows)
        if (row.isKeyword && !notRun.count(row.text)
            && std::find(std::begin(kCheckedFamilies), std::end(kCheckedFamilies), row.family)
                   != std::end(kCheckedFamilies))
            checked.insert(row.text);
    for (const std::string& keyword : checked)
        EXPECT_TRUE(withCase.count(keyword)) << keyword << " has no case";
    for (const std::string& keyword : withCase)
        EXPECT_TRUE(checked.count(keyword)) << keyword << " is not among the checked keywords";
}

class StackEffects : public InterpFixture {
protected:
    // Builds a fresh program whose main pushes a function handle (which no
    // keyword here takes for one of its own operands) and then runs the
    // words; the number of items above that handle, or -1 when the handle
    // itself is gone (then the count of all items in `all`).
    long Run(const std::string& words, std::size_t& all)
    {
        os->SetActiveSys(nullptr);   // the build makes the new program active
        app = std::make_unique<QelApp>(os.get());
        buildErrors.clear();
        BufferPath source(std::string(kValues) + ":FCT main { &f " + words + " }\n");
        if (!app->Build("_main_", &source) || !app->MainFct()) {
            ADD_FAILURE() << words << ": build failed: " << buildErrors;
            return -2;
        }
        os->NowRunning(app.get());
        try {
            app->Exec(app->MainFct());
        } catch (const AppStop& stop) {
            ADD_FAILURE() << words << ": stopped: " << stop.Message();
        }
        os->NowStopping(app.get());
        Stack copy = stack();
        all = copy.Count();
        if (all == 0)
            return -1;
        copy.Drop(static_cast<int>(all - 1));
        return copy.NextItem() == qtFct ? static_cast<long>(all - 1) : -1;
    }

    void SetUp() override
    {
        InterpFixture::SetUp();
        InstallXmlServices();   // the declared XML values take their text through them
        os->Hooks().viewErrors = [this](IOPath* errors, QelApp*) {
            buildErrors += static_cast<BufferPath*>(errors)->MakeString();
        };
    }
    void TearDown() override
    {
        // DEG and MATHERR set the process-wide modes: back to a new stack's.
        set_math_personality(Stack());
        InterpFixture::TearDown();
    }

    std::string buildErrors;
};

TEST_F(StackEffects, EveryCheckedKeywordTakesAndLeavesWhatItsRowStates)
{
    for (const Case& c : kCases) {
        ExecCode code{};
        ASSERT_TRUE(KeywordDictionary().Find(c.keyword, &code)) << c.keyword;
        const std::optional<std::vector<Form>> forms = ParseEffect(InstructionRow(code)->effect);
        ASSERT_TRUE(forms) << c.keyword;
        for (const char* operands : c.operands) {
            std::size_t all = 0;
            const long pushed = Run(operands, all);
            ASSERT_GE(pushed, 0) << "operands " << operands << " took the handle below them";
            const long left = Run(std::string(operands) + " " + c.keyword, all);
            std::size_t taken = static_cast<std::size_t>(pushed);
            std::size_t after = static_cast<std::size_t>(left);
            if (left < 0) {   // the handle below went too
                taken += 1;
                after = all;
            }
            EXPECT_TRUE(Fits(*forms, taken, after))
                << c.keyword << " on \"" << operands << "\" took " << taken << " and left " << after
                << "; its row says " << InstructionRow(code)->effect;
            for (const auto& report : reports)
                ADD_FAILURE() << c.keyword << " on \"" << operands << "\" reported " << report.front();
            reports.clear();
        }
    }
}

}  // namespace stack_effects
