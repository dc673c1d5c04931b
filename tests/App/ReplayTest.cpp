// Replay files: what is written reads back bit for bit, a damaged or cut file is refused with
// the line and the reason, the recorder keeps every feeding call and folds equal frames, the
// start store keeps its kinds, and a differing check names the key and the object.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/Replay.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "TestUtil.h"

namespace {

// The defaults let a kind that carries no values, such as kBeginFrame or kReleaseAll, be written
// with the kind alone. The zeros are still stored, so two such calls compare equal when recordings
// are checked against each other.
InputEvent Call(InputEvent::Kind kind, int a = 0, int b = 0, Vec2 pos = Vec2(0, 0)) {
  InputEvent e;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.position = pos;
  return e;
}

// The hash is whatever the caller passes, not one worked out from the position, so a test that
// moves an object must also change its hash by hand if the two are meant to agree.
ReplayObject Obj(uint32_t id, const char* name, Vec3 p, uint32_t hash) {
  ReplayObject o;
  o.id = id;
  o.name = name;
  o.position = p;
  o.transformHash = hash;
  return o;
}

// Frame by frame: the frame time and the calls, however the runs are cut.
struct PlainFrame {
  // Compared with plain equality and no tolerance, because a frame time that came back one bit off
  // would already mean the file lost something.
  float dt;
  std::vector<InputEvent> calls;
  bool operator==(const PlainFrame& o) const { return dt == o.dt && calls == o.calls; }
};
// Unrolls the runs so that two recordings can be compared even when equal frames are grouped
// differently. A run {dt, 3, 2, 4} becomes four frames, each holding copies of events 3 and 4. A
// run with an event count of zero gives frames with an empty call list, wherever its first event
// points.
std::vector<PlainFrame> Expand(const ReplayRecording& r) {
  std::vector<PlainFrame> out;
  for (const ReplayFrame& f : r.frames)
    for (uint64_t k = 0; k < f.repeat; ++k)
      out.push_back({f.dt, std::vector<InputEvent>(r.events.begin() + f.firstEvent,
                                                   r.events.begin() + f.firstEvent + f.eventCount)});
  return out;
}

// A small recording that uses every kind of line: every call, odd floats, awkward text, frame
// times that change under equal calls, and checks where objects, keys and pools come and go.
ReplayRecording Sample() {
  ReplayRecording r;
  r.seed = 4294967295u;
  r.contentHash = 0x0123456789abcdefull;
  r.scene = "Game Play";
  r.speed = 0.3f;
  r.width = 720;
  r.height = 1280;
  r.window = true;
  r.every = 2;
  r.startStore = {{"", 't', ""},
                  {"Currency", 't', "12.5"},
                  {"Level", 'i', "-3"},
                  {"Name", 't', "Ann 100% \"Lee\"\n\xc3\xa9\x01"},
                  {"Volume", 'f', "0.1"}};
  r.events = {Call(InputEvent::kScreenSize, 720, 1280),
              Call(InputEvent::kBeginFrame),
              Call(InputEvent::kTouch, 7, 0, Vec2(0.1f, 1e-7f)),
              Call(InputEvent::kBeginFrame),
              Call(InputEvent::kTouch, 7, 1, Vec2(-123456.79f, 295.19998f)),
              Call(InputEvent::kBeginFrame),
              Call(InputEvent::kMouseButton, 0, 1, Vec2(3, 4)),
              Call(InputEvent::kMouseMove, 0, 0, Vec2(5.5f, -0.0f)),
              Call(InputEvent::kKey, 79, 1),
              Call(InputEvent::kKey, 511, 0),
              Call(InputEvent::kReleaseAll),
              Call(InputEvent::kTouch, 2147483647, 4, Vec2(1, 2))};
  const float dt = 1.0f / 60.0f;
  r.frames = {{dt, 0, 3, 1}, {dt, 3, 2, 4}, {0.033f, 3, 2, 2}, {0.0071f, 5, 7, 1}, {0.0071f, 1, 0, 3}};
  ReplayCheck a;
  a.frame = 2;
  a.hasKeeper = true;
  a.keeperPosition = Vec3(1.5f, 0.0019999743f, -7.25f);
  a.keeperRotation = Quat(0.70710677f, 0, 0.70710677f, 0);
  a.balances[0] = 9007199254740992.0;
  a.balances[1] = 0.1;
  a.objects = {Obj(10, "Deer(Clone)", Vec3(1, 2, 3), 0xdeadbeef), Obj(12, "Tiger 2", Vec3(-1, 0, 0.5f), 7)};
  a.saved = {{"Currency", "12.5"}, {"Key with space", "a%b"}, {"Level", "3"}};
  a.pools = {{"Cash_Manager#5", 3}, {"Dart_Pool#9", 0}};
  ReplayCheck b = a;  // one object moved, one gone, one new; a key gone, one changed; pools renamed
  b.frame = 4;
  b.hasKeeper = false;
  b.objects = {Obj(10, "Deer(Clone)", Vec3(1, 2, 3.001f), 0xdeadbeee),
               Obj(15, "Rabbit(Clone)", Vec3(0, 0, 0), 1)};
  b.saved = {{"Currency", "13"}, {"Level", "3"}, {"Xp", ""}};
  b.pools = {{"Dart_Pool#9", 1}, {"Cash_Manager#5", 3}};
  ReplayCheck c = b;  // nothing changed but the frame
  c.frame = 6;
  ReplayCheck d = c;  // the last frame
  d.frame = 11;
  d.pools[0].second = 2;
  r.checks = {a, b, c, d};
  for (ReplayCheck& check : r.checks) SealReplayCheck(&check);
  return r;
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
  const ReplayRecording r = Sample();
  const std::string text = FormatReplay(r);
  ReplayRecording back;
  std::string error;
  // An assertion rather than an expectation, because the comparisons that follow mean nothing if
  // parsing stopped halfway. The text is printed along with the error so the named line can be
  // looked up.
  ASSERT_TRUE(ParseReplay(text, &back, &error)) << error << "\n" << text;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.contentHash, r.contentHash);
  EXPECT_EQ(back.scene, r.scene);
  EXPECT_EQ(back.speed, r.speed);
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.height, 1280);
  EXPECT_TRUE(back.window);
  EXPECT_EQ(back.every, 2);
  EXPECT_EQ(back.startStore, r.startStore);
  EXPECT_EQ(back.FrameCount(), 11u);
  // Compared unrolled, since the reader may group the frames into other runs than the sample did
  // and still be right.
  EXPECT_EQ(Expand(back), Expand(r));
  ASSERT_EQ(back.checks.size(), r.checks.size());
  for (size_t i = 0; i < r.checks.size(); ++i) EXPECT_TRUE(back.checks[i] == r.checks[i]) << "check " << i;
  EXPECT_DOUBLE_EQ(back.Duration(), r.Duration());
  // Written again, the same text: nothing is lost or reordered on the way.
  EXPECT_EQ(FormatReplay(back), text);
  // Equal frames cost one short line, and a check that changes nothing lists nothing.
  EXPECT_NE(text.find("\nf\n= 2\nc 11 "), std::string::npos) << text;
  // The search starts at the check of frame 4. Object 10 was introduced with its name at frame 2
  // and has moved since, so from here on its id has to be enough.
  EXPECT_EQ(text.find("co 10 Deer(Clone)", text.find("c 4 ")), std::string::npos)
      << "a known object is named again";
  // What disappears between two checks gets a removal line: object 12 by its id, the saved key by
  // its name. Spaces in the key are written as %20, so the name stays one word on its line.
  EXPECT_NE(text.find("cz 12\n"), std::string::npos);
  EXPECT_NE(text.find("cx Key%20with%20space\n"), std::string::npos);
}

