// Session: start-up, frame stepping and the headless run.
#include "App/Session.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "App/Autoplay.h"
#include "App/BalanceLog.h"
#include "App/NavDebugOverlay.h"
#include "App/Replay.h"
#include "App/Window.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Services/Analytics.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/GuiDrawer.h"
#include "Engine/UI/Overlay.h"
#include "GameData/GameData.h"

// A banner over the game while saves fail: the player must know that progress is not kept.
class SaveNotice : public GuiDrawer {
 public:
  // The notice draws only while it is registered with Overlay, so its lifetime is its time on
  // screen. It keeps a bare pointer to the store, which is why ~Session drops the notice before
  // the store.
  explicit SaveNotice(const SettingsStore* store) : store_(store) { Overlay::Add(this); }
  ~SaveNotice() override { Overlay::Remove(this); }
  void OnGUI() override {
    // Clearing shown_ once saves work again makes the next failure build fresh text with its own
    // error.
    if (!store_->saveFailing()) {
      shown_ = false;
      return;
    }
    if (!shown_) {  // the text is made once per failure, not every frame
      shown_ = true;
      text_ = "PROGRESS IS NOT BEING SAVED\n" + store_->lastSaveError() + "\n" + store_->path() +
              "\nThe game goes on and keeps trying.";
    }
    Overlay::SetDepth(0);
    // Ten units of margin on each side: a screen 720 wide gives a box 700 wide.
    const Rect box(10, 120, static_cast<float>(Input::screenWidth()) - 20, 120);
    Overlay::DrawTexture(box, &UITexture::White());
    Overlay::Label(box, text_.c_str(), 24, Color(0.8f, 0, 0, 1));
  }

 private:
  const SettingsStore* store_;
  bool shown_ = false;
  std::string text_;
};

namespace {
// The screenshot of a run without a display that asked for none: a new file each run in out/,
// so that one run never overwrites the picture of another.
std::string FreshScreenshotPath(bool navDebug) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("out/wildkeeper-") + stamp + (navDebug ? "-navdebug" : "");
  std::string path = base + ".png";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
  return path;
}

// A screenshot that cannot be written ends a run as it does in a window (1), apart from a replay
// that differs from its recording (4).
constexpr int kScreenshotFailed = 1;
// The same for any other output that could not be written whole (--log, the summary).
constexpr int kOutputFailed = 1;

bool WriteScreenshot(World& world, const AppOptions& o) {
  return RenderToPng(world, o.width, o.height, o.screenshotPath);
}

// SIGINT and SIGTERM ask the run to end: the frame in progress finishes, the summary is
// printed, the recording written and the store closed, and the exit status is 128 + the signal.
volatile std::sig_atomic_t g_stopSignal = 0;

// A second signal ends the process at once, by that signal: a run that hangs (an output that
// never takes its bytes) can always be stopped.
extern "C" void WildkeeperStopHandler(int signal) {
  if (g_stopSignal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  g_stopSignal = signal;
}

const char* SignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
}  // namespace

int StopSignal() {
  return g_stopSignal;
}

// Only keeps the options. Start must return 0 before Run, StepFrame or Summary is called, because
// they use world_ and store_ without a null check.
Session::Session(AppOptions options) : options_(std::move(options)) {}

void Session::CatchStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = WildkeeperStopHandler;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;  // a signal never fails a save or a write halfway
  g_stopSignal = 0;
  sigaction(SIGINT, &stop, &oldInt_);
  sigaction(SIGTERM, &stop, &oldTerm_);
  stopCaught_ = true;
}

