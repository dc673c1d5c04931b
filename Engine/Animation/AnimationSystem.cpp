// The list of live animators and the per-frame evaluation pass.
#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Render/Camera.h"

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) return;
  if (animators_.capacity() == 0) animators_.reserve(128);
  animators_.push_back(a);
  ++live_;
}

void AnimationSystem::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  // Events may disable animators during the pass: leave a hole and compact afterwards.
  *it = nullptr;
  --live_;
  holes_ = true;
  if (!iterating_) Compact();
}

void AnimationSystem::Compact() {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  holes_ = false;
}

void AnimationSystem::AfterUpdate(float dt) {
  iterating_ = true;
  ViewVolume view;
  const Camera* camera = Camera::main();
  const bool canCull = camera && camera->GetViewVolume(view);
  culled_ = 0;
  // Index loop: an event may enable another animator, which is appended and runs this frame.
  for (size_t i = 0; i < animators_.size(); ++i) {
    // The view test reads each animator's transform: ask for it (and the animator) a few ahead.
    if (i + 8 < animators_.size())
      if (const Animator* ahead = animators_[i + 8]) __builtin_prefetch(ahead->transform());
    if (i + 4 < animators_.size())
      if (const Animator* ahead = animators_[i + 4]) ahead->transform()->Prefetch();
    if (Animator* a = animators_[i]) {
      const bool inView = !canCull || a->cullingMode == Animator::CullingMode::AlwaysAnimate ||
                          view.Sees(a->transform()->position(), std::max(a->cullingRadius, 0.0f));
      a->Evaluate(dt, inView);
      culled_ += !inView;
    }
  }
  iterating_ = false;
  if (holes_) Compact();
}

void AnimationSystem::OnSceneUnloaded() {
  // Every animator of the old scene was disabled, which removed it; nothing should be left
  // apart from animators on objects that survive the scene change.
  if (holes_) Compact();
}
