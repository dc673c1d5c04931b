// The command line: good values land in the options, every bad one is refused with the
// option named and the reason, and nothing is taken from the option after it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "App/Options.h"
#include "TestUtil.h"

namespace {

// Everything one parse yields, kept together so a test can print the error when the result is not
// the expected one.
struct Parsed {
  ParseResult result;
  AppOptions options;
  std::string error;
};

// Runs the parser on the arguments alone, as a test would type them, and returns the outcome by
// value.
Parsed Parse(std::initializer_list<const char*> args) {
  // The program name fills argv[0], so the first real argument is at index 1 and an empty list
  // gives a count of 1. No null pointer follows the last entry; the count is what bounds the
  // array.
  std::vector<const char*> argv = {"wildkeeper"};
  argv.insert(argv.end(), args.begin(), args.end());
  Parsed p{ParseResult::kRun, AppOptions{}, ""};
  p.result = ParseOptions(static_cast<int>(argv.size()), argv.data(), &p.options, &p.error);
  return p;
}

// One refused command line. The message is matched as a substring, so a case may give the full
// text or just the part that matters.
struct BadCase {
  // Arguments without the program name; the test adds it.
  std::vector<const char*> args;
  const char* message;  // the error must contain this
};

}  // namespace

TEST(Options, EveryBadValueIsRefusedWithTheOptionAndTheReason) {
  const std::vector<BadCase> cases = {
      {{"--seconds", "abc"}, "--seconds: 'abc' is not a number"},
      {{"--seconds", "0"}, "--seconds: '0' must be at least 0.001"},
      {{"--seconds", "-5"}, "--seconds: '-5' must be at least 0.001"},
      // Above 0 as a double, 0 as a float: the run would step no frame and still succeed.
      {{"--seconds", "1e-320"}, "--seconds: '1e-320' must be at least 0.001 and at most 1000000"},
      {{"--seconds", "0.0000001"}, "--seconds: '0.0000001' must be at least 0.001"},
      {{"--seconds", "inf"}, "--seconds: 'inf' is not a finite number"},
      {{"--seconds", "nan"}, "--seconds: 'nan' is not a finite number"},
      {{"--seconds", "1e400"}, "--seconds: '1e400' is not a finite number"},
      {{"--seconds", "1e30"}, "--seconds: '1e30' must be at least 0.001 and at most 1000000"},
      {{"--seconds", "5s"}, "--seconds: '5s' is not a number"},
      {{"--seconds", ""}, "--seconds: '' is not a number"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--speed", "1e-30"}, "--speed: '1e-30' must be between 0.01 and 100"},
      {{"--speed", "nan"}, "--speed: 'nan' is not a finite number"},
      {{"--speed", "0"}, "--speed: '0' must be between"},
      {{"--speed", "1e9"}, "--speed: '1e9' must be between"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 4294967295"},
      {{"--seed", "abc"}, "--seed: 'abc' is not a whole number"},
      {{"--seed", "7.9"}, "--seed: '7.9' is not a whole number"},
      {{"--seed", "4294967296"}, "--seed: '4294967296' is not a whole number"},
      {{"--seed", " 7"}, "--seed: ' 7' is not a whole number"},
      {{"--seed", "--autoplay"}, "--seed needs a value (found the option --autoplay instead)"},
      {{"--save", "--headless"}, "--save needs a value (found the option --headless instead)"},
      {{"--log"}, "--log needs a value"},
      {{"--log", ""}, "--log needs a non-empty value"},
      {{"--log", "--autoplay"}, "--log needs a value (found the option --autoplay instead)"},
      {{"--save", ""}, "--save needs a non-empty value"},
      {{"--content", ""}, "--content needs a non-empty value"},
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
      {{"--size", "540x960junk"}, "--size: '540x960junk' is not WIDTHxHEIGHT"},
      {{"--size", "540"}, "--size: '540' is not WIDTHxHEIGHT"},
      {{"--size", "x960"}, "--size: 'x960' is not WIDTHxHEIGHT"},
      {{"--size", "-540x960"}, "--size: '-540x960' is not WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size: '0x960' must be between 1 and 8192"},
      {{"--size", "100000x100000"}, "--size: '100000x100000' must be between 1 and 8192"},
      {{"--size", "99999999999999999999x1"}, "--size: '99999999999999999999x1' is not WIDTHxHEIGHT"},
      {{"--at", "-1"}, "--at: '-1' must be between 0 and"},
      {{"--at", "nan"}, "--at: 'nan' is not a finite number"},
      {{"--seconds", "10", "--at", "25"}, "--at: 25 is past the end of the run (--seconds 10 s)"},
      {{"--at", "25", "--seconds", "10"}, "--at: 25 is past the end of the run (--seconds 10 s)"},
      {{"--headless", "--at", "6"}, "--at: 6 is past the end of the run (headless default of 5 s)"},
      {{"--record"}, "--record needs a value"},
      {{"--record", ""}, "--record needs a non-empty value"},
      {{"--replay", "--headless"}, "--replay needs a value (found the option --headless instead)"},
      {{"--replay", ""}, "--replay needs a non-empty value"},
      // A replay runs with what it recorded: its settings cannot be given again, nor the bot.
      {{"--replay", "r.wkreplay", "--record", "s.wkreplay"}, "--record: a replay is not recorded again"},
      {{"--record", "s.wkreplay", "--replay", "r.wkreplay"}, "--record: a replay is not recorded again"},
      {{"--replay", "r.wkreplay", "--autoplay"},
       "--autoplay: a replay plays with the recorded input, not the bot"},
      {{"--seed", "3", "--replay", "r.wkreplay"}, "--seed: a replay plays with the recorded run settings"},
      {{"--replay", "r.wkreplay", "--seconds", "5"},
       "--seconds: a replay plays with the recorded run settings"},
      {{"--replay", "r.wkreplay", "--speed", "2"}, "--speed: a replay plays with the recorded run settings"},
      {{"--replay", "r.wkreplay", "--scene", "GamePlay"}, "--scene: a replay plays with the recorded"},
      {{"--replay", "r.wkreplay", "--size", "100x100"}, "--size: a replay plays with the recorded"},
      // Which of two values was meant is unknown: neither is taken.
      {{"--seed", "3", "--seed", "9"}, "--seed: given twice"},
      {{"--save", "a.db", "--headless", "--save", "b.db"}, "--save: given twice"},
      {{"--headless", "--headless"}, "--headless: given twice"},
      {{"--replay", "a.wkreplay", "--replay", "b.wkreplay"}, "--replay: given twice"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"stray"}, "unexpected argument 'stray'"},
  };
  for (const BadCase& c : cases) {
    std::vector<const char*> argv = {"wildkeeper"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    AppOptions o;
    std::string error;
    const std::string shown =
        c.args.empty() ? ""
                       : std::string(c.args[0]) + (c.args.size() > 1 ? " " + std::string(c.args[1]) : "");
    EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error), ParseResult::kError)
        << shown;
    EXPECT_NE(error.find(c.message), std::string::npos) << shown << " gave: " << error;
  }
}