Session::~Session() {
  log_.reset();
  saveNotice_.reset();
  world_.reset();               // components may still save while they are torn down
  Analytics::SetSink(nullptr);  // writes what is still queued
  if (SettingsStore::Current() == store_.get()) SettingsStore::SetCurrent(nullptr);
  store_.reset();
  recorder_.reset();
  if (!replayTempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(replayTempDir_, ec);
  }
  if (stopCaught_) {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
}

// Loads the recording and overwrites the options with its values, so the rest of Start needs few
// special cases for a replay. It must run before Start picks the save path. Returns 2 for a bad
// file or screenshot time, 3 when no temporary directory can be made.
int Session::PrepareReplay() {
  replay_ = std::make_unique<ReplayRecording>();
  check_ = std::make_unique<ReplayCheck>();
  std::string error;
  if (!ReadReplayFile(options_.replayPath, replay_.get(), &error)) {
    std::fprintf(stderr, "wildkeeper: replay %s\n", error.c_str());
    return 2;
  }
  const double length = replay_->Duration();
  // The small tolerance lets a shot at the very end pass despite rounding: for a replay of 12 s,
  // --at 12 is accepted and 12.1 is refused.
  if (!options_.screenshotPath.empty() && options_.screenshotAt > length + 1e-6) {
    std::fprintf(stderr, "wildkeeper: --at: %g is past the end of the replay (%.3f s)\n",
                 options_.screenshotAt, length);
    return 2;
  }
  // The run as it was recorded.
  options_.seed = replay_->seed;
  options_.scene = replay_->scene;
  options_.speed = replay_->speed;
  options_.width = replay_->width;
  options_.height = replay_->height;
  // No window is opened even if the recording came from one; RunReplay reads that from
  // replay_->window instead. With autoplay off no bot is made, so the recorded events are the
  // input.
  options_.headless = true;
  options_.autoplay = false;
  if (options_.savePath.empty()) {
    // Never the player's own save: a store of its own, gone with the session.
    std::string dir = (std::filesystem::temp_directory_path() / "wildkeeper-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it is given the string's own buffer and dir holds the
    // real name afterwards.
    if (!mkdtemp(dir.data())) {
      std::fprintf(stderr, "wildkeeper: replay: cannot make a temporary directory for its store (%s)\n",
                   std::strerror(errno));
      return 3;
    }
    // Setting this hands the directory to the destructor, which removes it even when a later step
    // of Start fails.
    replayTempDir_ = dir;
    options_.savePath = dir + "/replay.db";
    // Applies only to a replay on the temporary store, and only when no analytics choice was
    // given.
    if (options_.analytics.empty()) options_.analytics = "off";
  }
  return 0;
}

// Puts the recorded start state into the freshly opened store, before the store becomes current
// and before a world exists. Entries already there would mix with the recorded ones and change how
// the game plays, so a store that holds any is refused.
int Session::FillReplayStore() {
  if (!store_->SavedEntries().empty()) {
    std::fprintf(
        stderr,
        "wildkeeper: --save: %s already holds saved data; a replay starts from the store it recorded, "
        "so give it a new file (or leave out --save)\n",
        options_.savePath.c_str());
    return 2;
  }
  std::string error;
  if (!RestoreStore(*store_, replay_->startStore, &error)) {
    std::fprintf(stderr, "wildkeeper: replay %s: %s\n", options_.replayPath.c_str(), error.c_str());
    return 2;
  }
  // Asked separately from RestoreStore's own result, so that a failed write to the file ends with
  // 3, like a store that cannot be opened, and not with 2.
  if (store_->saveFailing()) {
    std::fprintf(stderr, "wildkeeper: replay: the start store could not be written to %s (%s)\n",
                 store_->path().c_str(), store_->lastSaveError().c_str());
    return 3;
  }
  return 0;
}

int Session::Start() {
  // A file-size limit must make saves fail like a full disk, not kill the game mid-write; a
  // pipe whose reader has gone (--log, --record, the summary) is a failed write, said as one.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  CatchStopSignals();
  if (!options_.replayPath.empty()) {
    if (const int rc = PrepareReplay(); rc != 0) return rc;
  }
  const std::string savePath = options_.savePath.empty() ? SettingsStore::DefaultPath() : options_.savePath;
  try {
    store_ = std::make_unique<SettingsStore>(savePath);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "wildkeeper: %s\n", e.what());
    return 3;
  }
  if (replay_) {
    if (const int rc = FillReplayStore(); rc != 0) return rc;
  }
  SettingsStore::SetCurrent(store_.get());
  Analytics::ConfigureForRun(options_.analytics, savePath);
  saveNotice_ = std::make_unique<SaveNotice>(store_.get());

  world_ = std::make_unique<World>();
  world_->Seed(options_.seed);
  AssetDatabase& db = world_->Service<AssetDatabase>();
  contentDir_ = options_.contentDir.empty() ? std::string(WK_SOURCE_DIR) + "/Content" : options_.contentDir;
  db.SetRoot(contentDir_);
  world_->SetSceneLoader([this](World& w, const std::string& name) {
    w.Service<AssetDatabase>().LoadScene(w, name);
    if (!scenesVisited_.empty()) scenesVisited_ += ",";
    scenesVisited_ += name;
    Log::Info("[t=%.1fs] scene %s loaded (%zu objects)", w.time().time, name.c_str(), w.objects().size());
  });
  if (!options_.headless && !GameWindow::DisplayAvailable()) {
    // No display to open a window on: play a minute headless with the bot and leave a
    // screenshot and the summary, so a first run still shows what the game does. A run that
    // asked for a screenshot ends with it; the bot plays only where there is a game to play.
    fallback_ = true;
    options_.headless = true;
    const bool game = options_.scene == "Loading" || options_.scene == "GamePlay";
    options_.autoplay = options_.autoplay || game;
    if (options_.seconds < 0)
      options_.seconds = options_.screenshotPath.empty()
                             ? 60.0f
                             : std::max(options_.screenshotAt, static_cast<float>(kMinRunSeconds));
    if (options_.screenshotPath.empty()) {
      options_.screenshotPath = FreshScreenshotPath(options_.navDebug);
      options_.screenshotAt = options_.seconds;
    }
    if (options_.autoplay)
      Log::Info("no display found: playing %g s headless with the autoplay bot", options_.seconds);
    else
      Log::Info("no display found: running the scene %s headless for %g s", options_.scene.c_str(),
                options_.seconds);
  }
  if (options_.autoplay) bot_ = std::make_unique<Autoplay>(*world_);
  if (!options_.logPath.empty()) {
    log_ = std::make_unique<BalanceLog>(*world_);
    std::string error;
    if (!log_->Open(options_.logPath, &error)) {
      std::fprintf(stderr, "wildkeeper: %s\n", error.c_str());
      return 2;
    }
  }
  if (replay_ || !options_.recordPath.empty()) contentHash_ = ContentHash(contentDir_);
  if (replay_ && contentHash_ != replay_->contentHash)
    Log::Info("replay: the content differs from the recording's (hash %016llx, recorded %016llx)",
              static_cast<unsigned long long>(contentHash_),
              static_cast<unsigned long long>(replay_->contentHash));
  if (!options_.recordPath.empty()) {
    ReplayRecording header;
    header.seed = options_.seed;
    header.contentHash = contentHash_;
    header.scene = options_.scene;
    header.speed = options_.speed;
    header.width = options_.width;
    header.height = options_.height;
    header.window = !options_.headless;
    std::string error;
    if (!SnapshotStore(*store_, &header.startStore, &error)) {
      std::fprintf(stderr, "wildkeeper: --record: %s\n", error.c_str());
      return 2;
    }
    recorder_ = std::make_unique<ReplayRecorder>(std::move(header));  // hears the input from now on
  }
  world_->Service<NavDebugOverlay>().enabled = options_.navDebug;
  // The camera and the canvas work at the run's size from the first frame, so what follows the
  // world on screen (the tutorial's marker and edge arrow, flying icons) is placed for the
  // picture taken at the end; a window sets its drawable size again every frame.
  Input::SetScreenSize(options_.width, options_.height);
  world_->Service<Renderer>().SetScreenSize(options_.width, options_.height);
  try {
    // A bad layer table stops the start, like any other content error.
    world_->Service<PhysicsWorld>().LoadLayers(db);
    world_->LoadSceneNow(options_.scene);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "wildkeeper: content error: %s\n", e.what());
    return 2;
  }
  return 0;
}

