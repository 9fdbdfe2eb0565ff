#pragma once
// Every allocation of the program's heap through operator new, counted: a
// test binary that links heap_count.cpp counts them all, whichever part of
// the program asks.

#include <cstddef>

namespace jov::testing {

// Allocations made since the program started.
size_t HeapAllocations();

}  // namespace jov::testing
