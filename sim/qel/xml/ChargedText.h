#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "values/MemoryBudget.h"

// A text that a reader builds or holds while it works (a document's whole
// text, the text of one element as it is read) with the memory budget
// charged for the room it takes. Room is charged before it is taken: past
// the budget the text does not grow and the fatal "Out of Memory" is raised.
class ChargedText {
public:
    ChargedText() = default;
    // Takes the text and charges what it holds.
    explicit ChargedText(std::string text);
    ChargedText(const ChargedText&) = delete;
    ChargedText& operator=(const ChargedText&) = delete;

    // Room for at least that many characters in all.
    void Reserve(size_t size);
    void Append(std::string_view more);
    void Append(char c);
    void Clear();
    // Takes the text out, its charge given back.
    std::string Release();

    const std::string& Text() const { return text_; }
    std::string& Text() { return text_; }
    size_t Size() const { return text_.size(); }

private:
    // Room for size characters, charged first; while a text moves to larger
    // room both are held.
    void MakeRoom(size_t size);

    std::string text_;
    MemoryCharge charge_;
};