bool Session::StepFrame(float dt) {
  if (bot_) bot_->Feed();
  try {
    world_->Step(dt);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "wildkeeper: content error: %s\n", e.what());
    failed_ = true;
    return false;
  }
  ++framesStepped_;
  if (recorder_) {
    recorder_->EndFrame(dt);
    if (framesStepped_ % static_cast<uint64_t>(recorder_->recording().every) == 0) {
      ReplayCheck check;
      CaptureReplayCheck(*world_, *store_, framesStepped_, &check);
      recorder_->AddCheck(std::move(check));
    }
  }
  if (log_) log_->AfterFrame();
  store_->CheckpointIfDue();  // only where the store has no thread of its own
  return true;
}

bool Session::ProgressAndScreenshot(bool& shot) {
  const double now = world_->time().time;
  // Game time is a sum of small steps, so ten seconds may come out as 9.9999999; the tolerance
  // still counts that as 10. The mark moves on by a fixed 10 rather than from `now`, so lines do
  // not drift.
  if (now + 1e-6 >= nextProgress_) {
    PrintProgress();
    nextProgress_ += 10.0;
  }
  // Callers start with `shot` already true when no screenshot is wanted, which also ends the work
  // here.
  if (shot || now + 1e-6 < options_.screenshotAt) return true;
  shot = true;
  if (!WriteScreenshot(*world_, options_)) return false;
  Log::Info("[t=%.1fs] screenshot written to %s%s%s", now, options_.screenshotPath.c_str(),
            bot_ ? "; bot: " : "", bot_ ? bot_->activity().c_str() : "");
  return true;
}

