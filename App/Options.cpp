// The command-line parser: every option checks its value and a bad one is named with the reason.
#include "App/Options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "Engine/Core/FloatText.h"

namespace {

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// A decimal number, the whole text; inf, nan and out-of-range values are refused.
bool ParseNumber(const std::string& name, const std::string& text, double* out, std::string* error) {
  // Success needs the whole text used up, so "5s" is refused although it begins with a number. A
  // leading plus is stepped over first: "+2.5" reads as 2.5. `out` is written only on success.
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  double v = 0;
  const auto [ptr, ec] = FloatText::FromChars(begin, end, v);
  if (text.empty() || ec == std::errc::invalid_argument || ptr != end) {
    *error = name + ": " + Quoted(text) + " is not a number";
    return false;
  }
  if (ec == std::errc::result_out_of_range || !std::isfinite(v)) {
    *error = name + ": " + Quoted(text) + " is not a finite number";
    return false;
  }
  *out = v;
  return true;
}

// Digits only: no sign, no fraction, no spaces.
bool ParseWhole(const std::string& text, uint64_t* out) {
  if (text.empty()) return false;
  // Reading into an unsigned type makes a minus sign an error, and a value too large for 64 bits
  // fails through `ec` instead of wrapping round. On failure the caller must not use `out`, which
  // may already hold the digits before the bad character.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSize(const std::string& text, int* width, int* height, std::string* error) {
  // Splits at the first x, so "540x960x2" leaves "960x2" as the height and is refused, as are
  // "x960" and "540x" with their empty halves.
  const size_t x = text.find('x');
  uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseWhole(text.substr(0, x), &w) || !ParseWhole(text.substr(x + 1), &h)) {
    *error = "--size: " + Quoted(text) + " is not WIDTHxHEIGHT (for example 540x960)";
    return false;
  }
  // The limits are checked on the 64-bit values, before the casts to int, so a huge number cannot
  // turn into a small one. Width and height are set together or not at all.
  if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) {
    *error = "--size: " + Quoted(text) + " must be between 1 and " + std::to_string(kMaxScreenSide) +
             " on each side";
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

std::string Figure(double v) {
  char buf[64];
  // Whole values are written in fixed form, so that a limit such as 1000000 reads in a message as
  // it does in the usage text and not with an exponent. The bound of 1e15 keeps the digits well
  // within the buffer.
  const bool whole = std::fabs(v) < 1e15 && v == std::floor(v);
  const auto res = whole ? FloatText::ToCharsFixed(buf, buf + sizeof buf, v)
                         : FloatText::ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

const char* UsageText() {
  // The ranges and defaults are typed out here, while ParseOptions checks most of them against
  // named constants; a change to one of those must be made here as well.
  return "usage: wildkeeper [options]\n"
         "  --headless          run without a window (fixed frame time)\n"
         "  --autoplay          let the bot play through the on-screen joystick\n"
         "  --seconds S         stop after S seconds of game time (0.001 <= S <= 1000000;\n"
         "                      headless runs default to 5)\n"
         "  --seed N            seed of the random generator, 0 to 4294967295 (default 1)\n"
         "  --save PATH         settings store file (default: the user's data directory)\n"
         "  --content DIR       authored data (default: the repository's Content/)\n"
         "  --screenshot FILE   write a PNG of the game after --at S seconds (offscreen)\n"
         "  --at S              game time of the screenshot, within the run (default 0)\n"
         "  --speed K           game-time multiplier of headless runs, 0.01 to 100 (default 1)\n"
         "  --scene NAME        first scene (default Loading)\n"
         "  --size WxH          window or screenshot size, 1 to 8192 a side (default 540x960)\n"
         "  --navdebug          draw the navigation mesh and agent paths (F3 toggles it)\n"
         "  --analytics PATH    analytics events file, or off (default: analytics.jsonl beside the save)\n"
         "  --record FILE       write what the player did and state checks to a replay file\n"
         "  --replay FILE       play a replay file back headless from its recorded start store (a\n"
         "                      temporary one unless --save names a new file); exit 4 when it differs\n"
         "  --log FILE          write one JSON line per game second: balances, animals, cages,\n"
         "                      level, open locks and what was bought (for the balance report)\n"
         "  --help              this text\n"
         "Each option is given once. Exit status: 0 the run ended as asked; 1 a window could not be\n"
         "opened or an output (--screenshot, --record, --log, the summary) could not be written whole;\n"
         "2 a bad command line, content or replay file, or outputs that would overwrite the store or\n"
         "each other; 3 the store cannot be opened or progress could not be saved; 4 a replay differs\n"
         "from its recording; 130 or 143 stopped by SIGINT or SIGTERM (the run still ends cleanly: the\n"
         "summary is printed, the recording written, the store closed; a second signal ends it at once).\n";
}

// Goes through the arguments once, storing each value as it is accepted, then checks the rules
// that join several options, so their order on the command line does not matter there. The first
// error ends the parse and leaves `o` partly filled: use it only after kRun.
ParseResult ParseOptions(int argc, const char* const* argv, AppOptions* o, std::string* error) {
  bool secondsGiven = false, atGiven = false;
  // Options a replay takes from its file: given with --replay they would be ignored.
  const char* runSetting = nullptr;
  std::vector<std::string> given;  // each option once: which of two values was meant is unknown
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    if (a.rfind("-", 0) == 0) {
      const std::string name = a == "-h" ? "--help" : a;
      if (std::find(given.begin(), given.end(), name) != given.end()) {
        *error = a + ": given twice (give each option once)";
        return ParseResult::kError;
      }
      given.push_back(name);
    }
    std::string v;
    // The option's value: the next argument, unless that is missing or is itself an option.
    auto value = [&]() {
      // On success this moves `i` past the value, so the main loop does not take the value for an
      // option. `a` keeps its own copy of the option's name for messages.
      if (i + 1 >= argc || !argv[i + 1]) {
        *error = a + " needs a value";
        return false;
      }
      const std::string next = argv[i + 1];
      // Only a double dash marks an option here. "--at -1" therefore gets through as a value and
      // is refused by the range check, with the more useful message.
      if (next.rfind("--", 0) == 0) {
        *error = a + " needs a value (found the option " + next + " instead)";
        return false;
      }
      v = next;
      ++i;
      return true;
    };
    // A path or name value must not be empty: an empty --save would fall back to the real store.
    auto text = [&](std::string* out) {
      if (!value()) return false;
      if (v.empty()) {
        *error = a + " needs a non-empty value";
        return false;
      }
      *out = v;
      return true;
    };
    double d = 0;
    // Must come before the branches below, because reading a value moves `i` on. When several such
    // options are given, the last one is named in the error.
    if (a == "--seconds" || a == "--speed" || a == "--seed" || a == "--size" || a == "--scene" ||
        a == "--autoplay")
      runSetting = argv[i];
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--navdebug") {
      o->navDebug = true;
    } else if (a == "--autoplay") {
      o->autoplay = true;
    } else if (a == "--help" || a == "-h") {
      // Ends the parse at once: what follows --help is not looked at, but an error before it is
      // still reported.
      return ParseResult::kHelp;
    } else if (a == "--seconds") {
      if (!value() || !ParseNumber(a, v, &d, error)) return ParseResult::kError;
      if (!(d >= kMinRunSeconds) || d > kMaxRunSeconds) {
        *error = a + ": " + Quoted(v) + " must be at least " + Figure(kMinRunSeconds) + " and at most " +
                 Figure(kMaxRunSeconds);
        return ParseResult::kError;
      }
      o->seconds = static_cast<float>(d);
      secondsGiven = true;
    } else if (a == "--at") {
      if (!value() || !ParseNumber(a, v, &d, error)) return ParseResult::kError;
      if (d < 0 || d > kMaxRunSeconds) {
        *error = a + ": " + Quoted(v) + " must be between 0 and " + Figure(kMaxRunSeconds);
        return ParseResult::kError;
      }
      o->screenshotAt = static_cast<float>(d);
      atGiven = true;
    } else if (a == "--speed") {
      if (!value() || !ParseNumber(a, v, &d, error)) return ParseResult::kError;
      if (d < kMinSpeed || d > kMaxSpeed) {
        *error = a + ": " + Quoted(v) + " must be between " + Figure(kMinSpeed) + " and " + Figure(kMaxSpeed);
        return ParseResult::kError;
      }
      o->speed = static_cast<float>(d);
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!value()) return ParseResult::kError;
      // Parsed as 64 bits and then compared, so 4294967296 is refused and does not become seed 0
      // in the cast.
      if (!ParseWhole(v, &n) || n > std::numeric_limits<uint32_t>::max()) {
        *error = a + ": " + Quoted(v) + " is not a whole number from 0 to 4294967295";
        return ParseResult::kError;
      }
      o->seed = static_cast<uint32_t>(n);
    } else if (a == "--size") {
      if (!value() || !ParseSize(v, &o->width, &o->height, error)) return ParseResult::kError;
    } else if (a == "--save") {
      if (!text(&o->savePath)) return ParseResult::kError;
    } else if (a == "--content") {
      if (!text(&o->contentDir)) return ParseResult::kError;
    } else if (a == "--screenshot") {
      if (!text(&o->screenshotPath)) return ParseResult::kError;
    } else if (a == "--scene") {
      if (!text(&o->scene)) return ParseResult::kError;
    } else if (a == "--analytics") {
      if (!text(&o->analytics)) return ParseResult::kError;
    } else if (a == "--record") {
      if (!text(&o->recordPath)) return ParseResult::kError;
    } else if (a == "--replay") {
      if (!text(&o->replayPath)) return ParseResult::kError;
    } else if (a == "--log") {
      if (!text(&o->logPath)) return ParseResult::kError;
    } else if (a.rfind("-", 0) == 0) {
      *error = "unknown option " + a;
      return ParseResult::kError;
    } else {
      *error = "unexpected argument " + Quoted(a) + " (options start with --)";
      return ParseResult::kError;
    }
  }
  // Waits until the loop is done, since --record or a run setting may stand before or after
  // --replay.
  if (!o->replayPath.empty()) {
    if (!o->recordPath.empty()) {
      *error = "--record: a replay is not recorded again (record the run itself)";
      return ParseResult::kError;
    }
    if (runSetting) {
      *error = std::string(runSetting) + ": a replay plays with the recorded " +
               (std::string(runSetting) == "--autoplay" ? "input, not the bot" : "run settings") +
               " (--replay takes --content, --save, --analytics, --screenshot and --at)";
      return ParseResult::kError;
    }
    // Set even though the user did not ask for it: playing back a file always runs without a
    // window.
    o->headless = true;
    return ParseResult::kRun;  // --at is checked against the replay's length once it is read
  }
  // A shot past the end of the run would silently be taken at the end instead.
  const double runEnd = secondsGiven ? o->seconds : o->headless ? kDefaultHeadlessSeconds : -1.0;
  if (atGiven && runEnd >= 0 && o->screenshotAt > runEnd + 1e-6) {
    *error = "--at: " + Figure(o->screenshotAt) + " is past the end of the run (" +
             (secondsGiven ? "--seconds " : "headless default of ") + Figure(runEnd) + " s)";
    return ParseResult::kError;
  }
  return ParseResult::kRun;
}

