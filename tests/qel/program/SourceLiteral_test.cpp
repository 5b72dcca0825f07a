#include "RunFixture.h"
#include "values/TextUtils.h"

namespace {

using SourceLiteral = RunFixture;

// A text spliced into program source as a literal comes back unchanged, and
// nothing in it can end the literal or add words to the program.
TEST_F(SourceLiteral, AnyTextRoundTripsThroughProgramSource)
{
    const std::string texts[] = {
        "/User/plain file.txt",
        "/User/a\" HALT \"b",
        "/User/it's {odd} } 99 {",
        "back\\slash\\n and %d",
        std::string("/User/\x01\x7f\xe9\xff", 8),
        "",
    };
    for (const std::string& text : texts) {
        Build(":FCT main { " + QelStringLiteral(text) + " 5 }");
        app->Run();
        Stack& stack = app->OperandStack();
        ASSERT_EQ(2u, stack.Count()) << text;
        EXPECT_EQ(5, stack.PopLongInt()) << text;
        EXPECT_EQ(text, stack.PopStringFatal()) << text;
    }
}

}  // namespace