void Session::PrintProgress() const {
  const TimeState& t = world_->time();
  Log::Info("[t=%.1fs] frame %llu, scene %s, %zu objects; cash %s wood %s stone %s fibre %s; level %d%s%s",
            t.time, static_cast<unsigned long long>(t.frameCount), world_->sceneName().c_str(),
            world_->objects().size(), GameData::DoubleText(GameData::Get_Currency()).c_str(),
            GameData::DoubleText(GameData::Get_Wood()).c_str(),
            GameData::DoubleText(GameData::Get_Stone()).c_str(),
            GameData::DoubleText(GameData::Get_Fiber()).c_str(), GameData::Get_Level(), bot_ ? "; bot: " : "",
            bot_ ? bot_->activity().c_str() : "");
}

std::string Session::Summary() const {
  const TimeState& t = world_->time();
  Json j;
  // Rounded to milliseconds to hide the residue of summed steps: 59.9999998 prints as 60.
  j["seconds"] = std::round(t.time * 1000.0) / 1000.0;
  j["frames"] = t.frameCount;
  j["seed"] = options_.seed;
  j["scene"] = world_->sceneName();
  j["scenes_loaded"] = scenesVisited_;
  j["objects"] = world_->objects().size();
  // Made an object explicitly, because a default Json value is null and an empty store should
  // print as {}.
  Json saved = Json::object();
  // Read back from the file, sorted by key, so that two equal runs print equal summaries and
  // a save that never reached the file does not show as kept.
  for (auto& [key, value] : store_->SavedEntries()) saved[key] = value;
  j["saved"] = saved;
  if (store_->saveFailing()) j["save_failed"] = store_->lastSaveError();
  if (bot_) {
    const AutoplayStats& b = bot_->stats();
    j["bot"] = {{"props", b.propsVisited}, {"piles", b.pilesVisited},
                {"locks", b.locksVisited}, {"upgrade_taps", b.upgradeTaps},
                {"detours", b.detours},    {"animals_chased", b.animalsChased},
                {"shots", b.shots},        {"dodges", b.dodges}};
  }
  // Stored text is not always UTF-8; it must not stop the summary.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int Session::RunHeadless() {
  const float dt = options_.speed / 60.0f;
  const double limit = options_.seconds < 0 ? kDefaultHeadlessSeconds : options_.seconds;
  Input::SetScreenSize(options_.width, options_.height);
  bool shot = options_.screenshotPath.empty();
  while (world_->time().time + 1e-6 < limit && !StopSignal()) {
    Input::BeginFrame();
    if (!StepFrame(dt)) return 2;
    if (!ProgressAndScreenshot(shot)) return kScreenshotFailed;
  }
  if (!shot && !StopSignal()) {
    if (!WriteScreenshot(*world_, options_)) return kScreenshotFailed;
    Log::Info("screenshot written to %s", options_.screenshotPath.c_str());
  }
  PrintSummary();
  if (store_->saveFailing()) {
    std::fprintf(stderr,
                 "wildkeeper: progress of this run could not be saved to %s (%s); the summary shows what the "
                 "file holds\n",
                 store_->path().c_str(), store_->lastSaveError().c_str());
    return 3;
  }
  return 0;
}