bool CheckScreenshotPath(const std::string& path, std::string* error) {
  // The picture is written in the middle of the run: a pipe that nobody reads would stop the
  // game there for good.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    *error = "--screenshot: " + path + " is a pipe; a screenshot is written to a file";
    return false;
  }
  // The other kinds of target are left to the general check, including character devices, which
  // are allowed for a screenshot too.
  return CheckOutputPath("--screenshot", path, error);
}

// Tries the output before the run starts, so that a bad path is told at once and not after minutes
// of play. The checks go from the target itself to its directory and back to an existing file.
// Directories made on the way stay, even if a later step fails.
bool CheckOutputPath(const std::string& option, const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    *error = option + ": " + path + " is a directory";
    return false;
  }
  // A pipe or a device is written through: nothing is made beside it. A pipe is not opened
  // here, because closing the probe would end the reader's input before the run has written.
  struct stat st {};
  // stat follows symbolic links, so the kind tested is that of the final target. A path that does
  // not exist yet skips this block and is judged by its directory.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISFIFO(st.st_mode)) return true;
    if (!S_ISCHR(st.st_mode)) {
      *error = option + ": " + path + " is neither a file, a pipe nor a character device";
      return false;
    }
    // O_NONBLOCK keeps the opening of a device, such as a terminal line, from waiting for the
    // other side.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      *error = option + ": cannot write " + path + " (" + std::strerror(errno) + ")";
      return false;
    }
    close(fd);
    return true;
  }
  // A bare name such as "run.log" has no parent part, and an empty path is no directory, so the
  // current one is named explicitly.
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) {
      *error = option + ": cannot create the directory " + dir.string() + " (" + ec.message() + ")";
      return false;
    }
  }
  // A file made and removed again proves the directory takes new files (a read-only mount,
  // a directory without write permission, /proc, ...); access() would not, for root.
  std::string probe = (dir / ".wildkeeper-XXXXXX").string();
  // mkstemp replaces the X's in `probe` with a unique name and creates that file, so no existing
  // file is touched and unlink below removes exactly this one.
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    *error = option + ": cannot write in the directory " + dir.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  // A writable directory does not mean that a file already in it can be written. It is opened
  // without O_TRUNC, so its contents survive the check.
  if (fs::exists(p, ec)) {
    const int existing = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (existing < 0) {
      *error = option + ": cannot overwrite " + path + " (" + std::strerror(errno) + ")";
      return false;
    }
    close(existing);
  }
  return true;
}

