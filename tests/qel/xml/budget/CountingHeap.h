#pragma once

#include <cstddef>

// The heap this test binary takes through operator new, counted: what it
// holds now and the most it held since the last ResetPeak. Every form of
// operator new and delete of the binary goes through the count
// (CountingHeap.cpp), so a peak covers strings, vectors and nodes alike.
namespace CountingHeap {

size_t Now();
size_t Peak();
// The peak starts again from what is held now.
void ResetPeak();

}  // namespace CountingHeap