int Session::RunReplay() {
  const ReplayRecording& r = *replay_;
  Renderer* renderer = r.window ? &world_->Service<Renderer>() : nullptr;
  bool shot = options_.screenshotPath.empty();
  size_t nextCheck = 0;
  for (const ReplayFrame& f : r.frames)
    for (uint64_t k = 0; k < f.repeat && !StopSignal(); ++k) {
      for (uint32_t i = 0; i < f.eventCount; ++i) {
        const InputEvent& e = r.events[f.firstEvent + i];
        Input::Apply(e);
        // In a window the drawable size also sets the camera's; headless runs keep the default.
        if (renderer && e.kind == InputEvent::kScreenSize) renderer->SetScreenSize(e.a, e.b);
      }
      if (!StepFrame(f.dt)) return 2;
      if (!ProgressAndScreenshot(shot)) return kScreenshotFailed;
      if (nextCheck >= r.checks.size() || r.checks[nextCheck].frame != framesStepped_) continue;
      CaptureReplayCheck(*world_, *store_, framesStepped_, check_.get());
      const std::vector<std::string> diffs = DescribeCheckDifferences(r.checks[nextCheck], *check_);
      ++nextCheck;
      if (diffs.empty()) continue;
      std::fprintf(
          stderr, "wildkeeper: replay %s differs from its recording at frame %llu (%.3f s of game time):\n",
          options_.replayPath.c_str(), static_cast<unsigned long long>(framesStepped_), world_->time().time);
      for (const std::string& d : diffs) std::fprintf(stderr, "  %s\n", d.c_str());
      if (contentHash_ != r.contentHash)
        std::fprintf(
            stderr,
            "  the content differs from the recording's (hash %016llx, recorded %016llx): if the change is "
            "meant, re-record the replays (scripts/record-replays)\n",
            static_cast<unsigned long long>(contentHash_), static_cast<unsigned long long>(r.contentHash));
      else
        std::fprintf(stderr, "  the content is the recording's: the game's code plays differently now\n");
      return 4;
    }
  if (StopSignal()) {
    PrintSummary();
    Log::Info("replay %s stopped by %s after %llu of its %llu frames; it matched so far",
              options_.replayPath.c_str(), SignalName(StopSignal()),
              static_cast<unsigned long long>(framesStepped_),
              static_cast<unsigned long long>(r.FrameCount()));
    return 0;
  }
  if (!shot && !WriteScreenshot(*world_, options_)) return kScreenshotFailed;
  PrintSummary();
  Log::Info("replay %s matched its recording: %zu frames, %zu checks, %.3f s of game time",
            options_.replayPath.c_str(), static_cast<size_t>(r.FrameCount()), r.checks.size(),
            world_->time().time);
  return 0;
}