namespace {

// One file of the run, known by its resolved path and, once it exists, by its inode (a hard
// link or a second name through a symbolic link is the same file).
struct RunFile {
  std::string option;  // "--record", or what the file is to the store ("--save")
  std::string what;    // how a clash with it is told
  std::string path;    // as given
  std::string resolved;
  // While this is false, dev and ino mean nothing and only the resolved path can be compared.
  bool exists = false;
  bool device = false;  // a character device: any number of outputs may write to /dev/null
  dev_t dev = 0;
  ino_t ino = 0;
};

RunFile MakeRunFile(std::string option, std::string what, const std::string& path) {
  namespace fs = std::filesystem;
  RunFile f{std::move(option), std::move(what), path, path};
  std::error_code ec;
  // weakly_canonical also works for files not yet made: it resolves the part that exists and
  // tidies the rest. The path is made absolute first, so that "new.log" and its full path come out
  // the same. If resolving fails, the path as given stands in.
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (!ec) f.resolved = resolved.string();
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    f.exists = true;
    f.device = S_ISCHR(st.st_mode);
    f.dev = st.st_dev;
    f.ino = st.st_ino;
  }
  return f;
}

bool SameFile(const RunFile& a, const RunFile& b) {
  // Device and inode must both match, since inode numbers are unique only within one file system.
  // If either file does not exist yet, the resolved paths decide.
  if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
  return a.resolved == b.resolved;
}

}  // namespace

