// The argument blocks of the legacy file exchange's commands.
#include <gtest/gtest.h>

#include <string>

#include "exchange/Xchange.h"

using namespace std::string_literals;

// A receive block needs every field up to the text flag; names are quoted
// or words.
TEST(XchangeArgs, ReceiveAndSend)
{
    XchangeReceiveArgs args;
    ASSERT_TRUE(ReadReceiveArgs("\"/User/a b.txt\" 70000 2024 1 2 3 4 5 1", args));
    EXPECT_EQ(args.name, "/User/a b.txt");
    EXPECT_EQ(args.date[0], 2024);
    EXPECT_EQ(args.date[5], 5);
    EXPECT_EQ(args.text, 1);
    ASSERT_TRUE(ReadReceiveArgs("/User/x 6 2024 1 2 3 4 5 0\0trailing"s, args));
    EXPECT_EQ(args.name, "/User/x");
    EXPECT_EQ(args.text, 0);
    EXPECT_FALSE(ReadReceiveArgs("/User/x 6 2024 1 2 3 4 5", args));
    EXPECT_FALSE(ReadReceiveArgs("", args));

    std::string name;
    short raw = 7;
    ASSERT_TRUE(ReadSendArgs("\"/User/f\" 1", name, raw));
    EXPECT_EQ(name, "/User/f");
    EXPECT_EQ(raw, 1);
    ASSERT_TRUE(ReadSendArgs("/User/g", name, raw));
    EXPECT_EQ(raw, 0);
    EXPECT_FALSE(ReadSendArgs("  ", name, raw));
}

// Rename: two names after white space, each ended by a NUL byte or the
// block's end.
TEST(XchangeArgs, Rename)
{
    std::string from;
    std::string to;
    ReadRenameArgs("  /User/old\0 new\0"s, from, to);
    EXPECT_EQ(from, "/User/old");
    EXPECT_EQ(to, "new");
    ReadRenameArgs("/User/old\0new"s, from, to);
    EXPECT_EQ(to, "new");
    ReadRenameArgs("only", from, to);
    EXPECT_EQ(from, "only");
    EXPECT_EQ(to, "");
}
