// Heap allocations counted in the tests that link tests/support/AllocationCount.cpp (their
// binary replaces operator new).
#pragma once

namespace allocation_count_detail {
void Start();
long Stop();
}  // namespace allocation_count_detail

// Allocations made by `f`.
template <class F>
long AllocationsOf(F f) {
  allocation_count_detail::Start();
  f();
  return allocation_count_detail::Stop();
}
