// How a golden case reads the driver's answer and how the update mode
// rewrites a case.
#include <gtest/gtest.h>

#include "QelGoldenCase.h"

namespace {

// Eight lines stand for one whole display; a screen or attrs answer is these rows followed by its
// own OK.
const std::string kRows = "r1\nr2\nr3\nr4\nr5\nr6\nr7\nr8\n";

TEST(DriverView, KeepsOnlyScreensAttributesAndTheCursor)
{
    // The comment and the blank line get no answer, so five commands pair with five replies: power
    // on and key 13 a bare OK, cursor its numbers after the OK.
    const std::string script = "# a comment\npower on\n\nscreen\ncursor\nattrs\nkey 13\n";
    const std::string answer = "OK\n" + kRows + "OK\nOK 8 37 1\n" + kRows + "OK\nOK\n";
    const DriverView view = ReadDriverAnswer(script, answer);
    EXPECT_EQ("", view.errors);
    EXPECT_EQ("--- screen\n" + kRows + "--- cursor 8 37 1\n--- attrs\n" + kRows, view.shown);
}

TEST(DriverView, AnErrAnswerOrAnEarlyEndIsAnError)
{
    // The ERR answers wait-idle alone: the rows after it must still be paired with screen, or one
    // failed command would shift every later answer.
    DriverView view = ReadDriverAnswer("power on\nwait-idle\nscreen\n", "OK\nERR not idle after 5000 ms\n" + kRows + "OK\n");
    EXPECT_EQ("wait-idle -> ERR not idle after 5000 ms\n", view.errors);
    EXPECT_EQ("--- screen\n" + kRows, view.shown);

    // Two commands but one reply, so key 13 is left without one and must be reported rather than
    // passed over.
    view = ReadDriverAnswer("power on\nkey 13\n", "OK\n");
    EXPECT_EQ("key 13 -> (no answer: the driver ended)\n", view.errors);
}

TEST(GoldenCaseText, RebaselineReplacesOnlyTheExpectSections)
{
    const std::string text =
        "A comment.\n=== file /User/a\nkeep\n=== script\nscreen\n=== expect\nold\n"
        "=== expect-file /User/a\nold content\n=== expect-host-file p.pbm\nP1\n";
    // The new /User/a content lacks a final line end, which the section format would otherwise
    // add; hence the -n expected in its header, while p.pbm ends in one and gets no flag.
    const std::string rewritten =
        QelGoldenCase::Rebaseline(text, "--- screen\nnew\n", {{"/User/a", "no final line end"}}, {{"p.pbm", "P1\n1 1\n1\n"}});
    EXPECT_EQ("A comment.\n=== file /User/a\nkeep\n=== script\nscreen\n=== expect\n--- screen\nnew\n"
              "=== expect-file /User/a -n\nno final line end\n=== expect-host-file p.pbm\nP1\n1 1\n1\n",
              rewritten);

    // Parsing the rewritten text again shows that -n takes the added line end back off.
    QelGoldenCase parsed;
    std::string error;
    ASSERT_TRUE(QelGoldenCase::Parse(rewritten, parsed, error)) << error;
    EXPECT_EQ("no final line end", parsed.expectFiles.at(0).second);
}

TEST(GoldenCaseText, AFileTimeNamesThePathAndTheTime)
{
    QelGoldenCase parsed;
    std::string error;
    ASSERT_TRUE(QelGoldenCase::Parse("=== file-time /User/a 2012-04-15 13:05:09\n=== script\n", parsed, error)) << error;
    ASSERT_EQ(parsed.fileTimes.size(), 1u);
    EXPECT_EQ("/User/a", parsed.fileTimes[0].first);
    EXPECT_EQ("2012-04-15 13:05:09", parsed.fileTimes[0].second);
    // Only the time is missing compared with the accepted text above, so the refusal comes from
    // that.
    EXPECT_FALSE(QelGoldenCase::Parse("=== file-time /User/a\n=== script\n", parsed, error));
}

}  // namespace
