// PrepareStats: process-wide counters of prepared icons, glyph atlases and sounds.
#include "Engine/Platform/PrepareStats.h"

#include <chrono>

namespace PrepareStats {
// Totals how many preparations ran and how long they took; running timers form a stack through
// gInnermost, so they must end in the reverse order of their start.
PrepareCount icons;
PrepareCount glyphs;
PrepareCount sounds;
}  // namespace PrepareStats

namespace {
PrepareTimer* gInnermost = nullptr;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

PrepareTimer::PrepareTimer(PrepareCount& counter) : counter_(counter), outer_(gInnermost), startNs_(NowNs()) {
  gInnermost = this;
}

PrepareTimer::~PrepareTimer() {
  const long long spent = NowNs() - startNs_;
  gInnermost = outer_;
  // The outer timer is told the full time, inner timers included: 10 ms around a nested 4 ms adds
  // 6 ms to its own counter.
  if (outer_) outer_->nestedNs_ += spent;
  ++counter_.count;
  counter_.milliseconds += static_cast<double>(spent - nestedNs_) * 1e-6;
}
