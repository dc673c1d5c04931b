// A clip: key frames on the local rotation (Euler degrees), position and scale of named parts,
// plus events that call a named operation at a time. Loaded from Content/Clips/*.clip.json:
//
//   {"length": 0.8, "loop": true, "interpolation": "smooth" | "linear",
//    "tracks": [{"part": "Leg_L", "rotation": [[0, [25, 0, 0]], [0.4, [-25, 0, 0]], ...],
//                "position": [[t, [x, y, z]], ...], "scale": [[t, [x, y, z]], ...]}],
//    "events": [{"time": 0.2, "call": "Play_FootStepsSound"}]}
//
// Values are relative to the part's rest pose (the pose its model gives it): rotations apply
// on top of the rest rotation, positions add to the rest position, scales multiply the rest
// scale. That is what lets one clip serve every species of a body plan.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Reflect/Asset.h"
#include "Engine/Reflect/Json.h"

class LoadContext;

// One part's offset from its rest pose; blended by the animator.
struct PartPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

class AnimationClip : public Asset {
 public:
  enum Channel : uint8_t { kRotation = 1, kPosition = 2, kScale = 4 };

  struct Key {
    float time;
    Vec3 value;
  };
  struct Track {
    std::string part;
    std::vector<Key> rotation;  // Euler degrees, so swings past 180 degrees stay as authored
    std::vector<Key> position;
    std::vector<Key> scale;
    uint8_t channels = 0;  // Channel bits present

    // Appending keys in code; keys go in time order.
    Track& Rotation(float t, const Vec3& deg) { return Push(rotation, kRotation, t, deg); }
    Track& Position(float t, const Vec3& p) { return Push(position, kPosition, t, p); }
    Track& Scale(float t, const Vec3& s) { return Push(scale, kScale, t, s); }

   private:
    Track& Push(std::vector<Key>& keys, uint8_t channel, float t, const Vec3& v) {
      keys.push_back({t, v});
      channels |= channel;
      return *this;
    }
  };
  struct Event {
    float time;
    std::string call;
  };

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<Event>& events() const { return events_; }  // sorted by time

  // Samples track `i` at clip time `t` (already wrapped or clamped into [0, length]).
  void SampleTrack(size_t i, float t, PartPose& out) const;

  // Parses a clip document; malformed data fails the load through `ctx`.
  static std::unique_ptr<AnimationClip> FromJson(const std::string& path, const Json& doc, LoadContext& ctx);

  // Building clips in code (tests, benchmarks).
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop);
  Track& AddTrack(const std::string& part);
  void AddEvent(float time, std::string call);
  void SetSmooth(bool smooth) { smooth_ = smooth; }

 private:
  Vec3 SampleKeys(const std::vector<Key>& keys, float t, const Vec3& fallback) const;

  std::string name_;
  float length_ = 1.0f;
  bool loop_ = true;
  bool smooth_ = true;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
};