TEST(ReplayFile, EveryCutIsRefusedWithItsLine) {
  const std::string text = FormatReplay(Sample());
  ReplayRecording out;
  // Runs from the empty text up to the text without its last character. That final cut removes
  // just the line break after the end line, and even this has to be refused.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    std::string error;
    ASSERT_FALSE(ParseReplay(text.substr(0, cut), &out, &error)) << "cut at " << cut;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the line.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << "cut at " << cut << ": " << error;
    // A cut inside a line or after a whole one says the file is incomplete.
    if (cut > 40 && text[cut - 1] != '\n') {
      // Cuts within the first 40 characters, or right after a line break, are held only to the
      // prefix test above; their message may name something other than truncation.
      EXPECT_NE(error.find("truncated"), std::string::npos) << "cut at " << cut << ": " << error;
    }
  }
}

TEST(ReplayFile, DamagedLinesAreNamed) {
  const std::string good = FormatReplay(Sample());
  struct Damage {
    const char* from;  // replaced (first match) by `to`
    const char* to;
    const char* message;
  };
  const std::vector<Damage> cases = {
      {"wildkeeper-replay 2", "wildkeeper-replay 1", "line 1: format version 1, this game reads version 2"},
      {"wildkeeper-replay 2", "PK\x03\x04", "line 1: not a wildkeeper replay"},
      {"seed 4294967295", "seed 4294967296", "line 2: bad seed"},
      {"content 0123456789abcdef", "content 0123", "line 3: bad content hash"},
      {"size 720 1280", "size 0 1280", "line 6: bad screen size"},
      {"every 2", "every 0", "line 8: bad check interval"},
      {"start 5", "start 6", "expected 'k' with 3 values, found 'frames'"},
      {"k Level i -3", "k Level q -3", "bad kind 'q' of the store entry Level"},
      {"k Level i -3\nk Name", "k Name i -3\nk Name", "store entry Name out of order or repeated"},
      {"k Name t Ann", "k Name t Ann%2", "bad escape in a store entry"},
      {"frames\nd ", "frames\nf b\nd ", "a frame before any frame time"},
      {"d 0.016666668", "d -1", "bad frame time '-1'"},
      {"d 0.016666668", "d nan", "bad frame time 'nan'"},
      {"f z720,1280 b t7,0,", "f z720,1280 b t7,5,", "the call 't7,5,0.1,1e-07' has a bad finger or phase"},
      {"f z720,1280 b", "f z720,1280 q", "unknown call 'q'"},
      {"f z720,1280 b", "f z720,0 b", "the call 'z720,0' has a bad screen size"},
      {"k79,1", "k512,1", "the call 'k512,1' has a bad scancode"},
      {"k79,1", "k79,2", "the call 'k79,2' has a bad down flag"},
      {"m1,3,4", "m1,3,x", "the call 'm1,3,x' has a bad position"},
      {"m1,3,4", "m1,3", "the call 'm1,3' needs 3 values"},
      {"= 2\n", "= 0\n", "bad repeat count"},
      {"= 2\n", "= 99999999999999\n", "too many frames"},
      {"c 2 ", "c 3 ", "a check of frame 3 after frame 2"},
      {"\nck 1.5", "\ncb 1.5", "expected the keeper line 'ck'"},
      {"co 12 Tiger%202", "co 12 Tiger%202 9", "bad object line"},
      {"cz 12", "cz 13", "removes the object 13 that is not there"},
      {"cx Key%20with%20space", "cx Nothing", "removes the saved key Nothing that is not there"},
      {"end 11", "end 12", "the end line counts 12 frames, the file holds 11"},
      {"end 11\n", "end 11\nf b\n", "text after the end line"},
      {"cb 9007199254740992", "cb 1e999", "bad balance line"},
      // Well-formed detail lines that say something else than their check's hashes: a moved
      // object, a changed saved value or pool, a keeper or a balance.
      {"co 10 Deer(Clone) 1 2 3 ", "co 10 Deer(Clone) 1 2 4 ",
       "line 19: the check of frame 2 does not match its detail lines (animals and walkers)"},
      {"co 12 Tiger%202 -1 0 0.5 00000007", "co 12 Tiger%202 -1 0 0.5 00000008",
       "the check of frame 2 does not match its detail lines (animals and walkers)"},
      {"cs Currency 13", "cs Currency 14",
       "the check of frame 4 does not match its detail lines (saved data)"},
      {"cs Level 3", "cs Level 4", "the check of frame 2 does not match its detail lines (saved data)"},
      {"cp Dart_Pool#9 0", "cp Dart_Pool#9 1",
       "the check of frame 2 does not match its detail lines (pools)"},
      {"ck 1.5", "ck 1.25", "the check of frame 2 does not match its detail lines (keeper)"},
      {"cb 9007199254740992 0.1", "cb 9007199254740992 0.2",
       "the check of frame 2 does not match its detail lines (balances)"},
  };
  for (const Damage& d : cases) {
    std::string text = good;
    const size_t at = text.find(d.from);
    ASSERT_NE(at, std::string::npos) << d.from;
    text.replace(at, std::string(d.from).size(), d.to);
    ReplayRecording out;
    std::string error;
    EXPECT_FALSE(ParseReplay(text, &out, &error)) << d.to;
    EXPECT_NE(error.find(d.message), std::string::npos) << d.to << " gave: " << error;
  }
}

