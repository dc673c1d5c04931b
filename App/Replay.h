// Recorded play: what the game's input layer received frame by frame, the run settings and the
// store's start state, with a state check every few frames. `--record FILE` writes one,
// `--replay FILE` plays it back headless and stops at the first check that differs.
//
// The file is text, one record a line, so golden replays read and diff in the repository:
//
//   wildkeeper-replay 2          format and version
//   seed 7                       random seed of the run
//   content 0123456789abcdef     hash of every file of the content directory (ContentHash)
//   scene Loading                first scene
//   speed 1                      game-time multiplier of the recorded run (informative: dt rules)
//   size 540 960                 screen size at the start
//   window 0                     1 when recorded in a window (screen size also drives the camera)
//   every 60                     frames between state checks
//   start 2                      the store at the start: this many entries follow, sorted by key
//   k Level i 3                    key, kind (i whole number, f float, t text), value
//   k Name t Ann%20Lee
//   frames                       then, in frame order:
//   d 0.016666668                  the frame time of this frame and the next ones (when it changes)
//   f b t7,0,270,300               one frame: the feeding calls made before it stepped
//   = 41                           41 more frames with the same calls as the frame before
//   c 60 <keeper> <objects> <balances> <saved> <pools>   the state after frame 60: five hashes
//                                  (objects: live animals and walkers, those with a navigation
//                                  agent such as customers and staff); its detail lines follow,
//                                  and each hash is that of the state they and the checks
//                                  before describe, so a changed detail line is refused
//   ck x y z qx qy qz qw           the keeper's position and rotation ("ck -" when there is none)
//   cb cash wood stone fibre       the four balances
//   co id name x y z hash          a live animal or walker new since the last check: instance id,
//                                  name, position (mm) and a hash of its whole transform
//   co id x y z hash               one known from the last check that moved or turned
//   cz id                          one gone since the last check
//   cs key value / cx key          a saved entry new or changed since the last check / gone
//   cp pool size / cq pool         a pool's idle count new or changed since the last check / gone
//   end 3600                     the number of frames; a file without it is truncated
//
// Calls on a frame line: b begin frame, t<finger>,<phase>,<x>,<y> touch, m<down>,<x>,<y> mouse
// button, v<x>,<y> mouse move, k<scancode>,<down> key, z<w>,<h> screen size, r release all. Names,
// keys and text escape bytes up to space, from DEL up, and '%' as %XX; a lone % is the empty text.
// Floats are written in their shortest exact form, so a replay feeds bit-equal input.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Input/Input.h"

class World;
class SettingsStore;

constexpr int kReplayFormatVersion = 2;
constexpr int kReplayCheckFrames = 60;
// A frame time a replay accepts (the window caps its own at 0.1 s).
constexpr float kReplayMaxFrameTime = 1.0f;
constexpr uint64_t kReplayMaxFrames = 100000000;
// The largest replay file read: far above an hour of play in a window (a few MB), far below
// what would exhaust a phone's memory.
constexpr size_t kReplayMaxFileBytes = size_t{256} << 20;

struct ReplayStoreEntry {
  std::string key;
  char kind = 'i';  // 'i' whole number, 'f' float, 't' text
  std::string value;
  bool operator==(const ReplayStoreEntry&) const = default;
};

struct ReplayObject {
  uint32_t id = 0;
  std::string name;
  Vec3 position{0, 0, 0};  // to the millimetre, for the message; the hash holds the exact transform
  uint32_t transformHash = 0;
  // Bit for bit (0 and -0 differ), as the check's hash sees them.
  bool operator==(const ReplayObject& o) const {
    return id == o.id && name == o.name && std::memcmp(&position, &o.position, sizeof position) == 0 &&
           transformHash == o.transformHash;
  }
};

