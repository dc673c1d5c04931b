// A controller (an "animation set"): parameters, states and the transitions between them.
// Loaded from Content/Controllers/*.controller.json and shared by every animator that uses it:
//
//   {"parameters": {"State": "int", "Blend": "float", "Death": "bool", "Hit": "trigger",
//                   "Walkable": {"type": "float", "default": 1}},
//    "default": "Locomotion",
//    "swapFade": 0.1,                       // blend-in when an animator switches to this set
//    "states": [
//      {"name": "Attack", "clip": "Clips/Biped_Swing.clip.json", "speed": 1},
//      {"name": "Locomotion", "blend": "Blend",
//       "motions": [[0, "Clips/Biped_Idle.clip.json"], [1, "Clips/Biped_Run.clip.json"]]}],
//    "transitions": [
//      {"from": "Any", "to": "Attack", "fade": 0.1, "when": ["State == 1", "Shift"]},
//      {"from": "Attack", "to": "Locomotion", "fade": 0.2, "exitTime": 1}]}
//
// Conditions: "<param>" (bool true or trigger set), "!<param>" (bool false), or
// "<param> <op> <number>" with op one of == != > <. A transition fires when all of its
// conditions hold and, with an exit time, once the state's normalized time has reached it.
// Any-state transitions are checked first, in file order; they do not re-enter the state that
// is already playing unless "toSelf" is true. Triggers a transition tests are consumed by it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Reflect/Asset.h"
#include "Engine/Reflect/Json.h"

class AnimationClip;
class LoadContext;

class AnimatorController : public Asset {
 public:
  enum class ParamType : uint8_t { Float, Int, Bool, Trigger };
  enum class Test : uint8_t { True, False, Equals, NotEqual, Greater, Less };

  struct Parameter {
    std::string name;
    uint32_t hash = 0;
    ParamType type = ParamType::Float;
    float defaultValue = 0;
  };
  struct Condition {
    int parameter = -1;
    Test test = Test::True;
    float value = 0;
  };
  struct Motion {
    int clip = -1;  // index into clips()
    float threshold = 0;
  };
  struct State {
    std::string name;
    std::vector<Motion> motions;  // one for a clip state; sorted by threshold for a blend
    int blendParameter = -1;      // float parameter of a 1-D blend, or -1
    float speed = 1;
  };
  struct Transition {
    int from = kAnyState;
    int to = 0;
    float fade = 0.1f;     // cross-fade seconds
    float exitTime = -1;   // normalized time the source must reach; < 0: none
    bool toSelf = false;   // any-state only: may restart the state already playing
    std::vector<Condition> conditions;
  };
  static constexpr int kAnyState = -1;

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  const std::vector<const AnimationClip*>& clips() const { return clips_; }
  int defaultState() const { return defaultState_; }
  float swapFade() const { return swapFade_; }
  int FindParameter(uint32_t hash) const;
  int FindState(std::string_view name) const;

  static std::unique_ptr<AnimatorController> FromJson(const std::string& path, const Json& doc, LoadContext& ctx);

  // How much an animator's bind lists hold for this set. Every set loaded from content widens
  // largestLoaded(), so an animator can size its lists once at load for any set it may be
  // switched to later, and a switch during play allocates nothing.
  struct Footprint {
    size_t parameters = 0;
    size_t clips = 0;
    size_t tracksPerClip = 0;  // most tracks of one clip
    size_t eventsPerClip = 0;  // most events of one clip
    size_t events = 0;         // events of all clips
    size_t partNames = 0;      // distinct part names over all clips
  };
  Footprint footprint() const;
  static const Footprint& largestLoaded();

  // Building controllers in code (tests, benchmarks).
  int AddParameter(const std::string& name, ParamType type, float defaultValue = 0);
  int AddClipState(const std::string& name, const AnimationClip* clip, float speed = 1);
  int AddBlendState(const std::string& name, const std::string& parameter,
                    const std::vector<std::pair<float, const AnimationClip*>>& motions, float speed = 1);
  // `when` uses the condition syntax of the file format; throws std::invalid_argument on errors.
  Transition& AddTransition(int from, int to, float fade, const std::vector<std::string>& when,
                            float exitTime = -1);
  void SetDefaultState(int s) { defaultState_ = s; }
  void SetSwapFade(float f) { swapFade_ = f; }

 private:
  int ClipIndex(const AnimationClip* clip);
  // Parses one condition; returns an error message, empty on success.
  std::string ParseCondition(const std::string& text, Condition& out) const;

  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<const AnimationClip*> clips_;
  int defaultState_ = 0;
  float swapFade_ = 0.1f;
};

// FNV-1a of a parameter name: parameters are looked up by this number, never by text.
constexpr uint32_t AnimatorHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}
