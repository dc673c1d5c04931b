// Counts and times the one-off preparation of what is drawn or heard: sprite icons painted,
// glyph atlases baked, sounds synthesised. Load benchmarks and tests read it to see what a
// load prepared and what it cost; nothing in the game depends on it. Main thread only.
//
//   { PrepareTimer t(PrepareStats::icons); ...paint... }   // one more icon, and its time
//   const int before = PrepareStats::sounds.count;
#pragma once

struct PrepareCount {
  int count = 0;
  double milliseconds = 0;
};

namespace PrepareStats {
extern PrepareCount icons;
extern PrepareCount glyphs;
extern PrepareCount sounds;
}  // namespace PrepareStats

// Adds one preparation and the time until the end of its scope to `counter`. Time spent in a
// nested timer (an icon that needs a glyph atlas baked) counts only for the nested one.
class PrepareTimer {
 public:
  explicit PrepareTimer(PrepareCount& counter);
  ~PrepareTimer();
  PrepareTimer(const PrepareTimer&) = delete;
  PrepareTimer& operator=(const PrepareTimer&) = delete;

 private:
  PrepareCount& counter_;
  PrepareTimer* outer_;
  long long startNs_;
  long long nestedNs_ = 0;
};
