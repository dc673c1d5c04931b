// The counting operator new of the game tests. GCC cannot see that the replaced operator new is
// malloc underneath, hence the pragma.
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gGameTestCounting{false};
std::atomic<long> gGameTestAllocations{0};
}  // namespace

void allocation_count_detail::Start() {
  gGameTestAllocations = 0;
  gGameTestCounting = true;
}

long allocation_count_detail::Stop() {
  gGameTestCounting = false;
  return gGameTestAllocations.load();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (gGameTestCounting) ++gGameTestAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (gGameTestCounting) ++gGameTestAllocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