TEST(ReplayFile, ReadingAMissingOrCutFileSaysWhichAndWhy) {
  ReplayRecording out;
  std::string error;
  const std::string missing = ScratchPath("missing.wkreplay");
  EXPECT_FALSE(ReadReplayFile(missing, &out, &error));
  EXPECT_NE(error.find("cannot open " + missing), std::string::npos) << error;

  const std::string path = ScratchPath("written.wkreplay");
  ASSERT_TRUE(WriteReplayFile(path, Sample(), &error)) << error;
  // The same recording object has already been through a failed read; a successful one must leave
  // it with the frames of this file and nothing else.
  ASSERT_TRUE(ReadReplayFile(path, &out, &error)) << error;
  EXPECT_EQ(Expand(out), Expand(Sample()));
  // The written text is longer than 300 bytes, so this POSIX call shortens the file and the next
  // read runs into its end in the middle of the content.
  ASSERT_EQ(truncate(path.c_str(), 300), 0);
  EXPECT_FALSE(ReadReplayFile(path, &out, &error));
  // The file reader puts the path in front of the parser's own "line" message.
  EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

// /dev/zero would be read without end and a pipe without a writer would wait for ever: only a
// regular file of a bounded size is read, and the refusal is at once.
TEST(ReplayFile, OnlyABoundedRegularFileIsRead) {
  ReplayRecording out;
  std::string error;
  const std::string fifo = ScratchPath("replay.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  const std::string big = ScratchPath("big.wkreplay");
  ASSERT_EQ(truncate(big.c_str(), 0), -1);  // not there yet
  { std::ofstream(big) << "wildkeeper-replay 2\n"; }
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(kReplayMaxFileBytes) + 1), 0);  // sparse
  const std::vector<Case> cases = {
      {"/dev/zero", "/dev/zero is not a regular file"},
      {fifo, fifo + " is not a regular file"},
      {ScratchPath("dir"), " is a directory"},
      {big, " bytes, more than a replay may be"},
  };
  std::filesystem::create_directory(cases[2].path);
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadReplayFile(c.path, &out, &error)) << c.path;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.path << " gave: " << error;
  }
}

