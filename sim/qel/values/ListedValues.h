#pragma once

#include "values/QelPtr.h"

// Handles can outlive what they designate: a pointer or a stack item still
// holding an array after FREE, a list after NLFREE, a local array after its
// call returned, or a function that COMPILE made and FREE freed. The values
// that can go while a handle is kept list themselves here for as long as
// they exist, and a handle is asked about without reading the memory it
// designates (language thread only).
enum class ListedKind : unsigned char { Compound, Function };

void ListValue(const void* address, ListedKind kind);
void UnlistValue(const void* address);

// False when the handle is that of a compound value (IsComplexObject) or a
// function and its address is not that of a live one of its type; true for
// every other handle. Curve fits check their own handles.
bool IsLiveHandle(const QelPtr& handle);
