// The analytics service and its JSON-lines file sink.
#include "Engine/Services/Analytics.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Core/FileWrite.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflect/Json.h"

namespace {

// Counts and stamps game events, then routes them to a replaceable sink; the file sink here
// appends them from its own writer thread. The event functions build an AnalyticsEvent for
// Service::Send, which holds it until Initialize and writes it to the sink afterwards. The file
// sink queues it under a mutex, and the writer takes the whole queue as one batch, formatting and
// writing with the mutex released. Service has no lock, so its callers must stay on one thread.
// Set the sink before calling Initialize, because SetSink clears the initialised flag.
double NowUnixSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Splits the time into whole seconds and truncated milliseconds: 12.5 gives 12 and 500, so
// "1970-01-01T00:00:12.500Z". The clamp keeps the last part within three digits.
std::string IsoTime(double unixSeconds) {
  const auto whole = static_cast<std::time_t>(unixSeconds);
  int ms = static_cast<int>((unixSeconds - static_cast<double>(whole)) * 1000.0);
  if (ms < 0) ms = 0;
  if (ms > 999) ms = 999;
  std::tm tm{};
  gmtime_r(&whole, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

// Events sent before initialisation are held up to this many; later ones are dropped.
constexpr size_t kMaxHeld = 256;

struct Service {
  std::unique_ptr<AnalyticsSink> sink;
  bool initialized = false;
  std::vector<AnalyticsEvent> held;
  long sent = 0;

  // Counting and stamping come before the held check, so a held event keeps its sending time and
  // one past kMaxHeld still counts as sent.
  void Send(AnalyticsEvent e) {
    ++sent;
    e.unixSeconds = NowUnixSeconds();
    if (!initialized) {
      if (held.size() < kMaxHeld) held.push_back(std::move(e));
      return;
    }
    if (sink) sink->Write(e);
  }
};

Service& TheService() {
  static Service s;
  return s;
}

}  // namespace

// --- File sink -------------------------------------------------------------------------------

struct JsonLinesFileSink::State {
  std::mutex mutex;
  std::condition_variable wake;  // the writer has work or must stop
  std::condition_variable idle;  // the writer caught up
  std::deque<AnalyticsEvent> queue;
  bool stop = false;
  // True while the writer has a batch out of the queue. An empty queue alone does not mean the
  // events are on file, so Flush tests both.
  bool writing = false;
  std::thread thread;
  std::FILE* file = nullptr;
  // Set by the first failed open, which is not retried; each later batch counts as dropped.
  bool openFailed = false;
  std::atomic<long> dropped{0};
  std::atomic<bool> failure{false};  // set by the writer, reported by the sending thread
  std::string failureText;           // guarded by mutex
  bool failureReported = false;      // sending thread only
};

// Appends a batch of events to the file, opening it on first use; notes failures for the
// sending thread. Runs on the writer thread, or on the sending thread where there are none.
void JsonLinesFileSink_WriteBatch(JsonLinesFileSink::State* s, const std::string& filePath,
                                  const std::vector<AnalyticsEvent>& batch);

JsonLinesFileSink::JsonLinesFileSink(std::string path)
    : path_(std::move(path)), state_(std::make_unique<State>()) {
#if WK_SINGLE_THREADED
  return;  // Write appends at once: a line to a file in memory costs the frame microseconds
#endif
  State* s = state_.get();
  const std::string filePath = path_;
  s->thread = std::thread([s, filePath] {
    std::vector<AnalyticsEvent> batch;
    std::unique_lock<std::mutex> lock(s->mutex);
    for (;;) {
      s->wake.wait(lock, [s] { return s->stop || !s->queue.empty(); });
      if (s->queue.empty() && s->stop) break;
      batch.assign(std::make_move_iterator(s->queue.begin()), std::make_move_iterator(s->queue.end()));
      s->queue.clear();
      s->writing = true;
      lock.unlock();
      JsonLinesFileSink_WriteBatch(s, filePath, batch);
      batch.clear();
      lock.lock();
      s->writing = false;
      if (s->queue.empty()) s->idle.notify_all();
    }
    if (s->file) std::fclose(s->file);
    s->file = nullptr;
    s->idle.notify_all();
  });
}

void JsonLinesFileSink_WriteBatch(JsonLinesFileSink::State* s, const std::string& filePath,
                                  const std::vector<AnalyticsEvent>& batch) {
  if (!s->file && !s->openFailed) {
    // Through OpenOutput: a pipe that nobody reads is a failure to report, not a writer
    // thread that waits for ever (and a game that cannot end because of it).
    const int fd = OpenOutput(filePath, true);
    s->file = fd < 0 ? nullptr : fdopen(fd, "a");
    if (!s->file && fd >= 0) close(fd);
    if (!s->file) {
      s->openFailed = true;
      std::lock_guard<std::mutex> g(s->mutex);
      s->failureText = "analytics: cannot open " + filePath + "; events are not recorded";
      s->failure = true;
    }
  }
  long lost = 0;
  if (s->file) {
    for (const AnalyticsEvent& e : batch) {
      const std::string line = Analytics::ToJsonLine(e) + "\n";
      if (std::fwrite(line.data(), 1, line.size(), s->file) != line.size()) ++lost;
    }
    if (std::fflush(s->file) != 0 && lost == 0) lost = static_cast<long>(batch.size());
    if (lost > 0) {
      std::lock_guard<std::mutex> g(s->mutex);
      s->failureText = "analytics: writing " + filePath + " failed; some events are not recorded";
      s->failure = true;
    }
  } else {
    lost = static_cast<long>(batch.size());
  }
  s->dropped += lost;
}

JsonLinesFileSink::~JsonLinesFileSink() {
  if (!state_->thread.joinable()) {  // the single-threaded form
    if (state_->file) std::fclose(state_->file);
    return;
  }
  {
    std::lock_guard<std::mutex> g(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
}

// The writer thread only notes a failure; the sending thread puts it in the log, once.
void JsonLinesFileSink::ReportFailure() {
  State* s = state_.get();
  if (!s->failure || s->failureReported) return;
  s->failureReported = true;
  std::string text;
  {
    // The text is copied under the lock so that logging happens outside it.
    std::lock_guard<std::mutex> g(s->mutex);
    text = s->failureText;
  }
  Log::Warning("%s", text.c_str());
}

void JsonLinesFileSink::Write(const AnalyticsEvent& e) {
  State* s = state_.get();
  ReportFailure();
#if WK_SINGLE_THREADED
  JsonLinesFileSink_WriteBatch(s, path_, {e});
  ReportFailure();
  return;
#endif
  {
    std::lock_guard<std::mutex> g(s->mutex);
    s->queue.push_back(e);
  }
  s->wake.notify_one();
}

void JsonLinesFileSink::Flush() {
  State* s = state_.get();
  if (!s->thread.joinable()) {  // the single-threaded form wrote everything already
    ReportFailure();
    return;
  }
  std::unique_lock<std::mutex> lock(s->mutex);
  s->idle.wait(lock, [s] { return s->queue.empty() && !s->writing; });
  lock.unlock();
  ReportFailure();
}

long JsonLinesFileSink::droppedLines() const {
  return state_->dropped.load();
}

// --- Service -----------------------------------------------------------------------------------

namespace Analytics {

void SetSink(std::unique_ptr<AnalyticsSink> sink) {
  Service& s = TheService();
  if (s.sink) s.sink->Flush();
  s.sink = std::move(sink);
  s.initialized = false;
  // Held events are discarded and do not reach the new sink; the sent count is kept.
  s.held.clear();
}

AnalyticsSink* CurrentSink() {
  return TheService().sink.get();
}

void ConfigureForRun(const std::string& option, const std::string& savePath) {
  if (option == "off") {
    SetSink(nullptr);
    return;
  }
  std::string path = option;
  if (path.empty()) {
    const size_t slash = savePath.find_last_of('/');
    // Keeps the slash: "saves/a.db" gives "saves/analytics.jsonl", and a path without a slash
    // gives a file in the working directory.
    path = (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) + "analytics.jsonl";
  }
  SetSink(std::make_unique<JsonLinesFileSink>(path));
}

void Initialize() {
  Service& s = TheService();
  if (s.initialized) return;
  s.initialized = true;
  std::vector<AnalyticsEvent> held;
  // With the flag set and the list swapped out first, an event sent from within Write goes
  // straight to the sink and cannot alter the list being walked.
  held.swap(s.held);
  if (s.sink)
    for (const AnalyticsEvent& e : held) s.sink->Write(e);
}

bool IsInitialized() {
  return TheService().initialized;
}

bool PlatformNeedsTrackingAuthorization() {
  return std::string(SDL_GetPlatform()) == "iOS";
}

void RequestTrackingAuthorization(const std::function<void(TrackingAuthorizationStatus)>& listener) {
  // No platform this build runs on asks the player, so the answer is known at once.
  if (listener) listener(TrackingAuthorizationStatus::NotDetermined);
}

void NewProgressionEvent(ProgressionStatus status, const std::string& name) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Progression;
  e.status = status;
  e.name = name;
  TheService().Send(std::move(e));
}

void NewDesignEvent(const std::string& name) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Design;
  e.name = name;
  TheService().Send(std::move(e));
}

void Flush() {
  if (AnalyticsSink* sink = TheService().sink.get()) sink->Flush();
}

long SentCount() {
  return TheService().sent;
}

std::string ToJsonLine(const AnalyticsEvent& e) {
  Json j;
  j["time"] = IsoTime(e.unixSeconds);
  if (e.kind == AnalyticsEvent::Kind::Progression) {
    j["kind"] = "progression";
    j["status"] = e.status == ProgressionStatus::Start ? "start" : "complete";
  } else {
    j["kind"] = "design";
    j["status"] = nullptr;
  }
  j["name"] = e.name;
  return j.dump();
}

}  // namespace Analytics
