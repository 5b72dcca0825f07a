/*
 * Saves a part of the display in an object, turns it into text and back, and paints it again. The
 * object is reached through handles, and the last test checks that a handle outliving its object
 * is recognised rather than followed.
 */
#include "ConsoleFixture.h"
#include "console/QelWindowCS.h"
#include "values/ComplexObject.h"
#include "values/QelCharArray.h"

namespace {
QelPtr HandleOf(QelWindowCS& saved)
{
    return QelPtr(qtDispInfo, static_cast<OwnedObject*>(&saved));
}
}  // namespace

TEST_F(ConsoleTest, ASavedDisplayPrintsAndReadsItsTextForm)
{
    print("AB");
    console.GotoXY(1, 1);
    const MRect two = MakeMRect(1, 1, 2, 1);
    QelWindowCS saved(nullptr, &two);
    EXPECT_TRUE(saved.OK());
    const ValueKind kind = SavedDisplayValueKind();
    // The groups start with the characters, their attributes, the saved rectangle and the console
    // window, both as top, left, bottom, right; "AB" in columns 1 and 2 gives 1 1 1 2.
    EXPECT_EQ(kind.text(HandleOf(saved), true), "{ { 65 66  } { 0 0  } { 1 1 1 2 } { 1 1 8 40 } { 1 1 } 0 1 }");
    EXPECT_EQ(saved.SValue(false), saved.TextForm());

    // Assigned from a char array holding a text form.
    QelCharArray form(std::string("{ { 67 } { 3 } { 2 4 2 4 } { 1 1 8 40 } { 1 1 } 0 1 }"));
    const QelPtr text(qtCharArray, static_cast<ComplexObject*>(&form));
    EXPECT_TRUE(kind.assign(HandleOf(saved), text));
    EXPECT_EQ(saved.Text(), std::vector<uint8_t>{67});
    saved.PutContent();
    // Character 67 is 'C', with attribute 3; the rectangle 2 4 2 4 is the single cell at row 2,
    // column 4.
    EXPECT_EQ(screen().charAt(4, 2), 'C');
    EXPECT_EQ(screen().attrAt(4, 2), 3);

    // A short form sets what comes before the missing part and fails.
    QelCharArray shortForm(std::string("{ { 65 } { 1 } { 1 1 1 1 } }"));
    EXPECT_FALSE(saved.SetValue(QelPtr(qtCharArray, static_cast<ComplexObject*>(&shortForm))));
    // The rectangle came before the missing part, so right went from 4 to 1 although the call
    // failed.
    EXPECT_EQ(saved.Rect().right, 1);

    // Any other value leaves it unchanged and succeeds.
    int64_t number = 5;
    const std::string before = saved.TextForm();
    EXPECT_TRUE(saved.SetValue(QelPtr(qtLong, &number)));
    EXPECT_EQ(saved.TextForm(), before);
}

TEST_F(ConsoleTest, AHandleToADeletedSavedDisplayIsRecognised)
{
    const MRect one = MakeMRect(1, 1, 1, 1);
    auto* saved = new QelWindowCS(nullptr, &one);
    const QelPtr handle = HandleOf(*saved);
    EXPECT_EQ(QelWindowCS::FromHandle(handle), saved);
    delete saved;
    EXPECT_EQ(QelWindowCS::FromHandle(handle), nullptr);
    const ValueKind kind = SavedDisplayValueKind();
    EXPECT_EQ(kind.text(handle, true), "{ DispInfo }");
    EXPECT_FALSE(kind.assign(handle, handle));
}