TEST(ReplayRecorder, KeepsEveryFeedingCallAndPlaysItBackToTheSameInput) {
  // The input state the game reads after each frame's calls.
  struct Seen {
    int touches;
    TouchPhase phase;
    Vec2 position;
    bool button, buttonDown, buttonUp, key, keyDown;
    bool operator==(const Seen&) const = default;
  };
  // The first touch is asked for only when there is one. Without a touch, a fixed phase and
  // position fill the fields, so that two idle frames compare equal.
  auto seen = [] {
    const bool any = Input::touchCount() > 0;
    return Seen{Input::touchCount(),
                any ? Input::GetTouch(0).phase : TouchPhase::Canceled,
                any ? Input::GetTouch(0).position : Vec2(0, 0),
                Input::GetMouseButton(0),
                Input::GetMouseButtonDown(0),
                Input::GetMouseButtonUp(0),
                Input::GetKey(26),
                Input::GetKeyDown(26)};
  };
  // Input is static and shared by the live run, the playback and other tests, so both runs must
  // begin from the same state. What is held is let go first, and the frame starts after it let
  // states that last one frame pass.
  auto reset = [] {
    Input::ReleaseAll();
    Input::BeginFrame();
    Input::BeginFrame();
  };
  // One frame's calls, by frame number: a drag held still for a while, a tap, keys, a focus loss.
  auto feed = [](int frame) {
    // Starts each frame, also those with no other call: frame 10 and frames 15 and later consist
    // of this call alone and are therefore equal to one another.
    Input::BeginFrame();
    if (frame == 0) Input::FeedTouch(3, 0, Vec2(100, 200));
    if (frame >= 1 && frame < 4) Input::FeedTouch(3, 1, Vec2(100.0f + static_cast<float>(frame), 180));
    if (frame >= 4 && frame < 9) Input::FeedTouch(3, 1, Vec2(110, 170));  // held still: equal frames
    if (frame == 9) Input::FeedTouch(3, 3, Vec2(110, 170));
    if (frame == 11) Input::FeedMouseButton(true, Vec2(5, 6));
    if (frame == 12) Input::FeedMouseMove(Vec2(7, 8));
    if (frame == 13) Input::FeedKey(26, true);
    // The mouse button pressed in frame 11 and the key pressed in frame 13 have no release of
    // their own; this call is what ends them.
    if (frame == 14) Input::ReleaseAll();
  };
  constexpr int kFrames = 24;
  reset();
  std::vector<Seen> live;
  ReplayRecording recorded;
  {
    // Created after the reset, so the reset's calls stay out of the recording. Within a frame the
    // order matters: the calls are fed, the resulting state is noted, and EndFrame then closes the
    // frame with its time.
    ReplayRecorder recorder(ReplayRecording{});
    for (int f = 0; f < kFrames; ++f) {
      feed(f);
      live.push_back(seen());
      recorder.EndFrame(f < 16 ? 1.0f / 60 : 1.0f / 30);
    }
    EXPECT_EQ(recorder.frameCount(), static_cast<uint64_t>(kFrames));
    recorded = recorder.recording();
  }
  // Frames 4..8 and the idle ones after 15 fold into runs; the frame-time change splits a run.
  EXPECT_LT(recorded.frames.size(), 16u);
  // The feeding above gives 13 groups of equal neighbours: frames 0 to 3 singly, 4 to 8 together,
  // 9 to 14 singly, 15, and 16 to 23 at the longer frame time. Folding must still add up to 24
  // frames.
  EXPECT_EQ(recorded.FrameCount(), static_cast<uint64_t>(kFrames));
  ReplayRecording back;
  std::string error;
  ASSERT_TRUE(ParseReplay(FormatReplay(recorded), &back, &error)) << error;

  // With the recorder gone, nothing is kept any more; the calls played back give the same input.
  reset();
  std::vector<Seen> replayed;
  std::vector<float> dts;
  for (const ReplayFrame& f : back.frames)
    for (uint64_t k = 0; k < f.repeat; ++k) {
      // Playback starts no frames of its own. The recorded frame start has to come back through
      // Apply with the other calls, or one-frame states such as a key going down would last too
      // long.
      for (uint32_t i = 0; i < f.eventCount; ++i) Input::Apply(back.events[f.firstEvent + i]);
      replayed.push_back(seen());
      dts.push_back(f.dt);
    }
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_TRUE(replayed[i] == live[i]) << "frame " << i;
  // Frames 15 and 16 have equal calls and stand on either side of the change in frame time, so
  // folding them together would show up here.
  EXPECT_EQ(dts[15], 1.0f / 60);
  EXPECT_EQ(dts[16], 1.0f / 30);
  reset();
}

