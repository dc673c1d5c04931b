// Recorded play: the replay file's writer and reader, the state check and the recorder.
#include "App/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "Engine/Core/Component.h"
#include "Engine/Core/FileWrite.h"
#include "Engine/Core/FloatText.h"
#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Pooling_Objects_Manager.h"

namespace {

// --- Hashing (FNV-1a, 64 bits) ------------------------------------------------------------

constexpr uint64_t kReplayHashSeed = 1469598103934665603ull;

// The hash so far goes in as `h` and the new one comes back, so calls chain: hashing "ab" at once
// equals hashing "a" and then "b". The xor comes before the multiply, and the unsigned product
// wraps by design. With n == 0 the result is `h` unchanged.
uint64_t ReplayHashBytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}
// Hashes the bytes of `v` as they lie in memory, so T must have no padding, and its width counts:
// the int 5 and the int64_t 5 hash differently, as do 0.0f and -0.0f. Changing the type of a
// hashed field therefore changes the hashes that recorded files are checked against.
template <class T>
uint64_t ReplayHashValue(uint64_t h, const T& v) {
  return ReplayHashBytes(h, &v, sizeof v);
}
// The closing zero byte marks where a text ends. Without it the pairs ("ab", "c") and ("a", "bc")
// would feed the same bytes and hash alike.
uint64_t ReplayHashText(uint64_t h, const std::string& s) {
  h = ReplayHashBytes(h, s.data(), s.size());
  return ReplayHashValue(h, '\0');
}
// Goes component by component instead of over the whole struct, so the hash does not depend on how
// Vec3 is laid out in memory.
uint64_t ReplayHashVec3(uint64_t h, const Vec3& v) {
  h = ReplayHashValue(h, v.x);
  h = ReplayHashValue(h, v.y);
  return ReplayHashValue(h, v.z);
}
uint64_t ReplayHashQuat(uint64_t h, const Quat& q) {
  h = ReplayHashValue(h, q.x);
  h = ReplayHashValue(h, q.y);
  h = ReplayHashValue(h, q.z);
  return ReplayHashValue(h, q.w);
}

// --- Text pieces --------------------------------------------------------------------------

std::string ReplayEscape(const std::string& s) {
  // An empty text would leave nothing between two separating spaces, so a lone "%" stands for it.
  // It can't be confused with a real percent sign, which is written "%25".
  if (s.empty()) return "%";
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    // Where char is signed, a byte such as 0xE9 is negative and `c >> 4` would index before the
    // start of kHex.
    const auto u = static_cast<unsigned char>(c);
    // Space and newline separate the words and lines of the file, so they must not appear raw; '%'
    // starts an escape and needs one itself. "a b" becomes "a%20b". Bytes from 0x7f up are escaped
    // too, which keeps the file plain ASCII.
    if (u <= 0x20 || u >= 0x7f || c == '%') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Takes both letter cases although ReplayEscape writes upper case; -1 marks a character that is no
// hex digit.
int ReplayHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of ReplayEscape. On false `out` holds what was decoded before the bad escape, so
// callers must drop it.
bool ReplayUnescape(const std::string& s, std::string* out) {
  out->clear();
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    // Both digits must exist: for "%4" i + 2 is 2 and the size is 2, so it is refused, while "%41"
    // has size 3 and passes.
    if (i + 2 >= s.size()) return false;
    const int hi = ReplayHexDigit(s[i + 1]), lo = ReplayHexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own ++i steps over the '%'.
    i += 2;
  }
  return true;
}

// The text must read back as the same float, bit for bit: closeCheck in ParseReplay hashes the
// values it has read and compares the result with the hash taken before writing.
void ReplayAppendFloat(std::string* out, float v) {
  char buf[FloatText::kMaxChars];
  const auto r = FloatText::ToChars(buf, buf + sizeof buf, v);
  out->append(buf, r.ptr);
}
// Kept apart from the float version because widening changes the digits: 0.1f as a double is
// 0.10000000149011612, not 0.1.
void ReplayAppendDouble(std::string* out, double v) {
  char buf[FloatText::kMaxChars];
  const auto r = FloatText::ToChars(buf, buf + sizeof buf, v);
  out->append(buf, r.ptr);
}
// Padded to 16 digits, as ReplayParseHex refuses any other length: 255 becomes "00000000000000ff".
void ReplayAppendHex(std::string* out, uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  *out += buf;
}
template <class T>
void ReplayAppendWhole(std::string* out, T v) {
  // A 64-bit number takes at most 20 characters with its sign. std::to_chars writes no terminating
  // zero, so the text is appended by its end pointer.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out->append(buf, r.ptr);
}

std::string ReplayFloatText(double v) {
  std::string s;
  ReplayAppendDouble(&s, v);
  return s;
}

// For messages only. Three decimals hide small differences: two positions 0.0001 apart can print
// the same, which is why DescribeCheckDifferences adds a remark in that case.
std::string ReplayPositionText(const Vec3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
  return buf;
}

// --- Reading ------------------------------------------------------------------------------

