// Core costs: per-frame dispatch, hub notifications, settings-store latency.
// Debian's Google Benchmark is a debug build; the measured loops are long enough that its
// overhead does not matter, and latency percentiles are timed by hand.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Storage/SettingsStore.h"
#include "Static_Events.h"

namespace {

// Sets engine paths beside plain counterparts: world dispatch against a raw virtual loop, hub
// notifications against a list of std::function, and settings-store writes against direct SQLite.
// The dispatch and notification cases report a cost per item through an inverted rate counter. The
// storage cases time each operation by hand, gather the samples and pass them through Summarise
// and Report. The components and listeners do almost no work, so the time measured is mostly that
// of reaching them.
struct Counter : Component {
  int n = 0;
  void Update() override { ++n; }
};
struct Counter2 : Component {
  int n = 0;
  void Update() override { n += 2; }
};
struct Idle : Component {};

// Frame cost of the world per updating component (half of them of a second type).
void BM_FrameDispatchPerComponent(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* o = world.CreateObject("o");
    if (i % 2)
      o->AddComponent<Counter>();
    else
      o->AddComponent<Counter2>();
    o->AddComponent<Idle>();  // components without per-frame hooks cost nothing per frame
  }
  // One step outside the timed loop takes any first-frame work out of the measurement.
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
  // The rate is n times the iterations divided by the time, and inverting it gives seconds per
  // component: 1000 components at 2 us a frame come out as 2 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatchPerComponent)->Arg(1000)->Arg(10000);

// The same calls as a raw loop of virtual calls over heap objects.
void BM_RawVirtualCallLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Component>> comps;
  for (int i = 0; i < n; ++i) {
    // The same alternation of two types as in the world case, so the virtual calls have the same
    // mix of targets.
    if (i % 2)
      comps.push_back(std::make_unique<Counter>());
    else
      comps.push_back(std::make_unique<Counter2>());
  }
  for (auto _ : state)
    for (auto& c : comps) c->Update();
  benchmark::DoNotOptimize(comps.data());
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawVirtualCallLoop)->Arg(1000)->Arg(10000);

struct Listener {
  float sum = 0;
  void Run(float v) { sum += v; }
};

void BM_HubNotificationPerHandler(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Sized once and never grown, because the hub is given the addresses of these elements.
  std::vector<Listener> ls(static_cast<size_t>(n));
  auto& member = Static_Events::Game_Play_Events.PlayerRunMovement;
  for (auto& l : ls) member.Add(&l, &Listener::Run);
  for (auto _ : state) member(0.5f);
  // The hub is global and outlives this function, while the listeners die with it; handlers left
  // behind would point at freed memory and add to the next run's count.
  for (auto& l : ls) member.Remove(&l, &Listener::Run);
  state.counters["ns_per_handler"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HubNotificationPerHandler)->Arg(10)->Arg(1000);

void BM_StdFunctionListPerHandler(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Listener> ls(static_cast<size_t>(n));
  std::vector<std::function<void(float)>> fns;
  // Each lambda refers to its listener, so the listener vector must keep its size while the list
  // is in use.
  for (auto& l : ls) fns.push_back([&l](float v) { l.Run(v); });
  for (auto _ : state)
    for (auto& f : fns) f(0.5f);
  state.counters["ns_per_handler"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StdFunctionListPerHandler)->Arg(10)->Arg(1000);

struct Percentiles {
  double median, p99, p999, max;
};
// Takes its own copy to sort, leaving the caller's order alone. Needs at least one sample: with
// none, size() - 1 wraps around and back() has no element.
Percentiles Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    // With 10000 samples, 0.5 picks index 5000 and 0.999 picks 9990; the min keeps a q of 1 on the
    // last element.
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
  };
  return {at(0.5), at(0.99), at(0.999), v.back()};
}

void Report(benchmark::State& state, const Percentiles& p) {
  state.counters["median_us"] = p.median;
  state.counters["p99_us"] = p.p99;
  state.counters["p99.9_us"] = p.p999;
  state.counters["max_us"] = p.max;
}

using Clock = std::chrono::steady_clock;
double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

long FileBytes(const std::string& path) {
  struct stat st {};
  // A file that cannot be examined counts as 0 bytes, so a WAL not yet created does not disturb
  // the maximum.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Sets back to back, a storm no frame makes; the WAL's largest size is sampled between sets.
void BM_SettingsStoreWrite(benchmark::State& state) {
  const std::string path = "/tmp/wk_bench_store.db";
  // Clears the database and its two WAL companions, so data from an earlier run does not carry
  // over.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  SettingsStore store(path);
  std::vector<double> samples;
  samples.reserve(20000);
  long largestWal = 0;
  int i = 0;
  for (auto _ : state) {
    // Fifty keys in rotation: the first fifty sets create them and later ones overwrite. The key
    // is built before the clock starts.
    const std::string key = "Animal" + std::to_string(i % 50);
    const auto t0 = Clock::now();
    store.SetInt(key, i);
    samples.push_back(Us(t0, Clock::now()));
    // Checked after the sample is taken, so the file query is not part of any latency; 10000 sets
    // give 100 checks.
    if (++i % 100 == 0) largestWal = std::max(largestWal, FileBytes(path + "-wal"));
  }
  Report(state, Summarise(samples));
  state.counters["wal_max_kB"] = static_cast<double>(largestWal) / 1024.0;
}
// The fixed count stays below the 20000 reserved samples, so the vector does not reallocate during
// the run.
BENCHMARK(BM_SettingsStoreWrite)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_SettingsStoreRead(benchmark::State& state) {
  const std::string path = "/tmp/wk_bench_store_r.db";
  std::remove(path.c_str());
  SettingsStore store(path);
  for (int k = 0; k < 50; ++k) store.SetString("Key" + std::to_string(k), "12345");
  std::vector<double> samples;
  samples.reserve(20000);
  int i = 0;
  // All four are among the fifty keys written above, so the reads ask for stored values, not the
  // fallback.
  const std::string keys[4] = {"Key1", "Key7", "Key23", "Key49"};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(store.GetString(keys[i++ % 4], "0"));
    samples.push_back(Us(t0, Clock::now()));
  }
  Report(state, Summarise(samples));
}
BENCHMARK(BM_SettingsStoreRead)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// A plain SQLite autocommit upsert on a rowid table, WAL with default auto-checkpoints.
void BM_RawSqliteAutocommitWrite(benchmark::State& state) {
  const std::string path = "/tmp/wk_bench_raw.db";
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(
      db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value)",
      nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &st, nullptr);
  std::vector<double> samples;
  samples.reserve(20000);
  int i = 0;
  for (auto _ : state) {
    const std::string key = "Animal" + std::to_string(i % 50);
    const auto t0 = Clock::now();
    // SQLITE_STATIC makes SQLite use the text in place, so key must stay alive until the step is
    // done.
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, i);
    sqlite3_step(st);
    // The statement has to be reset before it can take new bindings in the next iteration.
    sqlite3_reset(st);
    samples.push_back(Us(t0, Clock::now()));
    ++i;
  }
  // Finalized first, because sqlite3_close refuses to close a connection that still has
  // statements.
  sqlite3_finalize(st);
  sqlite3_close(db);
  Report(state, Summarise(samples));
}
BENCHMARK(BM_RawSqliteAutocommitWrite)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  // Takes the library's own flags out of argv before the run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
