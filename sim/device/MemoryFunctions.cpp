/*
 * Answers each memory or version query with a constant and ignores its arguments, keeping no state
 * between calls.
 */
#include "device/MemoryFunctions.h"

long memavail(int16_t)
{
    return 1000000;
}

void* heap_malloc(size_t)
{
    return nullptr;
}

void* heap_realloc(void*, size_t)
{
    return nullptr;
}

void heap_free(void*) {}

int heap_check()
{
    return 0;
}

void heap_print_status(IOPath*) {}

long GetSizePtr(void*)
{
    return 16;
}

const char* GetVer()
{
    return "2";
}
