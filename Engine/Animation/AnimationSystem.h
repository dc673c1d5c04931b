// Evaluates every enabled Animator once per frame, after the per-frame pass and the tweens
// and before the late pass (camera follow sees the animated pose). Animators that cull are
// told whether their object is in the main camera's view, as that camera stands this frame.
#pragma once

#include <vector>

#include "Engine/Core/World.h"

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  int order() const override { return 400; }
  void AfterUpdate(float dt) override;
  void OnSceneUnloaded() override;

  void Add(Animator* a);
  void Remove(Animator* a);
  size_t animatorCount() const { return live_; }
  // Animators that left their parts alone in the last pass.
  size_t culledCount() const { return culled_; }

 private:
  void Compact();

  std::vector<Animator*> animators_;  // removed entries become null until compacted
  size_t live_ = 0;
  size_t culled_ = 0;
  bool iterating_ = false;
  bool holes_ = false;
};
