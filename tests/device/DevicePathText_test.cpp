/*
 * Checks the text helpers for device paths: slash editing, wildcard matching, and the rules for
 * names and their order. The first two tests walk tables of inputs and expected results; the last
 * makes single checks on excluded names, sorting, the byte-to-QString round trip and absolute
 * paths.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <string>

#include "device/fs/DevicePathText.h"

TEST(DevicePathText, SlashHelpersEditInPlaceAndReturnTheCopy)
{
    // Each helper touches at most one slash: "a//" keeps its first. addLeadingSlash does not look
    // for an existing slash, so "/User" becomes "//User", while addTrailingSlash leaves "/" alone.
    const struct { std::string (*edit)(std::string&); const char* in; const char* out; } cases[] = {
        {removeTrailingSlash, "/User/", "/User"},
        {removeTrailingSlash, "/", ""},
        {removeTrailingSlash, "", ""},
        {removeTrailingSlash, "a//", "a/"},
        {addTrailingSlash, "/User", "/User/"},
        {addTrailingSlash, "/", "/"},
        {addTrailingSlash, "", "/"},
        {removeLeadingSlash, "/User", "User"},
        {removeLeadingSlash, "\\User", "User"},
        {removeLeadingSlash, "User", "User"},
        {addLeadingSlash, "User", "/User"},
        {addLeadingSlash, "/User", "//User"},
        {addLeadingSlash, "", "/"},
    };
    for (const auto& c : cases) {
        // The helpers edit their argument, so each row needs its own string. The second check
        // below relies on the call in the first.
        std::string text = c.in;
        EXPECT_EQ(c.edit(text), c.out) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(DevicePathText, WildcardsIgnoreCase)
{
    const struct { const char* pattern; const char* name; bool match; } cases[] = {
        {"*", "", true},
        {"*", "..", true},
        {"", "", true},
        {"", "a", false},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"?", "ab", false},
        {"a?c", "AbC", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"[ab]", "a", false},   // only '*' and '?' are special
        {"[ab]", "[AB]", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(QString::fromLatin1(c.pattern), QString::fromLatin1(c.name)), c.match)
            << c.pattern << " / " << c.name;
}

TEST(DevicePathText, NamesAndOrder)
{
    EXPECT_TRUE(onNoFlyList(".svn"));
    EXPECT_TRUE(onNoFlyList(".DS_Store"));
    EXPECT_FALSE(onNoFlyList(".ds_store"));
    EXPECT_TRUE(caseInsensitiveLessThan(QFileInfo("/x/apple"), QFileInfo("/x/Banana")));
    EXPECT_FALSE(caseInsensitiveLessThan(QFileInfo("/x/B"), QFileInfo("/x/a")));
    // The dot sorts before letters in character order, which puts ".." ahead of "A".
    EXPECT_TRUE(caseInsensitiveLessThan(QFileInfo("/x/.."), QFileInfo("/x/A")));

    // A lone E9 byte is not valid UTF-8, so a conversion through UTF-8 would lose it and break the
    // round trip.
    const std::string bytes = "caf\xE9";  // device names are bytes
    EXPECT_EQ(deviceNameOf(hostNameOf(bytes)), bytes);
    EXPECT_TRUE(isAbsoluteDevicePath("\\x"));
    EXPECT_FALSE(isAbsoluteDevicePath("x/"));
    EXPECT_FALSE(isAbsoluteDevicePath(""));
}
