#pragma once

#include <cstddef>
#include <cstdint>

class IOPath;

// The memory and version services of the device's OS layer. The desktop has
// no device heap: the heap calls hand out nothing and the free memory is a
// fixed figure.

// Free bytes of every kind of memory: 1000000.
long memavail(int16_t kind);
void* heap_malloc(size_t size);
void* heap_realloc(void* block, size_t size);
void heap_free(void* block);
int heap_check();
void heap_print_status(IOPath* path);
long GetSizePtr(void* block);

// The OS layer's minor version text, "2"; the OS object appends it to its
// version base.
const char* GetVer();
