// Clip parsing and sampling, and the loader for Content/Clips/*.clip.json.
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>

#include "Engine/Reflect/Content.h"

namespace {

// Cuts at the first dot, not the last, because the extension has two parts:
// "Content/Clips/walk.clip.json" gives "walk".
std::string StemOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

float Number(const Json& v, LoadContext& ctx, const char* what) {
  // Whole numbers pass too, so 1 is as good as 1.0. The readers here count on Fail not returning:
  // the next line takes the value as a number.
  if (!v.is_number()) ctx.Fail(std::string("expected a number for ") + what);
  return v.get<float>();
}

Vec3 Vector(const Json& v, LoadContext& ctx) {
  if (!v.is_array() || v.size() != 3) ctx.Fail("expected [x, y, z]");
  return Vec3(Number(v[0], ctx, "x"), Number(v[1], ctx, "y"), Number(v[2], ctx, "z"));
}

void ReadKeys(const Json& v, std::vector<AnimationClip::Key>& out, LoadContext& ctx) {
  if (!v.is_array() || v.empty()) ctx.Fail("expected a non-empty list of [time, [x, y, z]] keys");
  for (const Json& k : v) {
    if (!k.is_array() || k.size() != 2) ctx.Fail("expected a key [time, [x, y, z]]");
    out.push_back({Number(k[0], ctx, "a key time"), Vector(k[1], ctx)});
  }
  // SampleKeys needs ascending times, while the file may list keys in any order. The stable sort
  // keeps keys of equal time in file order, so a pair at 1.0 makes a jump: the first value holds
  // at 1.0 and the second applies just after it.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation, before any content is loaded from main.
[[maybe_unused]] const bool kClipLoader = [] {
  AssetDatabase::RegisterLoader(".clip.json", [](const std::string& path, const Json& doc, LoadContext& ctx) {
    return std::unique_ptr<Asset>(AnimationClip::FromJson(path, doc, ctx));
  });
  return true;
}();

}  // namespace

// A length of zero or less becomes 0.001, so a clip built in code has a positive length. FromJson
// sets length_ itself and rejects such values.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop) {}

// The reference is good only until the next AddTrack, which may move the tracks. Set the channel
// bits along with the keys, because SampleTrack ignores a channel whose bit is clear.
AnimationClip::Track& AnimationClip::AddTrack(const std::string& part) {
  tracks_.push_back(Track{});
  tracks_.back().part = part;
  return tracks_.back();
}

// Sorting on each call keeps events in time order, with equal times in the order they were added.
// Unlike FromJson, it does not check the time against the length.
void AnimationClip::AddEvent(float time, std::string call) {
  events_.push_back({time, std::move(call)});
  std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const std::string& path, const Json& doc, LoadContext& ctx) {
  if (!doc.is_object()) ctx.Fail("a clip is an object with \"length\" and \"tracks\"");
  auto clip = std::make_unique<AnimationClip>();
  clip->name_ = StemOf(path);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    // Each PushField is matched by a PopField, so that an error can name its place, such as the
    // rotation of track [2]. A new branch must keep the pairs balanced.
    ctx.PushField(key);
    if (key == "length") {
      clip->length_ = Number(*it, ctx, "length");
      if (clip->length_ <= 0) ctx.Fail("length must be above zero");
    } else if (key == "loop") {
      if (!it->is_boolean()) ctx.Fail("expected true or false");
      clip->loop_ = it->get<bool>();
    } else if (key == "interpolation") {
      if (*it == "smooth") {
        clip->smooth_ = true;
      } else if (*it == "linear") {
        clip->smooth_ = false;
      } else {
        ctx.Fail("expected \"smooth\" or \"linear\"");
      }
    } else if (key == "tracks") {
      if (!it->is_array()) ctx.Fail("expected a list of tracks");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& t = (*it)[i];
        ctx.PushField("[" + std::to_string(i) + "]");
        if (!t.is_object() || !t.contains("part") || !t["part"].is_string()) ctx.Fail("a track needs a \"part\" name");
        Track track;
        track.part = t["part"].get<std::string>();
        for (auto f = t.begin(); f != t.end(); ++f) {
          if (f.key() == "part") continue;
          ctx.PushField(f.key());
          if (f.key() == "rotation") {
            ReadKeys(*f, track.rotation, ctx);
            track.channels |= kRotation;
          } else if (f.key() == "position") {
            ReadKeys(*f, track.position, ctx);
            track.channels |= kPosition;
          } else if (f.key() == "scale") {
            ReadKeys(*f, track.scale, ctx);
            track.channels |= kScale;
          } else {
            ctx.Fail("unknown track channel (rotation, position or scale)");
          }
          ctx.PopField();
        }
        clip->tracks_.push_back(std::move(track));
        ctx.PopField();
      }
    } else if (key == "events") {
      if (!it->is_array()) ctx.Fail("expected a list of events");
      for (const Json& e : *it) {
        if (!e.is_object() || !e.contains("time") || !e.contains("call") || !e["call"].is_string())
          ctx.Fail("an event is {\"time\": seconds, \"call\": \"<operation>\"}");
        clip->events_.push_back({Number(e["time"], ctx, "time"), e["call"].get<std::string>()});
      }
    } else {
      ctx.Fail("unknown clip field");
    }
    ctx.PopField();
  }
  // Checked after the loop because the events may be read before the length. Both ends are
  // allowed: with a length of 1.5, events at 0 and 1.5 pass and one at 1.6 fails.
  for (const Event& e : clip->events_)
    if (e.time < 0 || e.time > clip->length_) ctx.Fail("event \"" + e.call + "\" lies outside the clip");
  std::stable_sort(clip->events_.begin(), clip->events_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return clip;
}

// Holds the first and last values outside the keyed range instead of extrapolating. Those two
// early returns also keep the scan in bounds: past them t lies between two keys, so a key at or
// after t exists.
Vec3 AnimationClip::SampleKeys(const std::vector<Key>& keys, float t, const Vec3& fallback) const {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Clips hold a handful of keys per channel: a linear scan beats a search here.
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  const float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  // With keys 0 at 0 s and 90 at 2 s, t = 0.5 gives u = 0.25 and a value of 22.5. Smoothing turns
  // u into 0.15625 and the value into about 14.06.
  if (smooth_) u = u * u * (3.0f - 2.0f * u);  // ease in and out of each key: reads as weight
  return a.value + (b.value - a.value) * u;
}

// Writes only the channels the track has, so the caller must fill `out` with the pose to keep for
// the others. Rotation is blended as angles and converted afterwards: keys from 0 to 360 make a
// full turn, where blending the end rotations would stand still.
void AnimationClip::SampleTrack(size_t i, float t, PartPose& out) const {
  const Track& track = tracks_[i];
  if (track.channels & kRotation) out.rotation = Math::Euler(SampleKeys(track.rotation, t, Vec3(0)));
  if (track.channels & kPosition) out.position = SampleKeys(track.position, t, Vec3(0));
  if (track.channels & kScale) out.scale = SampleKeys(track.scale, t, Vec3(1));
}