// Uses accepted edge values where it can: the largest seed, the lowest speed, and a screenshot
// time equal to the run length. The refused values in the test above lie on the other side of
// these limits.
TEST(Options, GoodValuesLandInTheOptions) {
  const Parsed p = Parse({"--headless", "--autoplay", "--seconds",  "30",    "--seed",       "4294967295",
                          "--save",     "/tmp/x.db",  "--content",  "C",     "--screenshot", "out/a.png",
                          "--at",       "30",         "--speed",    "0.01",  "--scene",      "GamePlay",
                          "--size",     "720x1280",   "--navdebug", "--log", "out/b.jsonl"});
  // Fatal, because the option values mean little once parsing has failed; the parser's message is
  // printed instead.
  ASSERT_EQ(p.result, ParseResult::kRun) << p.error;
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.headless && o.autoplay && o.navDebug);
  EXPECT_FLOAT_EQ(o.seconds, 30.0f);
  // Compared exactly as an unsigned value, so a seed that passed through a float or a signed int
  // would show up here.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.savePath, "/tmp/x.db");
  EXPECT_EQ(o.contentDir, "C");
  EXPECT_EQ(o.screenshotPath, "out/a.png");
  EXPECT_FLOAT_EQ(o.screenshotAt, 30.0f);  // a shot at the very end of the run is inside it
  EXPECT_FLOAT_EQ(o.speed, 0.01f);
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.logPath, "out/b.jsonl");

  // Seed 0 and the smallest sizes are values, not mistakes; a window run has no end for --at.
  const Parsed q = Parse({"--seed", "0", "--size", "1x1", "--at", "500", "--speed", "100"});
  // The speed of 100 is the upper limit and is covered by this result alone; its stored value is
  // not compared.
  ASSERT_EQ(q.result, ParseResult::kRun) << q.error;
  EXPECT_EQ(q.options.seed, 0u);
  EXPECT_EQ(q.options.width, 1);
  EXPECT_FLOAT_EQ(q.options.screenshotAt, 500.0f);
}

