#pragma once
// Every allocation of the program's heap through operator new, counted: a
// test binary that links heap_count.cpp counts them all, whichever part of
// the program asks. One of them can be made to fail as a full heap would.

#include <cstddef>

namespace jov::testing {

// Allocations made since the program started.
size_t HeapAllocations();

// Makes the nth allocation from now (1: the next) fail: operator new throws
// std::bad_alloc, its nothrow form returns null.
void FailHeapAllocation(size_t nth);
// No allocation fails any more; true when the one made to fail came.
bool StopHeapFaults();

}  // namespace jov::testing
