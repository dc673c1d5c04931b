// Keeps the keeper in sight: every tall part of the scenery (a tree's crown, the park gate's
// beam, the counter's awning) that stands between the camera and the keeper fades to
// see-through, and comes back once the keeper has walked clear. Only the parts in the way fade,
// so a tree the keeper walks behind keeps its trunk. The scenery is the scene's meshes, read again
// every few seconds when objects have come (scenery is switched off and on, never destroyed,
// while the scene lasts); characters, animals and anything animated are never faded.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class Camera;
class MeshRenderer;
class Transform;

class Camera_Occlusion_Fade : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  Camera* _Camera = nullptr;     // looked up when not authored
  Transform* _Target = nullptr;  // the keeper
  float _FadeAlpha = 0.3f;       // how see-through a hiding model gets
  float _FadeSpeed = 5.0f;       // alpha change per second, both ways
  float _Radius = 0.45f;         // the keeper's width around the sight lines
  float _MinHeight = 1.5f;       // models lower than this never hide the keeper

 private:
  struct Occluder {
    MeshRenderer* part;
    Vec3 lo, hi;  // world bounds, measured when the model is first seen active
    bool measured;
    bool wasActive;
  };
  void Scan();
  void Measure(Occluder& o) const;
  bool Hides(const Occluder& o, const Vec3& from, const Vec3& to) const;

  static constexpr int kRemeasurePerFrame = 16;
  std::vector<Occluder> occluders_;
  size_t remeasure_ = 0;
  static constexpr float kRescanSeconds = 2.0f;
  float rescanIn_ = kRescanSeconds;
  size_t scannedObjects_ = 0;
};