// Called after the run mode returns, whatever its status, so a run that ended in a content error
// still leaves a recording. A status other than 0 is passed on; a failure to record turns only a 0
// into 1.
int Session::FinishRecording(int rc) {
  if (!recorder_) return rc;
  if (recorder_->frameCount() == 0) {
    std::fprintf(stderr, "wildkeeper: --record: the run stepped no frame; nothing written to %s\n",
                 options_.recordPath.c_str());
    return rc != 0 ? rc : 1;
  }
  const auto& checks = recorder_->recording().checks;
  // A run of 130 frames with checks every 60 has them at 60 and 120 and gains one at 130; a run of
  // 120 already ends on a check.
  if (checks.empty() || checks.back().frame != framesStepped_) {
    ReplayCheck last;
    CaptureReplayCheck(*world_, *store_, framesStepped_, &last);
    recorder_->AddCheck(std::move(last));
  }
  std::string error;
  if (!WriteReplayFile(options_.recordPath, recorder_->recording(), &error)) {
    std::fprintf(stderr, "wildkeeper: --record: %s\n", error.c_str());
    return rc != 0 ? rc : 1;
  }
  Log::Info("recorded %llu frames and %zu checks to %s", static_cast<unsigned long long>(framesStepped_),
            recorder_->recording().checks.size(), options_.recordPath.c_str());
  return rc;
}

int Session::Run() {
  int rc = 0;
  if (replay_) {
    rc = RunReplay();
  } else if (!options_.headless && GameWindow::DisplayAvailable()) {
    world_->Service<AudioSystem>().OpenMixer();
    // With the display gone nothing else can be torn down safely: close the store (merging its
    // log) and let the process end.
    GameWindow::SetConnectionLostHook([this] {
      Analytics::SetSink(nullptr);
      if (SettingsStore::Current() == store_.get()) SettingsStore::SetCurrent(nullptr);
      store_.reset();
    });
    rc = FinishRecording(RunWindow(*world_, options_, [this](float dt) { return StepFrame(dt); }));
    GameWindow::SetConnectionLostHook(nullptr);
    if (rc == 0 && store_->saveFailing()) {
      std::fprintf(stderr, "wildkeeper: progress of this run could not be saved to %s (%s)\n",
                   store_->path().c_str(), store_->lastSaveError().c_str());
      rc = 3;
    }
  } else {
    rc = FinishRecording(RunHeadless());
    if (fallback_ && rc == 0 && !StopSignal()) Log::Info("screenshot: %s", options_.screenshotPath.c_str());
  }
  return FinishOutputs(rc);
}

void Session::PrintSummary() {
  std::printf("%s\n", Summary().c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    summaryFailed_ = std::strerror(errno);
    std::clearerr(stdout);
  }
}

int Session::FinishOutputs(int rc) {
  if (log_) {
    log_->Close();
    if (!log_->failure().empty()) {
      std::fprintf(stderr, "wildkeeper: %s: %d balance lines of this run are lost\n", log_->failure().c_str(),
                   log_->linesLost());
      if (rc == 0) rc = kOutputFailed;
    }
  }
  if (!summaryFailed_.empty()) {
    std::fprintf(stderr, "wildkeeper: the summary could not be written to the standard output (%s)\n",
                 summaryFailed_.c_str());
    if (rc == 0) rc = kOutputFailed;
  }
  if (const int signal = StopSignal(); signal != 0) {
    Log::Info("[t=%.1fs] stopped by %s after %llu frames", world_->time().time, SignalName(signal),
              static_cast<unsigned long long>(framesStepped_));
    if (rc == 0) rc = 128 + signal;
  }
  return rc;
}
