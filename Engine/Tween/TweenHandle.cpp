// Fluent options of one tween, checked against the slot's generation on every call.
#include "Engine/Tween/TweenHandle.h"

#include <algorithm>

// Resolves the handle to its slot, or to null once the tween has ended or if the handle is empty.
// Every option goes through this check first, so a stale handle cannot touch a newer tween in the
// same slot. The setters return the handle itself so that calls can be chained.
TweenState* TweenHandle::Live() const {
  return system_ ? system_->Live(index_, generation_) : nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenState* s = Live()) s->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenState* s = Live()) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (TweenState* s = Live()) {
    // Any negative count means endless, and 0 plays once.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetId(int id) {
  // Goes through the system because the id is also kept in a separate search array.
  if (Live()) system_->SetId(index_, id);
  return *this;
}

TweenHandle& TweenHandle::OnStart(TweenCallback f) {
  if (Live()) system_->Callbacks(index_).onStart = std::move(f);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(TweenCallback f) {
  if (Live()) system_->Callbacks(index_).onUpdate = std::move(f);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback f) {
  if (Live()) system_->Callbacks(index_).onComplete = std::move(f);
  return *this;
}

bool TweenHandle::IsActive() const {
  return Live() != nullptr;
}

void TweenHandle::Kill() {
  if (Live()) system_->Kill(index_);
}