TEST(ReplayStore, StartEntriesKeepTheirKinds) {
  const std::string from = ScratchPath("start.db"), to = ScratchPath("restored.db");
  std::vector<ReplayStoreEntry> entries;
  std::string error;
  {
    SettingsStore store(from);
    store.SetInt("Level", -7);
    store.SetFloat("Volume", 0.1f);
    store.SetString("Currency", "12");  // text that reads like a number stays text
    store.SetString("Empty", "");
    store.SetString("Odd", "a b\n%\x01");
    ASSERT_TRUE(SnapshotStore(store, &entries, &error)) << error;
  }
  // In key order, though Level was set first. The kind letter is what tells the text "12" apart
  // from a whole number, since the value itself is kept as text for all kinds.
  const std::vector<ReplayStoreEntry> want = {{"Currency", 't', "12"},
                                              {"Empty", 't', ""},
                                              {"Level", 'i', "-7"},
                                              {"Odd", 't', "a b\n%\x01"},
                                              {"Volume", 'f', "0.1"}};
  EXPECT_EQ(entries, want);
  SettingsStore restored(to);
  ASSERT_TRUE(RestoreStore(restored, entries, &error)) << error;
  int64_t whole = 0;
  EXPECT_TRUE(restored.GetInt64("Level", &whole));
  EXPECT_EQ(whole, -7);
  // Restored as text, Currency must not be readable as a whole number even though its characters
  // would allow it.
  EXPECT_FALSE(restored.GetInt64("Currency", &whole));
  EXPECT_EQ(restored.GetString("Currency", "none"), "12");
  EXPECT_EQ(restored.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(restored.GetString("Odd"), "a b\n%\x01");
  EXPECT_TRUE(restored.HasKey("Empty"));

  // A start entry that is not what its kind says is refused with the key named.
  const std::vector<ReplayStoreEntry> bad = {{"Level", 'i', "3.5"}};
  EXPECT_FALSE(RestoreStore(restored, bad, &error));
  EXPECT_NE(error.find("key Level has a bad whole number '3.5'"), std::string::npos) << error;
}

TEST(ReplayCheck, DifferencesNameTheKeyTheBalanceTheObjectAndThePool) {
  const ReplayCheck recorded = Sample().checks[0];
  EXPECT_TRUE(DescribeCheckDifferences(recorded, recorded).empty());

  ReplayCheck now = recorded;
  // The hashes are not worked out from the contents, so one bit is flipped by hand in each
  // category that the test changes. Without that, the description would skip the category.
  now.savedHash ^= 1;
  now.saved[0].second = "11";              // Currency changed
  now.saved.erase(now.saved.begin() + 1);  // a key missing
  now.balancesHash ^= 1;
  now.balances[1] = 0.2;
  now.keeperHash ^= 1;
  now.keeperPosition.x = 2.5f;
  now.objectsHash ^= 1;
  now.objects[0].position.z = 4;
  now.objects[0].transformHash ^= 1;
  now.objects.pop_back();
  now.objects.push_back(Obj(40, "Elephant(Clone)", Vec3(9, 0, 9), 3));
  now.poolsHash ^= 1;
  now.pools[1].second = 4;
  const std::vector<std::string> lines = DescribeCheckDifferences(recorded, now);
  // The lines follow a fixed order: saved keys, balances, the keeper, objects, pools. Entries that
  // agree, such as Level, the first balance and Cash_Manager#5, are not mentioned. Positions are
  // rounded to three decimals, which is why 0.0019999743 reads as 0.002.
  const std::vector<std::string> want = {
      "saved key Currency: recorded '12.5', replayed '11'",
      "saved key Key with space: recorded 'a%b', missing in the replay",
      "balance wood: recorded 0.1, replayed 0.2",
      "object keeper: recorded at (1.500, 0.002, -7.250), replayed at (2.500, 0.002, -7.250)",
      "object Deer(Clone)#10: recorded at (1.000, 2.000, 3.000), replayed at (1.000, 2.000, 4.000)",
      "object Tiger 2#12: recorded at (-1.000, 0.000, 0.500), absent in the replay",
      "object Elephant(Clone)#40: not recorded, replayed at (9.000, 0.000, 9.000)",
      "pool Dart_Pool#9: recorded 0 idle, replayed 4 idle",
  };
  EXPECT_EQ(lines, want);

  // Only a category whose hash differs is described.
  ReplayCheck quiet = recorded;
  quiet.saved[0].second = "99";
  EXPECT_TRUE(DescribeCheckDifferences(recorded, quiet).empty());
}
