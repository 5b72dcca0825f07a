/*
 * Drives the XML keywords through the value stack: each test pushes the operands with the iopath
 * on top, calls the keyword, then compares the text in a memory path or the result popped from the
 * stack. Open elements and clips carry over from one call to the next, so the order of calls
 * within a test matters. A final stack count of 0 shows that the operands were consumed.
 */
#include <gtest/gtest.h>

#include <string>

#include "IOKeywordFixture.h"
#include "io/BufferPath.h"
#include "iowords/QelXml.h"
#include "io/XML_Reader.h"

namespace {

class XmKeywords : public IOKeywordFixture {
protected:
    // Sets the text before pushing the handle, so one Held can serve again once a keyword has
    // taken it, as name does with INNER and then v.
    void PushText(Held& held, const std::string& text)
    {
        SetText(held, text);
        stack().Push(held.h);
    }
    QelXml xml{app};
};

}  // namespace

TEST_F(XmKeywords, StartAndEndNestWithTabs)
{
    BufferPath out;
    Held a(qtCharArray, 8), b(qtCharArray, 8);
    PushText(a, "a");
    stack().Push(qtIOPath, &out);
    xml.XMSTART();
    PushText(b, "b");
    stack().Push(qtIOPath, &out);
    xml.XMSTART();
    stack().Push(qtIOPath, &out);
    xml.XMEND();
    stack().Push(qtIOPath, &out);
    xml.XMEND();
    stack().Push(qtIOPath, &out);
    xml.XMEND();   // nothing open: nothing written
    // b is written while a is open, so both its tags get one tab; both tags of a get none.
    EXPECT_EQ(GetString(&out), "<a>\n\t<b>\n\t</b>\n</a>\n");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(XmKeywords, WriteRunsPrintWithoutIndentation)
{
    BufferPath out;
    Held open(qtCharArray, 8), n(qtCharArray, 8);
    PushText(open, "open");
    stack().Push(qtIOPath, &out);
    xml.XMSTART();
    stack().Push(5L);
    PushText(n, "n");
    stack().Push(qtIOPath, &out);
    xml.XMWRITE();
    EXPECT_EQ(GetString(&out), "<open>\n<n>5 </n>\n");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(XmKeywords, ClipReadAndLabel)
{
    BufferPath doc(std::string("<outer>\n\t<inner>\n\t\t<v>17</v>\n\t</inner>\n</outer>\n"));
    Held name(qtCharArray, 8), fmt(qtCharArray, 8), missing(qtCharArray, 8);

    // INNER finds the element inner, so the name is matched without regard to case.
    PushText(name, "INNER");
    stack().Push(qtIOPath, &doc);
    xml.XMCLIP();
    EXPECT_EQ(stack().PopLongInt(), 1);

    // XMREAD: ENTER on the clipped element.
    Held value(qtLong);
    // From the bottom up: target variable, format, element name, path.
    stack().Push(value.h);
    PushText(fmt, "%d");
    PushText(name, "v");
    stack().Push(qtIOPath, &doc);
    xml.XMREAD();
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(*static_cast<int64_t*>(value.h.ptr), 17);

    // A missing element: the variable is dropped unassigned, 0 pushed, and
    // the enclosing clip stays.
    stack().Push(value.h);
    PushText(fmt, "%d");
    PushText(missing, "w");
    stack().Push(qtIOPath, &doc);
    xml.XMREAD();
    EXPECT_EQ(stack().PopLongInt(), 0);
    EXPECT_EQ(stack().Count(), 0u);
    EXPECT_EQ(doc.XmlReader()->Depth(), 2u);

    // One unclip takes away a single level, from depth 2 to 1.
    stack().Push(qtIOPath, &doc);
    xml.XMUNCLIP();
    EXPECT_EQ(doc.XmlReader()->Depth(), 1u);
}

TEST_F(XmKeywords, LabelSkipsEndTagsAndKeepsThePosition)
{
    BufferPath doc(std::string("</x>\n<next>1</next>"));
    Held label(qtCharArray, 16);
    stack().Push(label.h);
    stack().Push(qtIOPath, &doc);
    xml.XMLABEL();
    EXPECT_EQ(TextOf(label), "next");
    EXPECT_EQ(doc.GetEmpty(), 0u);
}

TEST_F(XmKeywords, WrongDirectionFilesAreFatal)
{
    // Overwrites the path's type, so a memory path passes for a file of either direction.
    struct ReadOnlyKind : BufferPath {
        ReadOnlyKind(PathType kind) { type = kind; }
    };
    ReadOnlyKind readOnly(ptFileRead), writeOnly(ptFileWrite);
    Held name(qtCharArray, 8);
    PushText(name, "a");
    stack().Push(qtIOPath, &readOnly);
    EXPECT_EQ(FatalErrorOf([&] { xml.XMSTART(); }), "Can't do XML Writing to a read-only iopath");
    // Clears what the aborted keyword may have left, so the next operands start on an empty stack.
    stack().Flush();
    PushText(name, "a");
    stack().Push(qtIOPath, &writeOnly);
    EXPECT_EQ(FatalErrorOf([&] { xml.XMCLIP(); }), "Can't do XML reading from a write-only iopath");
}