std::string AnalyticsPathFor(const std::string& option, const std::string& savePath) {
  // "off" is a reserved word; a file of that name has to be given as "./off". The empty result
  // tells the caller that no analytics are written.
  if (option == "off") return "";
  if (!option.empty()) return option;
  // Keeps the slash with the directory: "data/store.db" gives "data/analytics.jsonl", and
  // "store.db" gives "analytics.jsonl" in the current directory.
  const size_t slash = savePath.find_last_of('/');
  return (slash == std::string::npos ? std::string() : savePath.substr(0, slash + 1)) + "analytics.jsonl";
}

// Gathers the files to protect and the files to be written, then compares each output with every
// protected file and with the outputs before it. It only looks at paths and inodes and opens
// nothing. `savePath` is the store actually used, which may differ from the option when --save was
// not given.
bool CheckRunFilesApart(const AppOptions& o, const std::string& savePath, std::string* error) {
  std::vector<RunFile> kept;  // what no output may overwrite: the store, its logs, the replay read
  if (!savePath.empty()) {
    kept.push_back(MakeRunFile("--save", "the settings store (--save)", savePath));
    // SQLite keeps these companion files beside the database under fixed suffixes; overwriting one
    // can lose saved changes just as overwriting the store can.
    kept.push_back(MakeRunFile("--save", "the settings store's write-ahead log", savePath + "-wal"));
    kept.push_back(MakeRunFile("--save", "the settings store's shared-memory file", savePath + "-shm"));
    kept.push_back(MakeRunFile("--save", "the settings store's journal", savePath + "-journal"));
  }
  if (!o.replayPath.empty())
    kept.push_back(MakeRunFile("--replay", "the replay played (--replay)", o.replayPath));
  std::vector<RunFile> outputs;
  auto output = [&](const char* option, const std::string& path) {
    if (!path.empty()) outputs.push_back(MakeRunFile(option, std::string("the ") + option + " file", path));
  };
  // A replay without --save plays on a store of its own and records no analytics by default.
  const bool ownStore = !o.replayPath.empty() && o.savePath.empty();
  // An explicit --analytics file is still checked for a replay. With "off" the path is empty and
  // nothing is added.
  if (const std::string a = ownStore && o.analytics.empty() ? "" : AnalyticsPathFor(o.analytics, savePath);
      !a.empty())
    outputs.push_back(MakeRunFile("--analytics",
                                  o.analytics.empty()
                                      ? "the analytics file (beside the store unless --analytics "
                                        "names another file or off)"
                                      : "the --analytics file",
                                  a));
  output("--record", o.recordPath);
  output("--log", o.logPath);
  output("--screenshot", o.screenshotPath);
  for (size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& out = outputs[i];
    for (const RunFile& k : kept)
      if (SameFile(out, k)) {
        *error = out.option + ": " + out.path + " is " + k.what + "; writing it would destroy " +
                 (k.option == "--save" ? "the saved game" : "the replay") + " (give another file)";
        return false;
      }
    // Looking only at earlier outputs meets each pair once and names the later one: with --record
    // x --log x the message is about --log. Two outputs may share a target only if both are
    // character devices.
    for (size_t j = 0; j < i; ++j)
      if (SameFile(out, outputs[j]) && !(out.device && outputs[j].device)) {
        *error = out.option + ": " + out.path + " is also " + outputs[j].what +
                 "; each output needs a file of its own";
        return false;
      }
  }
  return true;
}

// Fills the options in code without going through ParseOptions, so none of its checks apply to
// these values. Fields not set here keep the defaults of AppOptions.
AppOptions HeadlessGamePlay(const std::string& save, bool autoplay, uint32_t seed) {
  AppOptions o;
  o.headless = true;
  o.autoplay = autoplay;
  o.scene = "GamePlay";
  o.savePath = save;
  o.seed = seed;
  return o;
}