// Covers the two options that change what else is allowed. Recording leaves the other settings as
// given, while replay switches to headless by itself and still accepts options about files and
// output.
TEST(Options, RecordAndReplayLandInTheOptions) {
  // Recording goes with any run; a replay is headless and takes its store, content and output.
  const Parsed r = Parse({"--autoplay", "--seconds", "20", "--seed", "9", "--record", "out/a.wkreplay"});
  ASSERT_EQ(r.result, ParseResult::kRun) << r.error;
  EXPECT_EQ(r.options.recordPath, "out/a.wkreplay");
  EXPECT_TRUE(r.options.replayPath.empty());
  // Neither --seconds nor --record makes a run headless.
  EXPECT_FALSE(r.options.headless);

  const Parsed p = Parse({"--replay", "a.wkreplay", "--content", "C", "--save", "/tmp/r.db", "--analytics",
                          "off", "--screenshot", "out/r.png", "--at", "500"});
  // Also the only check on "--analytics off" here: it has to be accepted beside --replay.
  ASSERT_EQ(p.result, ParseResult::kRun) << p.error;
  EXPECT_EQ(p.options.replayPath, "a.wkreplay");
  // Set by --replay, as --headless is not on this command line. A plain headless run refuses --at
  // 6 against its 5 s default, so the 500 used here shows that the limit is not applied to a
  // replay.
  EXPECT_TRUE(p.options.headless);
  EXPECT_FALSE(p.options.autoplay);
  EXPECT_EQ(p.options.contentDir, "C");
  EXPECT_EQ(p.options.savePath, "/tmp/r.db");
  // --at is held against the replay's own length once the file is read, not the headless default.
  EXPECT_FLOAT_EQ(p.options.screenshotAt, 500.0f);
}

// Help is reported even when another valid option comes before it. With no arguments, the defaults
// have to come through the parser unchanged.
TEST(Options, HelpAndNoArgumentsKeepTheDefaults) {
  EXPECT_EQ(Parse({"--headless", "--help"}).result, ParseResult::kHelp);
  EXPECT_EQ(Parse({"-h"}).result, ParseResult::kHelp);
  const Parsed p = Parse({});
  ASSERT_EQ(p.result, ParseResult::kRun);
  EXPECT_FALSE(p.options.headless);
  // A negative length stands for "not given". It cannot clash with a real value, since --seconds
  // refuses zero and below.
  EXPECT_LT(p.options.seconds, 0.0f);
  EXPECT_EQ(p.options.seed, 1u);
  EXPECT_TRUE(p.options.savePath.empty());
  EXPECT_EQ(p.options.scene, "Loading");
  EXPECT_EQ(p.options.width, 540);
  EXPECT_EQ(p.options.height, 960);
}

TEST(Options, ScreenshotPathIsCheckedBeforeTheRun) {
  const std::string dir = ScratchPath("shots");
  std::string error;
  // A missing directory is made, as the shot itself would make it.
  EXPECT_TRUE(CheckScreenshotPath(dir + "/deep/er/a.png", &error)) << error;
  struct stat st {};
  EXPECT_EQ(stat((dir + "/deep/er").c_str(), &st), 0);

  // A plain file where a directory should be, a directory as the file, a place nothing is written.
  const std::string file = dir + "/plain.txt";
  std::ofstream(file) << "x";
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> bad = {
      {file + "/a.png", "--screenshot: cannot create the directory"},
      {dir + "/deep", "--screenshot: " + dir + "/deep is a directory"},
      {"/proc/wildkeeper-shot.png", "--screenshot: cannot write in the directory /proc"},
  };
  // A pipe takes a recording or a log (it is written through) but not a screenshot, which would
  // wait mid-run for a reader; a socket is neither.
  const std::string fifo = dir + "/out.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(CheckOutputPath("--record", fifo, &error)) << error;
  EXPECT_TRUE(CheckOutputPath("--log", "/dev/null", &error)) << error;
  EXPECT_FALSE(CheckScreenshotPath(fifo, &error));
  EXPECT_NE(error.find("--screenshot: " + fifo + " is a pipe"), std::string::npos) << error;
  for (const Case& c : bad) {
    error.clear();
    EXPECT_FALSE(CheckScreenshotPath(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.path << " gave: " << error;
    // The recording file is checked the same way, under its own option's name.
    std::string recordMessage = c.message;
    recordMessage.replace(0, std::string("--screenshot").size(), "--record");
    error.clear();
    EXPECT_FALSE(CheckOutputPath("--record", c.path, &error)) << c.path;
    EXPECT_NE(error.find(recordMessage), std::string::npos) << c.path << " gave: " << error;
  }
}
