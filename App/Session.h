// One run of the game: the World, the settings store, the content and the chosen run mode.
#pragma once

#include <csignal>
#include <memory>
#include <string>

#include "App/Options.h"
#include "Engine/Core/World.h"

class SettingsStore;
class Autoplay;
class SaveNotice;
class BalanceLog;
class ReplayRecorder;
struct ReplayRecording;
struct ReplayCheck;

// The signal (SIGINT or SIGTERM) that asked the running session to end, 0 while none has. The
// run loops test it once a frame; the run then ends as at its natural end and exits with
// 128 + the signal (130, 143) unless something failed (a save: 3).
int StopSignal();

class Session {
 public:
  explicit Session(AppOptions options);
  ~Session();

  // Opens the store and loads the first scene; non-zero (with a message) when it cannot.
  int Start();
  // Runs the chosen mode to its end; returns the exit status.
  int Run();

  World& world() { return *world_; }
  const AppOptions& options() const { return options_; }
  // Advances one frame of `dt` seconds; false after a content error (already reported).
  bool StepFrame(float dt);
  // The end-of-run JSON summary. Its "saved" member is what the store file really holds.
  std::string Summary() const;

 private:
  int RunHeadless();
  // Plays the replay file's frames; 4 with what differs at the first check that does not match.
  int RunReplay();
  // Writes the recording of this run (with a last check of the final frame); `rc` or a failure.
  int FinishRecording(int rc);
  // The replay's file, its store (a temporary one unless --save names a new file).
  int PrepareReplay();
  int FillReplayStore();
  void PrintProgress() const;
  void PrintSummary();
  // Closes the balance log and says which outputs failed; `rc`, or 1 for a failed output, or
  // 128 + the stop signal.
  int FinishOutputs(int rc);
  void CatchStopSignals();
  // After a frame of a run without a window: the progress line every 10 s of game time, and the
  // screenshot once its time has come (`shot` then set). False when the screenshot failed.
  bool ProgressAndScreenshot(bool& shot);

  AppOptions options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Autoplay> bot_;
  std::unique_ptr<SaveNotice> saveNotice_;
  std::unique_ptr<BalanceLog> log_;
  bool failed_ = false;
  bool fallback_ = false;  // no display: a headless bot run stands in for the window
  double nextProgress_ = 10.0;
  std::string scenesVisited_;
  std::string contentDir_;
  uint64_t contentHash_ = 0;
  uint64_t framesStepped_ = 0;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayRecording> replay_;
  std::unique_ptr<ReplayCheck> check_;  // reused by every check of a replay
  std::string replayTempDir_;           // removed with the session
  std::string summaryFailed_;           // why the summary did not reach the standard output
  bool stopCaught_ = false;
  struct sigaction oldInt_ {
  }, oldTerm_{};
};
