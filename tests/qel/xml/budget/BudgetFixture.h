#pragma once

// A program built from source and run with a given room left in the memory
// budget, its heap counted meanwhile (CountingHeap); the budget is the
// default again afterwards.
#include "../XmlFixture.h"
#include "CountingHeap.h"
#include "values/MemoryBudget.h"

class BudgetFixture : public XmlFixture {
protected:
    void TearDown() override
    {
        MemoryBudget::SetLimit(MemoryBudget::kDefaultBytes);
        XmlFixture::TearDown();
    }

    struct Growth {
        size_t heap;   // the heap's peak above what it held at the start
        size_t limit;  // the budget the run had
    };
    // Runs the program built, a key queued for a message it may show, with
    // room bytes left in the budget.
    Growth RunWithRoom(size_t room)
    {
        const size_t limit = MemoryBudget::Used() + room;
        MemoryBudget::SetLimit(limit);
        const size_t heapBefore = CountingHeap::Now();
        CountingHeap::ResetPeak();
        AnswerMessage();
        app->Run();
        const Growth growth{CountingHeap::Peak() - heapBefore, limit};
        MemoryBudget::SetLimit(MemoryBudget::kDefaultBytes);
        return growth;
    }
};
