/*
 * Pushes paths, char arrays and plain numbers on the program stack and checks the pops that accept
 * a path, a text or either one. A successful pop removes its item, while a fatal refusal is caught
 * by FatalErrorOf and compared by its message. Within a test the steps share one stack, so what
 * one leaves behind is what the next one meets.
 */
#include <gtest/gtest.h>

#include "HeldValues.h"
#include "ProgramFixture.h"
#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/PathAccess.h"
#include "io/QueuePath.h"

using StackPaths = ProgramFixture;

TEST_F(StackPaths, PathPopsCheckThePath)
{
    EXPECT_EQ(FatalErrorOf([&] { stack().PopPathFatal(); }), "IOPATH required");
    EXPECT_EQ(stack().PopPathOptional(nullptr), nullptr);
    stack().Push(5L);
    EXPECT_EQ(FatalErrorOf([&] { stack().PopPathFatal(); }), "IOPATH required");
    EXPECT_EQ(stack().PopPathOptional(nullptr), nullptr);
    // Neither the fatal nor the optional pop took the number, so it is still there.
    EXPECT_EQ(stack().Ready(), 1);
    stack().Flush();

    BufferPath open;
    stack().Push(qtIOPath, &open);
    EXPECT_EQ(stack().PopPathFatal(), &open);
    BufferPath fallback;
    EXPECT_EQ(stack().PopPathOptional(&fallback), &fallback);

    BufferPath closed;
    closed.Close();
    stack().Push(qtIOPath, &closed);
    EXPECT_EQ(FatalErrorOf([&] { stack().PopPathFatal(); }), "IOPATH corrupt or closed");
    EXPECT_EQ(FatalErrorOf([&] { stack().PopPathOptional(&closed); }), "IOPATH corrupt or closed");
    stack().Push(qtIOPath, nullptr);   // a path variable that holds no path
    // A path item without a path is an error even here; the same call returned null for an empty
    // stack and for a number.
    EXPECT_EQ(FatalErrorOf([&] { stack().PopPathOptional(nullptr); }), "IOPATH corrupt or closed");
}

TEST_F(StackPaths, PopStringFatalTakesCharArraysAndPaths)
{
    Held empty(qtCharArray, 8);
    Held withZero(qtCharArray, 0);
    for (char c : {'a', '\0', 'b'})
        withZero.array()->AppendLong(c);
    BufferPath buffer(std::string("hello"));
    buffer.GetChar();   // MakeString gives what is unread
    QueuePath queue;
    output_string(&queue, "queued");
    // Pushed in reverse: the array named empty comes off first and the queue last.
    stack().Push(qtIOPath, &queue);
    stack().Push(qtIOPath, &buffer);
    stack().Push(withZero.h);
    stack().Push(empty.h);
    EXPECT_EQ(stack().PopStringFatal(), "");
    // The length 3 is needed, since a string made from the bare literal would end at the zero
    // byte.
    EXPECT_EQ(stack().PopStringFatal(), std::string("a\0b", 3));
    EXPECT_EQ(stack().PopStringFatal(), "ello");
    EXPECT_EQ(stack().PopStringFatal(), "queued");
    stack().Push(1L);
    EXPECT_EQ(FatalErrorOf([&] { stack().PopStringFatal(); }), "IOPATH or CHAR array required");
}

TEST_F(StackPaths, AClosedPathLeftOnTheStackIsNoText)
{
    // A copy of a path's handle outlives the path closed through another
    // copy: it is reported, and nothing reads the path.
    BufferPath closed(std::string("old"));
    closed.Close();
    auto* gone = new BufferPath(std::string("gone"));
    void* const stale = gone;
    delete gone;
    for (void* path : {static_cast<void*>(&closed), stale}) {
        stack().Push(qtIOPath, path);
        EXPECT_FALSE(stack().IsText());
        EXPECT_EQ(FatalErrorOf([&] { stack().PopStringFatal(); }), "IOPATH corrupt or closed");
        // Clears the stack so that the second round meets only its own path.
        stack().Flush();
    }
}

TEST_F(StackPaths, IsTextAndTruthOfPaths)
{
    BufferPath buffer;
    QueuePath queue;
    Held text(qtCharArray, 0);
    SetText(text, "x");
    QelPtr variable = text.h;
    stack().Push(qtPtr, &variable);
    // The item points at a variable that holds the array, and IsText looks through it.
    EXPECT_TRUE(stack().IsText());
    stack().Push(qtIOPath, &buffer);
    EXPECT_TRUE(stack().IsText());
    EXPECT_TRUE(stack().IF());
    stack().Push(qtIOPath, &queue);
    EXPECT_FALSE(stack().IsText());
    buffer.Close();
    stack().Push(qtIOPath, &buffer);
    EXPECT_FALSE(stack().IF());
    // IsText pops nothing and IF pops one item: four pushes less two IF calls leave the variable
    // and the queue.
    EXPECT_EQ(stack().Ready(), 2);
}

TEST_F(StackPaths, StringToPathOrChar)
{
    Held array(qtCharArray, 10);
    SetText(array, "old text");
    stack().Push(array.h);
    EXPECT_EQ(stack().StringToPathOrChar(nullptr, "new"), 3);
    EXPECT_EQ(TextOf(array), "new");
    EXPECT_EQ(stack().Ready(), 0);

    Held locked(qtCharArray, 2);
    locked.array()->Lock();
    stack().Push(locked.h);
    // A locked array cannot grow past its size of 2, so the third character is dropped and the
    // count returned is 2.
    EXPECT_EQ(stack().StringToPathOrChar(nullptr, "abc"), 2);
    EXPECT_EQ(TextOf(locked), "ab");

    BufferPath display;
    EXPECT_EQ(stack().StringToPathOrChar(&display, "shown"), 5);
    EXPECT_EQ(display.MakeString(), "shown");
    EXPECT_EQ(stack().StringToPathOrChar(nullptr, "nowhere"), 0);
}

TEST_F(StackPaths, PopPathOrCharOpensTheCallersCharArrayPath)
{
    Held text(qtCharArray, 0);
    SetText(text, "abc");
    CArrayPath temp;
    stack().Push(text.h);
    // The array is read through temp, so temp must outlive any use of the returned pointer.
    IOPath* path = stack().PopPathOrChar(temp);
    ASSERT_EQ(path, &temp);
    EXPECT_EQ(PathGetChar(path), 'a');
    EXPECT_EQ(stack().Ready(), 0);

    EXPECT_EQ(stack().PopPathOrChar(temp), nullptr);
    BufferPath buffer;
    stack().Push(qtIOPath, &buffer);
    EXPECT_EQ(stack().PopPathOrChar(temp), &buffer);
}