std::vector<std::string> ReplaySplit(const std::string& line, char sep) {
  // Returns at least one word, even for an empty line, so callers may read word 0 without a check.
  // Separators side by side give empty words: "a,,b" splits into "a", "" and "b".
  std::vector<std::string> words;
  size_t i = 0;
  // The test is <= and not <, so that a separator at the very end still yields its empty last
  // word: for "a," the second round starts at i == 2 == size and adds "".
  while (i <= line.size()) {
    const size_t j = line.find(sep, i);
    const size_t end = j == std::string::npos ? line.size() : j;
    words.push_back(line.substr(i, end - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return words;
}

// Accepts a text only if the number uses all of it: "7.9", "7x", " 7" and "+7" fail, as does a
// value too large for T, or "-1" for an unsigned T. For "7x" the 7 has already been stored in
// `out`, so the result matters before the value does.
template <class T>
bool ReplayParseWhole(const std::string& s, T* out) {
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Like ReplayParseWhole, the number must use the whole text. Infinities and NaN are refused as
// well, so the range tests of the callers, such as `speed <= 0`, work on real numbers.
template <class T>
bool ReplayParseReal(const std::string& s, T* out) {
  if (s.empty()) return false;
  const auto r = FloatText::FromChars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*out);
}

bool ReplayParseHex(const std::string& s, uint64_t* out) {
  if (s.size() != 16) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *out, 16);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// One frame line's call token ("b", "t7,0,270,300", ...).
bool ReplayParseCall(const std::string& tok, InputEvent* e, std::string* why) {
  // Happens when a frame line has two spaces in a row or one at its end. It must be ruled out
  // before tok.substr(1) and tok[0] are used.
  if (tok.empty()) {
    *why = "an empty call";
    return false;
  }
  // The letter is cut off first: "t7,0,270,300" gives the values "7", "0", "270" and "300".
  const std::vector<std::string> f = ReplaySplit(tok.substr(1), ',');
  // Must come before `pos` and `flag` in each case, because those read f[i] without looking at its
  // size.
  auto need = [&](size_t n) {
    if (f.size() == n) return true;
    *why = "the call '" + tok + "' needs " + std::to_string(n) + " values";
    return false;
  };
  auto pos = [&](size_t i) {
    if (ReplayParseReal(f[i], &e->position.x) && ReplayParseReal(f[i + 1], &e->position.y)) return true;
    *why = "the call '" + tok + "' has a bad position";
    return false;
  };
  auto flag = [&](const std::string& s, int* v) {
    if (s == "0" || s == "1") {
      *v = s[0] - '0';
      return true;
    }
    *why = "the call '" + tok + "' has a bad down flag";
    return false;
  };
  *e = InputEvent{};
  // Every case sets `kind` and fills just the fields its call uses; the others keep the defaults
  // of InputEvent. ReplayAppendCall writes the same letters and value order, so a change to one
  // needs the same change in the other.
  switch (tok[0]) {
    case 'b':
    case 'r':
      if (tok.size() != 1) {
        *why = "the call '" + tok + "' takes no values";
        return false;
      }
      e->kind = tok[0] == 'b' ? InputEvent::kBeginFrame : InputEvent::kReleaseAll;
      return true;
    case 't':
      e->kind = InputEvent::kTouch;
      if (!need(4)) return false;
      // The finger may be any int, negative ones included; the phase must be 0 to 4.
      if (!ReplayParseWhole(f[0], &e->a) || !ReplayParseWhole(f[1], &e->b) || e->b < 0 || e->b > 4) {
        *why = "the call '" + tok + "' has a bad finger or phase";
        return false;
      }
      return pos(2);
    case 'm':
      e->kind = InputEvent::kMouseButton;
      // The down flag goes into `b` and `a` stays at its default. The && chain keeps the order:
      // count first, then the values, and the first failure has already set `why`.
      return need(3) && flag(f[0], &e->b) && pos(1);
    case 'v':
      e->kind = InputEvent::kMouseMove;
      return need(2) && pos(0);
    case 'k':
      e->kind = InputEvent::kKey;
      if (!need(2)) return false;
      // The upper bound is exclusive: kMaxKeys itself is already refused.
      if (!ReplayParseWhole(f[0], &e->a) || e->a < 0 || e->a >= Input::kMaxKeys) {
        *why = "the call '" + tok + "' has a bad scancode";
        return false;
      }
      return flag(f[1], &e->b);
    case 'z':
      e->kind = InputEvent::kScreenSize;
      if (!need(2)) return false;
      if (!ReplayParseWhole(f[0], &e->a) || !ReplayParseWhole(f[1], &e->b) || e->a < 1 || e->b < 1 ||
          e->a > 16384 || e->b > 16384) {
        *why = "the call '" + tok + "' has a bad screen size";
        return false;
      }
      return true;
    default:
      *why = "unknown call '" + tok + "'";
      return false;
  }
}

void ReplayAppendCall(std::string* out, const InputEvent& e) {
  // Touch and mouse button break out of the switch to share the position written after it, giving
  // "t7,0,270,300" or "m1,270,300". The other kinds return, since a further ",x,y" would make
  // ReplayParseCall refuse the value count.
  switch (e.kind) {
    case InputEvent::kBeginFrame:
      *out += 'b';
      return;
    case InputEvent::kReleaseAll:
      *out += 'r';
      return;
    case InputEvent::kTouch:
      *out += 't';
      ReplayAppendWhole(out, e.a);
      *out += ',';
      ReplayAppendWhole(out, e.b);
      break;
    case InputEvent::kMouseButton:
      *out += 'm';
      ReplayAppendWhole(out, e.b);
      break;
    case InputEvent::kMouseMove:
      *out += 'v';
      ReplayAppendFloat(out, e.position.x);
      *out += ',';
      ReplayAppendFloat(out, e.position.y);
      return;
    case InputEvent::kKey:
      *out += 'k';
      ReplayAppendWhole(out, e.a);
      *out += ',';
      ReplayAppendWhole(out, e.b);
      return;
    case InputEvent::kScreenSize:
      *out += 'z';
      ReplayAppendWhole(out, e.a);
      *out += ',';
      ReplayAppendWhole(out, e.b);
      return;
  }
  *out += ',';
  ReplayAppendFloat(out, e.position.x);
  *out += ',';
  ReplayAppendFloat(out, e.position.y);
}

// Compares the calls of frame `a` with the range [first, first + count) of r.events. The range
// need not belong to a frame yet: ReplayRecorder::EndFrame passes the calls still waiting for one.
// Two empty ranges are the same.
bool ReplaySameCalls(const ReplayRecording& r, const ReplayFrame& a, uint32_t first, uint32_t count) {
  if (a.eventCount != count) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!(r.events[a.firstEvent + i] == r.events[first + i])) return false;
  return true;
}

// In the order in which CaptureReplayCheck fills `balances`.
const char* const kReplayBalanceNames[4] = {"cash", "wood", "stone", "fibre"};

}  // namespace

// --- The recording ------------------------------------------------------------------------

bool ReplayCheck::operator==(const ReplayCheck& o) const {
  // The keeper's position and rotation count only when there is a keeper. Without one,
  // CaptureReplayCheck leaves whatever an earlier capture stored there, and two equal checks would
  // seem to differ.
  return frame == o.frame && keeperHash == o.keeperHash && objectsHash == o.objectsHash &&
         balancesHash == o.balancesHash && savedHash == o.savedHash && poolsHash == o.poolsHash &&
         hasKeeper == o.hasKeeper &&
         (!hasKeeper || (keeperPosition == o.keeperPosition && keeperRotation == o.keeperRotation)) &&
         std::equal(balances, balances + 4, o.balances) && objects == o.objects && saved == o.saved &&
         pools == o.pools;
}

// An entry of `frames` can stand for many equal frames in a row, so frames.size() is not the
// number of frames played.
uint64_t ReplayRecording::FrameCount() const {
  uint64_t n = 0;
  for (const ReplayFrame& f : frames) n += f.repeat;
  return n;
}

// Widened to double before the multiplication, so long repeats keep their precision; an entry of 4
// frames of 0.5 s adds 2 s.
double ReplayRecording::Duration() const {
  double t = 0;
  for (const ReplayFrame& f : frames) t += static_cast<double>(f.dt) * static_cast<double>(f.repeat);
  return t;
}

// Writes the header, then walks the frames one by one, putting each check right after the frame it
// belongs to, and closes with the frame count. The checks must be in rising frame order from 1 up,
// since `nextCheck` moves on only when the walk reaches its frame. Their lists are written as
// differences, so the reader has to replay them from the first check on.
std::string FormatReplay(const ReplayRecording& r) {
  std::string out;
  out.reserve(64 * 1024);
  out += "wildkeeper-replay " + std::to_string(kReplayFormatVersion) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "content ";
  ReplayAppendHex(&out, r.contentHash);
  out += "\nscene " + ReplayEscape(r.scene) + "\nspeed ";
  ReplayAppendFloat(&out, r.speed);
  out += "\nsize " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
  out += std::string("window ") + (r.window ? "1" : "0") + "\n";
  out += "every " + std::to_string(r.every) + "\n";
  out += "start " + std::to_string(r.startStore.size()) + "\n";
  for (const ReplayStoreEntry& e : r.startStore)
    out += "k " + ReplayEscape(e.key) + " " + e.kind + " " + ReplayEscape(e.value) + "\n";
  out += "frames\n";

  size_t nextCheck = 0;
  const ReplayCheck* last = nullptr;
  // NaN equals nothing, so the first frame finds its time changed and writes a 'd' line.
  // ParseReplay refuses a frame that has none before it.
  float dt = std::numeric_limits<float>::quiet_NaN();
  uint64_t repeats = 0;
  // A "=" line repeats the last frame written, so a waiting count has to go out before the next
  // 'f', 'd', check or end line; later it would refer to the wrong place.
  auto flushRepeats = [&] {
    if (repeats == 0) return;
    out += "= " + std::to_string(repeats) + "\n";
    repeats = 0;
  };
  uint64_t frame = 0;
  const ReplayFrame* prev = nullptr;
  for (const ReplayFrame& f : r.frames) {
    // Steps through single frames and not entries because a check may fall inside a repeat. For an
    // entry of 100 frames with a check at frame 60 this writes "f", "= 59", the check lines and
    // then "= 40".
    for (uint64_t k = 0; k < f.repeat; ++k) {
      const uint64_t i = frame++;
      const bool sameDt = f.dt == dt;
      // A frame joins the repeat only if both its time and its calls match the one before. Within
      // one entry the pointers are equal and the calls need no comparing.
      if (prev && sameDt && (prev == &f || ReplaySameCalls(r, *prev, f.firstEvent, f.eventCount))) {
        ++repeats;
      } else {
        flushRepeats();
        if (!sameDt) {
          out += "d ";
          ReplayAppendFloat(&out, f.dt);
          out += '\n';
          dt = f.dt;
        }
        out += 'f';
        for (uint32_t k = 0; k < f.eventCount; ++k) {
          out += ' ';
          ReplayAppendCall(&out, r.events[f.firstEvent + k]);
        }
        out += '\n';
      }
      // Checks count frames from 1 while `i` counts from 0: the check of frame 60 follows the
      // frame with i == 59.
      while (nextCheck < r.checks.size() && r.checks[nextCheck].frame == i + 1) {
        flushRepeats();
        const ReplayCheck& c = r.checks[nextCheck++];
        out += "c " + std::to_string(c.frame);
        // ParseReplay reads the hashes by position, so this order and its words 2 to 6 must agree.
        for (const uint64_t h : {c.keeperHash, c.objectsHash, c.balancesHash, c.savedHash, c.poolsHash}) {
          out += ' ';
          ReplayAppendHex(&out, h);
        }
        out += "\nck";
        if (!c.hasKeeper) {
          out += " -";
        } else {
          for (const float v :
               {c.keeperPosition.x, c.keeperPosition.y, c.keeperPosition.z, c.keeperRotation.x,
                c.keeperRotation.y, c.keeperRotation.z, c.keeperRotation.w}) {
            out += ' ';
            ReplayAppendFloat(&out, v);
          }
        }
        out += "\ncb";
        for (const double b : c.balances) {
          out += ' ';
          ReplayAppendDouble(&out, b);
        }
        out += '\n';
        // Only what changed since the check before: objects that stand still, saved data and
        // pools cost nothing.
        static const std::vector<ReplayObject> kNoObjects;
        static const std::vector<std::pair<std::string, std::string>> kNoSaved;
        static const std::vector<std::pair<std::string, int>> kNoPools;
        // The first check has no predecessor and is compared with empty lists, so it is written in
        // full.
        const auto& prevObjects = last ? last->objects : kNoObjects;
        // Merges two lists that must both be sorted by id. With ids 3 and 5 before and 5 and 8
        // now, it writes "cz 3", then "co 5" if that object changed, then "co 8" with its name.
        for (size_t a = 0, b = 0; a < prevObjects.size() || b < c.objects.size();) {
          if (b == c.objects.size() || (a < prevObjects.size() && prevObjects[a].id < c.objects[b].id)) {
            out += "cz " + std::to_string(prevObjects[a++].id) + "\n";
            continue;
          }
          const ReplayObject& o = c.objects[b++];
          const bool known =
              a < prevObjects.size() && prevObjects[a].id == o.id && prevObjects[a].name == o.name;
          if (known && prevObjects[a++] == o) continue;
          out += "co " + std::to_string(o.id);
          if (!known) out += " " + ReplayEscape(o.name);  // a known object's name is not repeated
          for (const float v : {o.position.x, o.position.y, o.position.z}) {
            out += ' ';
            ReplayAppendFloat(&out, v);
          }
          // The space, 8 hex digits, the newline and the closing zero make 11 characters.
          char hash[12];
          std::snprintf(hash, sizeof hash, " %08x\n", o.transformHash);
          out += hash;
        }
        const auto& prevSaved = last ? last->saved : kNoSaved;
        const auto& prevPools = last ? last->pools : kNoPools;
        size_t a = 0, b = 0;
        // The same merge by key, again on sorted lists: "cx" removes a key that is gone, and "cs"
        // serves for both a new key and a changed value, since the reader inserts or replaces as
        // needed.
        while (a < prevSaved.size() || b < c.saved.size()) {
          if (b == c.saved.size() || (a < prevSaved.size() && prevSaved[a].first < c.saved[b].first)) {
            out += "cx " + ReplayEscape(prevSaved[a++].first) + "\n";
          } else if (a == prevSaved.size() || c.saved[b].first < prevSaved[a].first) {
            out += "cs " + ReplayEscape(c.saved[b].first) + " " + ReplayEscape(c.saved[b].second) + "\n";
            ++b;
          } else {
            if (prevSaved[a].second != c.saved[b].second)
              out += "cs " + ReplayEscape(c.saved[b].first) + " " + ReplayEscape(c.saved[b].second) + "\n";
            ++a;
            ++b;
          }
        }
        // Pools keep scene order; a changed list is written whole after clearing the old one.
        if (prevPools != c.pools) {
          // If the names and their order are unchanged, only the changed counts are written.
          // Otherwise each old pool is removed and the new list written in order; the reader
          // appends new pools at the end, so this rebuilds the order, which the hash depends on.
          bool sameNames = prevPools.size() == c.pools.size();
          for (size_t k = 0; sameNames && k < c.pools.size(); ++k)
            sameNames = prevPools[k].first == c.pools[k].first;
          if (!sameNames)
            for (const auto& p : prevPools) out += "cq " + ReplayEscape(p.first) + "\n";
          for (size_t k = 0; k < c.pools.size(); ++k)
            if (!sameNames || prevPools[k].second != c.pools[k].second)
              out += "cp " + ReplayEscape(c.pools[k].first) + " " + std::to_string(c.pools[k].second) + "\n";
        }
        // A pointer into r.checks, which stays valid because the recording is const here.
        last = &c;
      }
      prev = &f;
    }
  }
  // The walk may end in the middle of a repeat; without this its frames would be lost and the
  // count on the end line would not match.
  flushRepeats();
  out += "end " + std::to_string(frame) + "\n";
  return out;
}

// Builds the recording in a local `r` and moves it to `out` at the very end, so a failed parse
// leaves `out` as it was. Lines are read strictly in order: the header, the start store, then
// frames and checks up to the end line.
bool ParseReplay(const std::string& text, ReplayRecording* out, std::string* error) {
  ReplayRecording r;
  r.checks.clear();
  size_t lineNo = 0, at = 0;
  std::string line, why;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  // Relies on the text ending in a newline, which is tested before the first call: `find` then
  // succeeds for any line start inside the text. `lineNo` counts from 1 and names the line just
  // read.
  auto next = [&]() {
    if (at >= text.size()) return false;
    const size_t nl = text.find('\n', at);
    line = text.substr(at, nl - at);
    at = nl + 1;
    ++lineNo;
    return true;
  };
  // Used when `next` has found nothing, so the line that was expected is the one after `lineNo`.
  auto truncated = [&]() {
    *error = "line " + std::to_string(lineNo + 1) +
             ": the file ends before its end line (a truncated or partly written replay)";
    return false;
  };
  // Header: each line in its order.
  auto header = [&](const char* name, std::vector<std::string>* words, size_t values) {
    if (!next()) return truncated();
    *words = ReplaySplit(line, ' ');
    if ((*words)[0] != name || words->size() != values + 1)
      return fail(std::string("expected '") + name + "' with " + std::to_string(values) + " value" +
                  (values == 1 ? "" : "s") + ", found '" + line.substr(0, 40) + "'");
    return true;
  };
  std::vector<std::string> w;
  // rfind with position 0 looks only at the start of the text. This comes before the test for a
  // cut last line, so that a file of another sort is reported as no replay and not as a truncated
  // one.
  if (text.rfind("wildkeeper-replay ", 0) != 0) {
    *error = text.empty() ? "line 1: the file is empty (not a wildkeeper replay)"
                          : "line 1: not a wildkeeper replay (no 'wildkeeper-replay' first line)";
    return false;
  }
  if (text.back() != '\n') {  // every line ends with one: the last was cut short
    *error = "line " + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) +
             ": the line is cut short (a truncated or partly written replay)";
    return false;
  }
  if (!next()) {
    *error = "line 1: the file is empty (not a wildkeeper replay)";
    return false;
  }
  w = ReplaySplit(line, ' ');
  if (w[0] != "wildkeeper-replay") return fail("not a wildkeeper replay (no 'wildkeeper-replay' first line)");
  int version = 0;
  if (w.size() != 2 || !ReplayParseWhole(w[1], &version)) return fail("the format version is missing");
  // Tested before any other line is read, since another version may lay out the rest differently.
  if (version != kReplayFormatVersion)
    return fail("format version " + w[1] + ", this game reads version " +
                std::to_string(kReplayFormatVersion) + " (re-record it)");
  if (!header("seed", &w, 1)) return false;
  // `header` has made sure of the number of words, so w[1] can be read here and in the tests
  // below.
  if (!ReplayParseWhole(w[1], &r.seed)) return fail("bad seed '" + w[1] + "'");
  if (!header("content", &w, 1)) return false;
  if (!ReplayParseHex(w[1], &r.contentHash)) return fail("bad content hash '" + w[1] + "'");
  if (!header("scene", &w, 1)) return false;
  if (!ReplayUnescape(w[1], &r.scene) || r.scene.empty()) return fail("bad scene name");
  if (!header("speed", &w, 1)) return false;
  if (!ReplayParseReal(w[1], &r.speed) || r.speed <= 0) return fail("bad speed '" + w[1] + "'");
  if (!header("size", &w, 2)) return false;
  if (!ReplayParseWhole(w[1], &r.width) || !ReplayParseWhole(w[2], &r.height) || r.width < 1 ||
      r.height < 1 || r.width > 8192 || r.height > 8192)
    return fail("bad screen size");
  if (!header("window", &w, 1)) return false;
  if (w[1] != "0" && w[1] != "1") return fail("bad window flag '" + w[1] + "'");
  r.window = w[1] == "1";
  if (!header("every", &w, 1)) return false;
  if (!ReplayParseWhole(w[1], &r.every) || r.every < 1) return fail("bad check interval '" + w[1] + "'");
  if (!header("start", &w, 1)) return false;
  size_t entries = 0;
  if (!ReplayParseWhole(w[1], &entries) || entries > 1000000)
    return fail("bad store entry count '" + w[1] + "'");
  for (size_t i = 0; i < entries; ++i) {
    if (!header("k", &w, 3)) return false;
    ReplayStoreEntry e;
    if (!ReplayUnescape(w[1], &e.key) || !ReplayUnescape(w[3], &e.value))
      return fail("bad escape in a store entry");
    if (w[2].size() != 1 || (w[2][0] != 'i' && w[2][0] != 'f' && w[2][0] != 't'))
      return fail("bad kind '" + w[2] + "' of the store entry " + w[1]);
    e.kind = w[2][0];
    // Each key must be greater than the one before, which rules out repeated keys as well.
    if (!r.startStore.empty() && !(r.startStore.back().key < e.key))
      return fail("store entry " + w[1] + " out of order or repeated");
    r.startStore.push_back(std::move(e));
  }
  if (!next()) return truncated();
  if (line != "frames") return fail("expected 'frames'");

  bool haveDt = false;
  float dt = 0;
  uint64_t total = 0;            // frames so far
  ReplayCheck* check = nullptr;  // the check whose detail lines follow
  size_t checkLine = 0;          // its 'c' line
  // These three lists run through the whole file. The detail lines of each check edit them, and
  // closeCheck copies their state into that check, so every check ends up with full lists although
  // the file holds only changes.
  std::vector<ReplayObject> objects;
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<std::pair<std::string, int>> pools;
  // The hashes on a 'c' line are the hashes of its detail lines and of those before it: a
  // changed coordinate, saved value or pool count is found here, not played as if it were so.
  auto closeCheck = [&] {
    // Called at each line that ends a check's details: 'f', '=', the next 'c' and 'end'. With no
    // check open it does nothing.
    if (!check) return true;
    check->objects = objects;
    check->saved = saved;
    check->pools = pools;
    ReplayCheck& c = *check;
    check = nullptr;
    // SealReplayCheck overwrites the five hashes in place, so the ones from the file are saved
    // first for the comparison.
    const uint64_t written[5] = {c.keeperHash, c.objectsHash, c.balancesHash, c.savedHash, c.poolsHash};
    SealReplayCheck(&c);
    const uint64_t computed[5] = {c.keeperHash, c.objectsHash, c.balancesHash, c.savedHash, c.poolsHash};
    static const char* kWhat[5] = {"keeper", "animals and walkers", "balances", "saved data", "pools"};
    for (int i = 0; i < 5; ++i)
      if (written[i] != computed[i]) {
        *error = "line " + std::to_string(checkLine) + ": the check of frame " + std::to_string(c.frame) +
                 " does not match its detail lines (" + kWhat[i] + "): the replay is damaged";
        return false;
      }
    return true;
  };
  for (;;) {
    if (!next()) return truncated();
    w = ReplaySplit(line, ' ');
    const std::string& tag = w[0];
    if (tag == "end") {
      if (!closeCheck()) return false;
      uint64_t n = 0;
      if (w.size() != 2 || !ReplayParseWhole(w[1], &n)) return fail("bad end line");
      // Catches frame or repeat lines that were lost or added while the rest of the file still
      // reads well.
      if (n != total)
        return fail("the end line counts " + w[1] + " frames, the file holds " + std::to_string(total));
      if (total == 0) return fail("the recording holds no frames");
      if (next()) return fail("text after the end line");
      break;
    }
    if (tag == "d") {
      // Sets the time of the frames that follow until the next 'd' line. The upper bound is
      // inclusive, and zero is refused, so each frame moves time forward.
      if (w.size() != 2 || !ReplayParseReal(w[1], &dt) || dt <= 0 || dt > kReplayMaxFrameTime)
        return fail("bad frame time '" + (w.size() > 1 ? w[1] : std::string()) + "'");
      haveDt = true;
    } else if (tag == "f") {
      if (!closeCheck()) return false;
      if (!haveDt) return fail("a frame before any frame time ('d' line)");
      if (total >= kReplayMaxFrames) return fail("too many frames");
      ++total;
      ReplayFrame f;
      f.dt = dt;
      // Taken before the calls are added, so that the frame owns [firstEvent, firstEvent +
      // eventCount) in r.events.
      f.firstEvent = static_cast<uint32_t>(r.events.size());
      for (size_t i = 1; i < w.size(); ++i) {
        InputEvent e;
        if (!ReplayParseCall(w[i], &e, &why)) return fail(why);
        r.events.push_back(e);
      }
      f.eventCount = static_cast<uint32_t>(w.size() - 1);
      r.frames.push_back(f);
    } else if (tag == "=") {
      if (!closeCheck()) return false;
      uint64_t n = 0;
      if (w.size() != 2 || !ReplayParseWhole(w[1], &n) || n == 0) return fail("bad repeat count");
      if (r.frames.empty()) return fail("a repeat before any frame");
      // `total` never exceeds the limit, so the subtraction cannot wrap, whereas `total + n` could
      // for a huge n and then pass as small.
      if (n > kReplayMaxFrames - total) return fail("too many frames");
      total += n;
      // With no new frame time the repeat grows the last entry, even when a check stood in
      // between: "= 59", a check and "= 40" both add to one entry.
      if (r.frames.back().dt == dt) {
        r.frames.back().repeat += n;
      } else {  // the calls of the frame before, at the new frame time
        ReplayFrame f = r.frames.back();
        f.dt = dt;
        f.repeat = n;
        r.frames.push_back(f);
      }
    } else if (tag == "c") {
      // Must run before the push_back below: `check` points into r.checks, and growing the vector
      // may move its elements. closeCheck also clears the pointer.
      if (!closeCheck()) return false;
      // Kept because a mismatch shows up only when the check is closed, by which time `lineNo` is
      // further on.
      checkLine = lineNo;
      ReplayCheck c;
      if (w.size() != 7 || !ReplayParseWhole(w[1], &c.frame) || !ReplayParseHex(w[2], &c.keeperHash) ||
          !ReplayParseHex(w[3], &c.objectsHash) || !ReplayParseHex(w[4], &c.balancesHash) ||
          !ReplayParseHex(w[5], &c.savedHash) || !ReplayParseHex(w[6], &c.poolsHash))
        return fail("bad check line");
      // A check has to stand directly after its own frame; `total` is the number of frames read so
      // far.
      if (c.frame != total) return fail("a check of frame " + w[1] + " after frame " + std::to_string(total));
      if (!r.checks.empty() && r.checks.back().frame >= c.frame) return fail("two checks of one frame");
      r.checks.push_back(std::move(c));
      check = &r.checks.back();
      // The keeper and balance lines follow at once.
      if (!next()) return truncated();
      w = ReplaySplit(line, ' ');
      if (w[0] != "ck") return fail("expected the keeper line 'ck'");
      if (w.size() == 2 && w[1] == "-") {
        check->hasKeeper = false;
      } else {
        float v[7];
        if (w.size() != 8) return fail("bad keeper line");
        for (int i = 0; i < 7; ++i)
          if (!ReplayParseReal(w[static_cast<size_t>(i) + 1], &v[i])) return fail("bad keeper line");
        check->hasKeeper = true;
        check->keeperPosition = Vec3(v[0], v[1], v[2]);
        // The file holds the rotation as x, y, z, w in v[3] to v[6], while this constructor takes
        // w first.
        check->keeperRotation = Quat(v[6], v[3], v[4], v[5]);
      }
      if (!next()) return truncated();
      w = ReplaySplit(line, ' ');
      if (w[0] != "cb" || w.size() != 5) return fail("expected the balance line 'cb'");
      for (int i = 0; i < 4; ++i)
        if (!ReplayParseReal(w[static_cast<size_t>(i) + 1], &check->balances[i]))
          return fail("bad balance line");
    } else if (tag == "co" || tag == "cz" || tag == "cs" || tag == "cx" || tag == "cp" || tag == "cq") {
      if (!check) return fail("a '" + tag + "' line outside a check");
      std::string name;
      // For "co" and "cz" this word is the id, which is read again as a number below; `name` is
      // used by the other tags.
      if (w.size() < 2 || !ReplayUnescape(w[1], &name)) return fail("bad '" + tag + "' line");
      if (tag == "co" || tag == "cz") {
        ReplayObject o;
        if (!ReplayParseWhole(w[1], &o.id)) return fail("bad object id '" + w[1] + "'");
        // `objects` is kept sorted by id, so one search finds either the object or the place to
        // insert it. Inserting there keeps the order in which SealReplayCheck hashes the list.
        auto it = std::lower_bound(objects.begin(), objects.end(), o.id,
                                   [](const ReplayObject& e, uint32_t id) { return e.id < id; });
        const bool found = it != objects.end() && it->id == o.id;
        if (tag == "cz") {
          if (w.size() != 2 || !found) return fail("removes the object " + w[1] + " that is not there");
          objects.erase(it);
        } else {
          // "co id name x y z hash" for an object new at this check, "co id x y z hash" for a known one.
          const size_t named = w.size() == 7 ? 1 : 0;
          // `named` is also the shift of the words after the id: with a name the position starts
          // at w[3], without one at w[2]. A line of any length other than 6 or 7 words ends here.
          if (w.size() != 6 + named) return fail("bad object line");
          if (named ? !ReplayUnescape(w[2], &o.name) : !found)
            return fail(named ? "bad object name"
                              : "the object " + w[1] + " is not named at its first check");
          if (!named) o.name = it->name;
          uint64_t hash = 0;
          const std::string& h = w[5 + named];
          const auto hr = std::from_chars(h.data(), h.data() + h.size(), hash, 16);
          // Exactly 8 hex digits, so the 64-bit value read above fits the 32 bits it is cast to.
          if (h.size() != 8 || hr.ec != std::errc() || hr.ptr != h.data() + h.size() ||
              !ReplayParseReal(w[2 + named], &o.position.x) ||
              !ReplayParseReal(w[3 + named], &o.position.y) || !ReplayParseReal(w[4 + named], &o.position.z))
            return fail("bad object line");
          o.transformHash = static_cast<uint32_t>(hash);
          if (found)
            *it = std::move(o);
          else
            objects.insert(it, std::move(o));
        }
      } else if (tag == "cs" || tag == "cx") {
        auto it = std::lower_bound(saved.begin(), saved.end(), name,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
        const bool found = it != saved.end() && it->first == name;
        if (tag == "cx") {
          if (w.size() != 2 || !found) return fail("removes the saved key " + w[1] + " that is not there");
          saved.erase(it);
        } else {
          std::string value;
          if (w.size() != 3 || !ReplayUnescape(w[2], &value)) return fail("bad saved entry line");
          // A "cs" line does not say whether its key is new: a known key gets the new value, and
          // an unknown one is inserted where the sorted order wants it.
          if (found)
            it->second = value;
          else
            saved.insert(it, {name, value});
        }
      } else {
        // A plain search, because pools are kept in scene order and not sorted by name. A new pool
        // goes to the end for the same reason.
        auto it = std::find_if(pools.begin(), pools.end(), [&](const auto& p) { return p.first == name; });
        if (tag == "cq") {
          if (w.size() != 2 || it == pools.end())
            return fail("removes the pool " + w[1] + " that is not there");
          pools.erase(it);
        } else {
          int size = 0;
          if (w.size() != 3 || !ReplayParseWhole(w[2], &size) || size < 0) return fail("bad pool line");
          if (it != pools.end())
            it->second = size;
          else
            pools.emplace_back(name, size);
        }
      }
    } else {
      return fail("unknown line '" + line.substr(0, 40) + "'");
    }
  }
  *out = std::move(r);
  return true;
}

bool ReadReplayFile(const std::string& path, ReplayRecording* out, std::string* error) {
  // Opened without waiting: a pipe with no writer would otherwise block here for ever.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  // Asks about the open descriptor and not the path, so what is examined is the very file that is
  // read below, even if the path is replaced meanwhile.
  struct stat st {};
  std::string why;
  if (fstat(fd, &st) != 0)
    why = std::string("cannot read it (") + std::strerror(errno) + ")";
  else if (S_ISDIR(st.st_mode))
    why = "is a directory";
  else if (!S_ISREG(st.st_mode))
    why = "is not a regular file (a pipe or a device); a replay is read from a file";
  else if (st.st_size > static_cast<off_t>(kReplayMaxFileBytes))
    why = "is " + std::to_string(st.st_size) + " bytes, more than a replay may be (" +
          std::to_string(kReplayMaxFileBytes) + ")";
  std::string text;
  if (why.empty()) {
    // Never more than the bound, even from a file that grows while it is read.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    // The buffer is one byte larger than the reported size. A file of 100 bytes fills 100 of 101,
    // and the next read returns 0 and ends the loop without growing the buffer.
    size_t got = 0;
    for (;;) {
      if (got == text.size()) text.resize(std::min(text.size() * 2, kReplayMaxFileBytes + 1));
      // Still full after the resize means the buffer has reached its cap, one byte above the
      // limit. `got` is then over the limit, and the test after the loop reports it.
      if (got == text.size()) break;
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot read it (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (why.empty() && got > kReplayMaxFileBytes)
      why = "grew past " + std::to_string(kReplayMaxFileBytes) + " bytes while it was read";
    // Cuts off the part of the buffer that was not filled. Its zero bytes would otherwise count as
    // text, and ParseReplay would take the last line for a cut one.
    text.resize(got);
  }
  // Reached on every path after a successful open; this is why the errors above are collected in
  // `why` instead of returned at once.
  close(fd);
  if (!why.empty()) {
    *error = path + " " + why;
    return false;
  }
  if (!ParseReplay(text, out, &why)) {
    *error = path + ": " + why;
    return false;
  }
  return true;
}

bool WriteReplayFile(const std::string& path, const ReplayRecording& r, std::string* error) {
  const std::string text = FormatReplay(r);
  return ReplaceFile(path, {{text.data(), text.size()}}, error);
}

// Covers each regular file's name and bytes. Names are relative to `dir`, so the same content
// hashes alike wherever it lies. For a directory that can't be read at all the result is the bare
// hash seed.
uint64_t ContentHash(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
  // Directories are walked in no fixed order; without sorting, the same content could hash
  // differently on two machines.
  std::sort(files.begin(), files.end());
  uint64_t h = kReplayHashSeed;
  std::vector<char> buf(1 << 16);
  for (const std::string& rel : files) {
    h = ReplayHashText(h, rel);
    std::ifstream in(fs::path(dir) / rel, std::ios::binary);
    while (in) {
      // The last read usually comes up short and ends the loop, but its bytes still count: gcount
      // says how many of the buffer are fresh.
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      h = ReplayHashBytes(h, buf.data(), static_cast<size_t>(in.gcount()));
    }
  }
  return h;
}

// --- The store ----------------------------------------------------------------------------

bool SnapshotStore(const SettingsStore& store, std::vector<ReplayStoreEntry>* out, std::string* error) {
  // Finds each key's type by trying: a whole number first, then text, and what is left is taken as
  // a float. On false `out` holds the entries gathered so far.
  out->clear();
  static const std::string kNotText = "\x01wildkeeper-not-text\x02";
  for (const auto& entry : store.SavedEntries()) {
    ReplayStoreEntry e;
    e.key = entry.first;
    int64_t whole = 0;
    if (store.GetInt64(e.key, &whole)) {
      // RestoreStore puts whole numbers back through an int, so a larger value could not be
      // restored as it was and is refused here.
      if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
        *error =
            "the saved key " + e.key + " holds a whole number beyond an int (" + std::to_string(whole) + ")";
        return false;
      }
      e.kind = 'i';
      e.value = std::to_string(whole);
    } else if (std::string text = store.GetString(e.key, kNotText); text != kNotText) {
      e.kind = 't';
      e.value = std::move(text);
    } else {
      e.kind = 'f';
      e.value.clear();
      ReplayAppendFloat(&e.value, store.GetFloat(e.key));
    }
    out->push_back(std::move(e));
  }
  return true;
}

bool RestoreStore(SettingsStore& store, const std::vector<ReplayStoreEntry>& entries, std::string* error) {
  // Opened before the loop so that it spans all the writes. The first bad entry ends the loop,
  // after the Set calls for those before it have been made.
  SettingsStore::Batch batch(&store);
  for (const ReplayStoreEntry& e : entries) {
    if (e.kind == 'i') {
      int v = 0;
      // ParseReplay checks an entry's kind but not whether its value fits, so bad numbers come to
      // light here.
      if (!ReplayParseWhole(e.value, &v)) {
        *error = "the start store's key " + e.key + " has a bad whole number '" + e.value + "'";
        return false;
      }
      store.SetInt(e.key, v);
    } else if (e.kind == 'f') {
      float v = 0;
      if (!ReplayParseReal(e.value, &v)) {
        *error = "the start store's key " + e.key + " has a bad float '" + e.value + "'";
        return false;
      }
      store.SetFloat(e.key, v);
    } else {
      // Text is what remains: ParseReplay lets through no kinds but 'i', 'f' and 't'.
      store.SetString(e.key, e.value);
    }
  }
  return true;
}

// --- The state check ----------------------------------------------------------------------

void SealReplayCheck(ReplayCheck* c) {
  // Computes the five hashes from the check's details alone. Both CaptureReplayCheck and the
  // parser's closeCheck use it, which is what makes their hashes comparable. Any change to the
  // order, the types or the set of hashed fields makes replays recorded earlier fail their checks.
  uint64_t k = ReplayHashValue(kReplayHashSeed, c->hasKeeper);
  // A keeper's absence is hashed as the flag alone, because the position may be left over from an
  // earlier capture.
  if (c->hasKeeper) k = ReplayHashQuat(ReplayHashVec3(k, c->keeperPosition), c->keeperRotation);
  c->keeperHash = k;
  uint64_t objects = kReplayHashSeed;
  // The order of the list counts, so it must be sorted by id both at capture and when read. The
  // position hashed here is the rounded one; `transformHash` stands for the exact values.
  for (const ReplayObject& o : c->objects) {
    objects = ReplayHashValue(objects, o.id);
    objects = ReplayHashText(objects, o.name);
    objects = ReplayHashValue(objects, o.transformHash);
    objects = ReplayHashVec3(objects, o.position);
  }
  c->objectsHash = objects;
  uint64_t b = kReplayHashSeed;
  for (const double v : c->balances) b = ReplayHashValue(b, v);
  c->balancesHash = b;
  uint64_t s = kReplayHashSeed;
  for (const auto& e : c->saved) s = ReplayHashText(ReplayHashText(s, e.first), e.second);
  c->savedHash = s;
  uint64_t pools = kReplayHashSeed;
  for (const auto& p : c->pools) pools = ReplayHashValue(ReplayHashText(pools, p.first), p.second);
  c->poolsHash = pools;
}

// `c` may be reused from check to check: the lists are cleared and the other fields overwritten,
// except the keeper's position and rotation, which are valid only with `hasKeeper`.
void CaptureReplayCheck(World& world, const SettingsStore& store, uint64_t frame, ReplayCheck* c) {
  c->frame = frame;
  c->hasKeeper = false;
  c->objects.clear();
  c->pools.clear();
  for (GameObject* o : world.objects()) {
    if (o->isDestroyed()) continue;
    bool keeper = false, mover = false;
    for (const auto& comp : o->components()) {
      Component* p = comp.get();
      if (!keeper && dynamic_cast<Character_Movement*>(p)) keeper = true;
      if (dynamic_cast<Animal_Communicator*>(p) || dynamic_cast<NavMesh_Agent*>(p)) mover = true;
      // Counted before the test for active objects below, so a pool on an inactive object is
      // included. The instance id in the name keeps apart pools whose objects share a name.
      if (auto* pool = dynamic_cast<Pooling_Objects_Manager*>(p))
        c->pools.emplace_back(o->name() + "#" + std::to_string(o->instanceId()),
                              static_cast<int>(pool->_PoolObjects.size()));
    }
    if (!o->activeInHierarchy()) continue;
    const Transform* t = o->transform();
    // The first active object with a Character_Movement is the keeper and is not listed among the
    // objects, even if it is a mover too. A later one is listed only if it is a mover.
    if (keeper && !c->hasKeeper) {
      c->hasKeeper = true;
      c->keeperPosition = t->position();
      c->keeperRotation = t->rotation();
    } else if (mover) {
      ReplayObject r;
      r.id = o->instanceId();
      r.name = o->name();
      const Vec3 p = t->position();
      // Hashed from the exact position, before the rounding below, so a drift of less than a
      // thousandth still changes the check.
      uint64_t h = ReplayHashVec3(kReplayHashSeed, p);
      h = ReplayHashQuat(h, t->rotation());
      h = ReplayHashVec3(h, t->localScale());
      // Folds the upper half into the lower one, so that all 64 bits affect the 32 that are kept.
      r.transformHash = static_cast<uint32_t>(h ^ (h >> 32));
      // Rounded to three decimals, 1.23456 to 1.235, which keeps the position short in the file.
      // It serves for messages; `transformHash` carries the exact comparison.
      r.position = Vec3(std::round(p.x * 1000.0f) / 1000.0f, std::round(p.y * 1000.0f) / 1000.0f,
                        std::round(p.z * 1000.0f) / 1000.0f);
      c->objects.push_back(std::move(r));
    }
  }
  // By instance id, so that a check lists only the objects that changed since the one before.
  std::sort(c->objects.begin(), c->objects.end(),
            [](const ReplayObject& x, const ReplayObject& y) { return x.id < y.id; });
  c->balances[0] = GameData::Get_Currency();
  c->balances[1] = GameData::Get_Wood();
  c->balances[2] = GameData::Get_Stone();
  c->balances[3] = GameData::Get_Fiber();
  c->saved = store.SavedEntries();
  // Has to come last, since it hashes everything filled in above.
  SealReplayCheck(c);
}

// The hashes decide which kinds are looked into, so both checks must be sealed. Saved data,
// objects and pools give at most kMaxPerKind lines each; equal hashes throughout give an empty
// list.
std::vector<std::string> DescribeCheckDifferences(const ReplayCheck& rec, const ReplayCheck& now) {
  std::vector<std::string> lines;
  constexpr size_t kMaxPerKind = 6;
  if (rec.savedHash != now.savedHash) {
    size_t a = 0, b = 0, n = 0;
    const auto& x = rec.saved;
    const auto& y = now.saved;
    // Walks both key-sorted lists side by side: the smaller key is the one the other side lacks,
    // and equal keys have their values compared.
    while ((a < x.size() || b < y.size()) && n < kMaxPerKind) {
      if (b == y.size() || (a < x.size() && x[a].first < y[b].first)) {
        lines.push_back("saved key " + x[a].first + ": recorded '" + x[a].second +
                        "', missing in the replay");
        ++a, ++n;
      } else if (a == x.size() || y[b].first < x[a].first) {
        lines.push_back("saved key " + y[b].first + ": not recorded, replayed '" + y[b].second + "'");
        ++b, ++n;
      } else {
        if (x[a].second != y[b].second) {
          lines.push_back("saved key " + x[a].first + ": recorded '" + x[a].second + "', replayed '" +
                          y[b].second + "'");
          ++n;
        }
        ++a, ++b;
      }
    }
    if (n == 0) lines.push_back("saved data differs (hash only)");
  }
  if (rec.balancesHash != now.balancesHash) {
    // Compared by bytes, as the hash does it: 0.0 and -0.0 are equal by == but hash differently,
    // and this loop would then name no balance.
    for (int i = 0; i < 4; ++i)
      if (std::memcmp(&rec.balances[i], &now.balances[i], sizeof(double)) != 0)
        lines.push_back(std::string("balance ") + kReplayBalanceNames[i] + ": recorded " +
                        ReplayFloatText(rec.balances[i]) + ", replayed " + ReplayFloatText(now.balances[i]));
  }
  if (rec.keeperHash != now.keeperHash) {
    if (rec.hasKeeper != now.hasKeeper) {
      lines.push_back(std::string("keeper: ") + (rec.hasKeeper ? "recorded, missing in the replay"
                                                               : "not recorded, present in the replay"));
    } else if (rec.keeperPosition != now.keeperPosition) {
      lines.push_back("object keeper: recorded at " + ReplayPositionText(rec.keeperPosition) +
                      ", replayed at " + ReplayPositionText(now.keeperPosition));
    } else {
      lines.push_back("object keeper: same position " + ReplayPositionText(now.keeperPosition) +
                      ", different rotation");
    }
  }
  if (rec.objectsHash != now.objectsHash) {
    // Shared by both loops below, so recorded and unrecorded objects together stay within the
    // limit.
    size_t n = 0;
    auto label = [](const ReplayObject& o) { return o.name + "#" + std::to_string(o.id); };
    for (const ReplayObject& o : rec.objects) {
      if (n >= kMaxPerKind) break;
      const auto it = std::find_if(now.objects.begin(), now.objects.end(),
                                   [&](const ReplayObject& p) { return p.id == o.id; });
      // An id that now carries another name is a different object: it is reported as absent here
      // and as not recorded in the second loop.
      if (it == now.objects.end() || it->name != o.name) {
        lines.push_back("object " + label(o) + ": recorded at " + ReplayPositionText(o.position) +
                        ", absent in the replay");
        ++n;
      } else if (it->transformHash != o.transformHash) {
        lines.push_back("object " + label(o) + ": recorded at " + ReplayPositionText(o.position) +
                        ", replayed at " + ReplayPositionText(it->position) +
                        (it->position == o.position ? " (less than a millimetre apart, or turned)" : ""));
        ++n;
      }
    }
    for (const ReplayObject& p : now.objects) {
      if (n >= kMaxPerKind) break;
      const bool known = std::any_of(rec.objects.begin(), rec.objects.end(),
                                     [&](const ReplayObject& o) { return o.id == p.id && o.name == p.name; });
      if (!known) {
        lines.push_back("object " + label(p) + ": not recorded, replayed at " +
                        ReplayPositionText(p.position));
        ++n;
      }
    }
    if (n == 0) lines.push_back("animals and walkers differ (order)");
  }
  if (rec.poolsHash != now.poolsHash) {
    size_t n = 0;
    for (const auto& p : rec.pools) {
      // Looked up by name and not by index, so pools that merely changed places are not listed;
      // the line about order at the end covers them.
      const auto it =
          std::find_if(now.pools.begin(), now.pools.end(), [&](const auto& q) { return q.first == p.first; });
      if (n < kMaxPerKind && (it == now.pools.end() || it->second != p.second)) {
        lines.push_back(
            "pool " + p.first + ": recorded " + std::to_string(p.second) + " idle, replayed " +
            (it == now.pools.end() ? std::string("no such pool") : std::to_string(it->second) + " idle"));
        ++n;
      }
    }
    for (const auto& q : now.pools) {
      const bool known =
          std::any_of(rec.pools.begin(), rec.pools.end(), [&](const auto& p) { return p.first == q.first; });
      if (n < kMaxPerKind && !known) {
        lines.push_back("pool " + q.first + ": not recorded, replayed " + std::to_string(q.second) + " idle");
        ++n;
      }
    }
    if (n == 0) lines.push_back("pools differ (order)");
  }
  return lines;
}

// --- The recorder -------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(ReplayRecording header) : recording_(std::move(header)) {
  // Only the header fields of the argument are kept; the lists start empty because EndFrame counts
  // positions in `events` from the first call recorded here.
  recording_.events.clear();
  recording_.frames.clear();
  recording_.checks.clear();
  recording_.events.reserve(1 << 16);
  recording_.frames.reserve(1 << 16);
  // From now on input calls reach OnInput through this object's address, so it must stay where it
  // is until the destructor takes the listener away.
  Input::SetListener(this);
}

ReplayRecorder::~ReplayRecorder() {
  // Clears the listener whichever one is set, so two recorders must not overlap: the end of the
  // first would silence the second.
  Input::SetListener(nullptr);
}

void ReplayRecorder::OnInput(const InputEvent& event) {
  // The call belongs to no frame yet. It waits at the end of the list until EndFrame claims
  // everything from `pendingStart_` on.
  recording_.events.push_back(event);
}

void ReplayRecorder::EndFrame(float dt) {
  // Claims the calls since the last EndFrame, the range [pendingStart_, end). If frame 1 made one
  // call, it owns event 0 and `pendingStart_` is 1. If frame 2 makes the same call, event 1 is
  // dropped again and frame 1's entry is repeated, so an idle stretch takes no further memory.
  const auto end = static_cast<uint32_t>(recording_.events.size());
  const uint32_t count = end - pendingStart_;
  ++frames_;
  auto& frames = recording_.frames;
  if (!frames.empty() && ReplaySameCalls(recording_, frames.back(), pendingStart_, count)) {
    // The list shrinks back to `pendingStart_`, which therefore stays right for the next frame
    // without being moved.
    recording_.events.resize(pendingStart_);  // the frame shares the calls of the one before
    if (frames.back().dt == dt) {
      ++frames.back().repeat;
      return;
    }
    // The same calls at another frame time need an entry of their own. The copy points at the same
    // events as the one before, but its repeat count must start again at 1.
    ReplayFrame f = frames.back();
    f.dt = dt;
    f.repeat = 1;
    frames.push_back(f);
    return;
  }
  ReplayFrame f;
  f.dt = dt;
  f.firstEvent = pendingStart_;
  f.eventCount = count;
  pendingStart_ = end;
  frames.push_back(f);
}
