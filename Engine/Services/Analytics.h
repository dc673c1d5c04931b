// The analytics service: the game's progression and design events, kept on this machine.
//
// The game initialises the service once (after asking for tracking authorisation where the
// platform wants that), then sends events and never waits for them. Events sent before the
// service is initialised are held (up to a bound) and go out when it is. Each event goes to
// the current sink; the file sink appends one JSON line per event on a writer thread:
//
//   {"time":"2026-12-24T03:01:02.345Z","kind":"progression","status":"start","name":"Progression0"}
//   {"time":"2026-12-24T03:01:02.345Z","kind":"design","status":null,"name":"Tutorial:Start:0"}
//
// A sink that cannot write (no such directory, full disk) reports it once to the log and drops
// what it cannot write; the game goes on the same. Nothing is sent over the network.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class ProgressionStatus { Start, Complete };

// The outcomes a tracking-authorisation request can have.
enum class TrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

struct AnalyticsEvent {
  enum class Kind { Progression, Design };
  Kind kind = Kind::Design;
  ProgressionStatus status = ProgressionStatus::Start;  // progression events only
  std::string name;
  double unixSeconds = 0;  // wall-clock time the event was sent
};

// Where events end up. Write is called on the sending thread and must not block.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const AnalyticsEvent& e) = 0;
  // Blocks until everything written so far has reached its destination (tests, shutdown).
  virtual void Flush() {}
};

// Appends JSON lines to a file from a background thread. The file is opened on that thread,
// so a path that cannot be opened costs the frame nothing either. A build without threads
// (WK_SINGLE_THREADED, the web, whose files live in memory) appends each line in Write.
class JsonLinesFileSink : public AnalyticsSink {
 public:
  explicit JsonLinesFileSink(std::string path);
  ~JsonLinesFileSink() override;  // writes what is queued, then stops the thread
  void Write(const AnalyticsEvent& e) override;
  void Flush() override;
  const std::string& path() const { return path_; }
  // Lines that could not be written (the file would not open or a write failed).
  long droppedLines() const;

 public:
  struct State;

 private:
  void ReportFailure();
  std::string path_;
  std::unique_ptr<State> state_;
};

namespace Analytics {

// Replaces the sink (none: events are counted and dropped). The previous sink is flushed and
// destroyed. Also forgets whether the service was initialised, as a fresh start would.
void SetSink(std::unique_ptr<AnalyticsSink> sink);
AnalyticsSink* CurrentSink();
// The file sink of a run: `option` is empty (analytics.jsonl beside the saved data at
// `savePath`), "off" (no sink), or a file path.
void ConfigureForRun(const std::string& option, const std::string& savePath);

void Initialize();
bool IsInitialized();
// Desktop platforms answer at once; the listener gets the outcome on the calling thread.
void RequestTrackingAuthorization(const std::function<void(TrackingAuthorizationStatus)>& listener);
// Whether this platform asks the player before tracking (the iPhone does).
bool PlatformNeedsTrackingAuthorization();

void NewProgressionEvent(ProgressionStatus status, const std::string& name);
void NewDesignEvent(const std::string& name);

// Blocks until the sink has written what was sent (tests, shutdown).
void Flush();
// Events sent since start-up (held and written ones alike), for tests and summaries.
long SentCount();

// One event as its JSON line (without the newline).
std::string ToJsonLine(const AnalyticsEvent& e);

}  // namespace Analytics
