// What the command line asked for, and the parser that fills it; shared by the run modes of
// the executable. The parser only reads its arguments (tests and the fuzzer call it freely);
// CheckScreenshotPath is the one start-up check that touches the file system.
#pragma once

#include <cstdint>
#include <string>

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  float seconds = -1.0f;  // stop after this much game time; < 0 runs until quit
  uint32_t seed = 1;
  std::string savePath;        // settings store file; empty: the user's data directory
  std::string contentDir;      // authored data; empty: the repository's Content/
  std::string screenshotPath;  // write a PNG after `screenshotAt` seconds of game time
  float screenshotAt = 0.0f;
  float speed = 1.0f;  // game-time multiplier of headless runs
  std::string scene = "Loading";
  bool navDebug = false;  // draw the navigation mesh and agent paths
  std::string analytics;  // analytics file; empty: analytics.jsonl beside the save; "off": none
  std::string logPath;    // balance log: one JSON line per game second; empty: none
  int width = 540;
  int height = 960;
  std::string recordPath;  // write the run's input and state checks here (a replay file)
  std::string replayPath;  // play this replay file back headless instead of a player or the bot
};

// Bounds of the numeric options: a run must end, and a frame must move game time forward.
constexpr double kMaxRunSeconds = 1e6;
// The shortest run: it must step at least one frame (a denormal such as 1e-320 is 0 as a float).
constexpr double kMinRunSeconds = 0.001;
constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 100.0;
constexpr int kMaxScreenSide = 8192;
// Game time of a headless run without --seconds.
constexpr double kDefaultHeadlessSeconds = 5.0;

// A headless run of the gameplay scene on the store at `save`, with or without the bot (the
// benchmarks and the play tests start their sessions so).
AppOptions HeadlessGamePlay(const std::string& save, bool autoplay, uint32_t seed);

enum class ParseResult { kRun, kHelp, kError };

// Parses argv[1..argc) into `options` (which holds the defaults on entry). On kError,
// `error` names the option at fault and says why ("--seed: '7.9' is not a whole number").
// A value that starts with "--" is never taken as the value of the option before it, and an
// option given twice is refused rather than one of its values silently winning.
ParseResult ParseOptions(int argc, const char* const* argv, AppOptions* options, std::string* error);

// The screenshot file can be written: its directory exists or is created now, and a file can
// be made in it; the path is not a directory nor a pipe. False with the reason in `error`.
bool CheckScreenshotPath(const std::string& path, std::string* error);
// The same check for the output file of any option ("--record"); a pipe or a character device
// passes (the output is written through to it).
bool CheckOutputPath(const std::string& option, const std::string& path, std::string* error);

// The path of the analytics file for the --analytics value and the store path: empty for
// "off", analytics.jsonl beside the store when no path was given.
std::string AnalyticsPathFor(const std::string& option, const std::string& savePath);
// No output of the run (--record, --log, --screenshot, the analytics file) is the store at
// `savePath` (empty: a store of the replay's own), its -wal, -shm or journal, the replay file
// being played, or another output. False with both options named in `error`.
bool CheckRunFilesApart(const AppOptions& options, const std::string& savePath, std::string* error);

// The --help text.
const char* UsageText();
