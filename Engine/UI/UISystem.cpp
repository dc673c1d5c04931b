// UISystem: layout walk shared by input routing and drawing.
#include "Engine/UI/UISystem.h"

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/PointerHandler.h"
#include "Engine/UI/UIBatch.h"

UISystem::UISystem() {
  canvases_.reserve(8);
  handlers_.reserve(64);
}

void UISystem::PhysicsStep(float /*dt*/) { ProcessInput(); }

void UISystem::AddCanvas(Canvas* c) {
  RemoveCanvas(c);
  auto at = canvases_.begin();
  while (at != canvases_.end() && (*at)->sortingOrder <= c->sortingOrder) ++at;
  canvases_.insert(at, c);
}

void UISystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UISystem::Forget(PointerHandler* h) {
  int w = 0;
  for (int i = 0; i < pressCount_; ++i)
    if (presses_[i].handler != h) presses_[w++] = presses_[i];
  pressCount_ = w;
  handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), h), handlers_.end());
}

void UISystem::Walk(GameObject* obj, const Rect& space, const UIMapping& map, float scale, UIBatch* batch,
                    bool root) {
  if (!obj->activeInHierarchy()) return;
  Rect local = space;
  UIMapping m = map;
  if (!root) {
    if (obj->GetComponent<Canvas>()) return;  // a nested canvas lays itself out
    if (const RectTransform* rt = obj->GetComponent<RectTransform>()) {
      local = rt->ComputeLocalRect(space);
      m = rt->ComputeMapping(local, map);
    }
  }
  const Vec2 a = m.Apply(local.min()) * scale;
  const Vec2 size = local.size() * m.scale * scale;
  const Rect px(a.x, a.y, size.x, size.y);
  for (const auto& c : obj->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (batch) {
      if (const auto* g = dynamic_cast<const Graphic*>(c.get())) {
        batch->SetTint(g->tint);
        g->Draw(*batch, px, m.scale * scale);
      }
    } else if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
      h->screenRect_ = px;
      handlers_.push_back(h);
    }
  }
  for (Transform* child : obj->transform()->children()) Walk(child->gameObject(), local, m, scale, batch, false);
}

PointerHandler* UISystem::HitTop(Vec2 px) const {
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
    if ((*it)->HitTest(px)) return *it;
  return nullptr;
}

void UISystem::ProcessInput() {
  handlers_.clear();
  const int w = Input::screenWidth(), h = Input::screenHeight();
  for (Canvas* c : canvases_)
    Walk(c->gameObject(), c->CanvasRectFor(w, h), UIMapping{}, c->ScaleFactor(w, h), nullptr, true);

  // Presses whose finger has gone (input released wholesale) end off their element.
  for (int i = 0; i < pressCount_;) {
    bool alive = false;
    for (int t = 0; t < Input::touchCount(); ++t) alive |= Input::GetTouch(t).fingerId == presses_[i].fingerId;
    if (alive) {
      ++i;
      continue;
    }
    PointerHandler* gone = presses_[i].handler;
    presses_[i] = presses_[--pressCount_];
    gone->OnPointerUp(PointerEvent{}, false);
  }

  for (int t = 0; t < Input::touchCount(); ++t) {
    const Touch& touch = Input::GetTouch(t);
    const PointerEvent e{touch.fingerId, touch.position};
    int held = -1;
    for (int i = 0; i < pressCount_; ++i)
      if (presses_[i].fingerId == touch.fingerId) held = i;
    switch (touch.phase) {
      case TouchPhase::Began:
        if (held >= 0) {  // seen already (frames stepped without new input)
          presses_[held].handler->OnDrag(e);
        } else if (PointerHandler* top = HitTop(touch.position)) {
          if (pressCount_ < Input::kMaxTouches) presses_[pressCount_++] = Press{touch.fingerId, top};
          top->OnPointerDown(e);
        }
        break;
      case TouchPhase::Moved:
        if (held >= 0) presses_[held].handler->OnDrag(e);
        break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (held >= 0) {
          PointerHandler* hnd = presses_[held].handler;
          presses_[held] = presses_[--pressCount_];
          hnd->OnPointerUp(e, touch.phase == TouchPhase::Ended && hnd->HitTest(touch.position));
        }
        break;
    }
  }
}

void UISystem::Draw(UIBatch& batch, int w, int h) {
  for (Canvas* c : canvases_)
    Walk(c->gameObject(), c->CanvasRectFor(w, h), UIMapping{}, c->ScaleFactor(w, h), &batch, true);
  batch.SetTint(Color(1, 1, 1, 1));
}
