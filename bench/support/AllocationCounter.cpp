// The counting operator new of the benchmark programs.
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so an allocation made by another file's static initialiser already finds
// it ready. Relaxed order is enough because the count guards no other data.
std::atomic<long> gBenchAllocations{0};
std::atomic<void (*)()> gBenchAllocationHook{nullptr};
thread_local long tBenchAllocations = 0;

void* CountedAllocation(std::size_t n) {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  ++tBenchAllocations;
  // One load into a local, so the pointer tested is the pointer called even if another thread
  // clears the hook in between. Both counts already include this allocation when the hook runs.
  if (void (*hook)() = gBenchAllocationHook.load(std::memory_order_relaxed)) hook();
  // malloc(0) may return null, which the throwing operator new would take for exhausted memory.
  return std::malloc(n ? n : 1);
}
}  // namespace

long BenchAllocations() {
  return gBenchAllocations.load(std::memory_order_relaxed);
}

long BenchThreadAllocations() {
  return tBenchAllocations;
}

void SetBenchAllocationHook(void (*hook)()) {
  gBenchAllocationHook.store(hook, std::memory_order_relaxed);
}

// GCC cannot see that the replaced operator new is malloc underneath, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = CountedAllocation(n)) return p;
  throw std::bad_alloc();
}
// Counted like the throwing form, but a failed malloc comes back as null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAllocation(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
