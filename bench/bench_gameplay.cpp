// Headless frame cost of the real gameplay scene while the autoplay bot plays, beside an
// empty scene in the same run. Prints median and 99th percentile per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "App/Session.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "bench/support/AllocationCounter.h"

namespace {

// Times are microseconds per frame; allocationsPerFrame is a mean over the measured frames, so a
// rare burst shows up as a small fraction.
struct Figures {
  double median, p99, max;
  double allocationsPerFrame;
};

// Runs one scene in its own session, discards the warm-up frames, then times the rest one by one.
// `frames` must be at least 1, since the result divides by it and indexes the samples.
Figures Measure(const std::string& scene, bool autoplay, int warmFrames, int frames,
                const std::string& save) {
  // A save left by an earlier run, or its write-ahead log, would otherwise be there when the
  // session starts, and runs would not be comparable.
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  AppOptions o = HeadlessGamePlay(save, autoplay, 11);
  o.scene = scene;
  Session session(o);
  if (session.Start() != 0) return {0, 0, 0, 0};
  for (int i = 0; i < warmFrames; ++i) {
    Input::BeginFrame();
    session.StepFrame(1.0f / 60.0f);
  }
  std::vector<double> us;
  // Reserved before the allocation count is read, so that storing samples adds nothing to the
  // scene's figure.
  us.reserve(static_cast<size_t>(frames));
  const long newsBefore = BenchAllocations();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    Input::BeginFrame();
    session.StepFrame(1.0f / 60.0f);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  const double allocations = static_cast<double>(BenchAllocations() - newsBefore) / frames;
  // Sorting turns percentiles into plain indices: with 7200 samples the median is element 3600 and
  // the 99th percentile element 7128, leaving 71 slower frames above it.
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back(), allocations};
}

}  // namespace

int main() {
  Log::SetQuiet(true);
  // At 60 steps per simulated second this is 10 s of warm-up and 120 s measured.
  const int warm = 600, frames = 60 * 120;
  const Figures empty = Measure("Empty", false, warm, frames, "/tmp/wk_bench_empty.db");
  const Figures play = Measure("GamePlay", true, warm, frames, "/tmp/wk_bench_play.db");
  const Figures idle = Measure("GamePlay", false, warm, frames, "/tmp/wk_bench_idle.db");
  std::printf("headless frame cost over %d frames (after %d warm-up frames), microseconds\n", frames, warm);
  std::printf("%-34s %10s %10s %10s %14s\n", "scene", "median", "p99", "max", "allocs/frame");
  for (const auto& [name, f] : {std::pair{"empty scene", empty}, std::pair{"GamePlay, bot playing", play},
                                std::pair{"GamePlay, keeper standing", idle}})
    std::printf("%-34s %10.1f %10.1f %10.1f %14.2f\n", name, f.median, f.p99, f.max, f.allocationsPerFrame);
  return 0;
}
