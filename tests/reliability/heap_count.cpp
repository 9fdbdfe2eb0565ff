/*
 * Replaces the global operator new and delete, so that heap requests made through them are counted
 * on their way to malloc. A test arms a failure at a count still to come, runs its step, then
 * disarms it and learns whether that request was reached. The atomics are the state the operators
 * and the test share.
 */
#include "reliability/heap_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> allocations{0};
std::atomic<size_t> failing{0};  // the count at which one fails; 0: none
std::atomic<bool> failed{false};

void* Counted(size_t size) {
  const size_t count = allocations.fetch_add(1, std::memory_order_relaxed) + 1;
  // Counts start at 1, so an armed value of 0 matches no request.
  if (count == failing.load(std::memory_order_relaxed)) {
    failed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  // malloc(0) may return null, which CountedOrThrow would take for a full heap.
  return std::malloc(size == 0 ? 1 : size);
}

// The throwing forms keep their contract.
void* CountedOrThrow(size_t size) {
  if (void* block = Counted(size)) return block;
  throw std::bad_alloc();
}

}  // namespace

namespace jov::testing {

size_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }

void FailHeapAllocation(size_t nth) {
  failed.store(false, std::memory_order_relaxed);
  // After 120 requests, nth = 1 arms 121.
  failing.store(HeapAllocations() + nth, std::memory_order_relaxed);
}

bool StopHeapFaults() {
  failing.store(0, std::memory_order_relaxed);
  return failed.exchange(false, std::memory_order_relaxed);
}

}  // namespace jov::testing

void* operator new(size_t size) { return CountedOrThrow(size); }
void* operator new[](size_t size) { return CountedOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
