/*
 * Grows a text and keeps its memory charge in step, going through MakeRoom when the capacity is
 * too small.
 */
#include "xml/ChargedText.h"

#include <algorithm>
#include <utility>

ChargedText::ChargedText(std::string text) : text_(std::move(text))
{
    charge_.Set(MemoryBudget::HeapTextBytes(text_));
}

void ChargedText::Reserve(size_t size)
{
    if (size > text_.capacity())
        MakeRoom(size);
}

void ChargedText::Append(std::string_view more)
{
    // Doubling keeps small appends cheap: with capacity 100 and 95 characters held, adding 10 asks
    // for 200, not 105.
    if (text_.size() + more.size() > text_.capacity())
        MakeRoom(std::max(text_.size() + more.size(), 2 * text_.capacity()));
    text_.append(more);
}

void ChargedText::Append(char c)
{
    Append(std::string_view(&c, 1));
}

void ChargedText::Clear()
{
    text_.clear();
}

std::string ChargedText::Release()
{
    std::string taken = std::move(text_);
    text_ = std::string();
    charge_.Set(0);
    return taken;
}

void ChargedText::MakeRoom(size_t size)
{
    const size_t held = MemoryBudget::HeapTextBytes(text_);
    // The first charge covers old and new buffer together; the second falls back to the one that
    // remains.
    charge_.Set(held + size + 1);
    text_.reserve(size);
    charge_.Set(MemoryBudget::HeapTextBytes(text_));
}