// The state a check compares: a hash per category and the detail that names what differs.
struct ReplayCheck {
  uint64_t frame = 0;
  uint64_t keeperHash = 0, objectsHash = 0, balancesHash = 0, savedHash = 0, poolsHash = 0;
  bool hasKeeper = false;
  Vec3 keeperPosition{0, 0, 0};
  Quat keeperRotation{1, 0, 0, 0};
  double balances[4] = {0, 0, 0, 0};                       // cash, wood, stone, fibre
  std::vector<ReplayObject> objects;                       // by instance id
  std::vector<std::pair<std::string, std::string>> saved;  // every saved key and value, sorted
  std::vector<std::pair<std::string, int>> pools;          // "name#id" and idle count, in scene order
  bool operator==(const ReplayCheck& o) const;
};

// `repeat` frames in a row, each stepped with `dt` after the same feeding calls.
struct ReplayFrame {
  float dt = 1.0f / 60.0f;
  uint32_t firstEvent = 0;  // into ReplayRecording::events; runs with equal calls share a range
  uint32_t eventCount = 0;
  uint64_t repeat = 1;
  bool operator==(const ReplayFrame&) const = default;
};

struct ReplayRecording {
  uint32_t seed = 1;
  uint64_t contentHash = 0;
  std::string scene = "Loading";
  float speed = 1.0f;
  int width = 540, height = 960;
  bool window = false;
  int every = kReplayCheckFrames;
  std::vector<ReplayStoreEntry> startStore;
  std::vector<InputEvent> events;
  std::vector<ReplayFrame> frames;  // runs of frames, in order
  std::vector<ReplayCheck> checks;  // in frame order
  uint64_t FrameCount() const;
  double Duration() const;
};

std::string FormatReplay(const ReplayRecording& r);
// False with "line N: why" in `error` for anything but a whole, well-formed recording.
bool ParseReplay(const std::string& text, ReplayRecording* out, std::string* error);
// Reads a regular file of at most kReplayMaxFileBytes; a pipe, a device or a larger file is
// refused with the reason.
bool ReadReplayFile(const std::string& path, ReplayRecording* out, std::string* error);
// Written through a temporary file and a rename: a failed write leaves no half a file.
bool WriteReplayFile(const std::string& path, const ReplayRecording& r, std::string* error);

// Sets the five hashes of a check from its detail (the keeper, objects, balances, saved data
// and pools), the way a recording writes them and a reader checks them.
void SealReplayCheck(ReplayCheck* check);

// Hash of every regular file under `dir` (relative path and bytes, in path order).
uint64_t ContentHash(const std::string& dir);

// Every entry of the store with its kind, sorted by key; false with the key named when a value
// cannot be kept (a whole number beyond an int).
bool SnapshotStore(const SettingsStore& store, std::vector<ReplayStoreEntry>* out, std::string* error);
// Writes the entries into `store` as one batch; false with the key named on a bad value.
bool RestoreStore(SettingsStore& store, const std::vector<ReplayStoreEntry>& entries, std::string* error);

// The state after `frame`: the keeper, live animals and walkers, balances, saved data, pools.
void CaptureReplayCheck(World& world, const SettingsStore& store, uint64_t frame, ReplayCheck* out);
// What differs between a recorded and a replayed check, one line each (empty when they match).
std::vector<std::string> DescribeCheckDifferences(const ReplayCheck& recorded, const ReplayCheck& replayed);

// Keeps the feeding calls of each frame while a run is recorded.
class ReplayRecorder : public InputListener {
 public:
  explicit ReplayRecorder(ReplayRecording header);
  ~ReplayRecorder() override;
  void OnInput(const InputEvent& event) override;
  // Closes the frame just stepped with `dt`; a frame equal to the one before shares its calls.
  void EndFrame(float dt);
  uint64_t frameCount() const { return frames_; }
  void AddCheck(ReplayCheck check) { recording_.checks.push_back(std::move(check)); }
  const ReplayRecording& recording() const { return recording_; }

 private:
  ReplayRecording recording_;
  uint32_t pendingStart_ = 0;
  uint64_t frames_ = 0;
};
