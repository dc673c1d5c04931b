// UISystem: cached canvas trees, layout of what changed, input routing and drawing.
#include "Engine/UI/UISystem.h"

#include <algorithm>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/PointerHandler.h"
#include "Engine/UI/UIBatch.h"

namespace {
// Grows whenever a UI component is made or freed, in any World.
uint64_t gStructure = 1;
}  // namespace

void UISystem::NoteStructureChange() {
  ++gStructure;
}
uint64_t UISystem::structureSerial() {
  return gStructure;
}

UISystem::UISystem() {
  canvases_.reserve(8);
  trees_.reserve(8);
  nodes_.reserve(256);
  graphics_.reserve(256);
  handlerRefs_.reserve(64);
  handlers_.reserve(64);
}

void UISystem::PhysicsStep(float /*dt*/) {
  ProcessInput();
}

void UISystem::AddCanvas(Canvas* c) {
  RemoveCanvas(c);
  auto at = canvases_.begin();
  while (at != canvases_.end() && (*at)->sortingOrder <= c->sortingOrder) ++at;
  canvases_.insert(at, c);
  treesDirty_ = true;
}

void UISystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
  treesDirty_ = true;
}

void UISystem::Forget(PointerHandler* h) {
  int w = 0;
  for (int i = 0; i < pressCount_; ++i)
    if (presses_[i].handler != h) presses_[w++] = presses_[i];
  pressCount_ = w;
  handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), h), handlers_.end());
}

// --- Cached trees --------------------------------------------------------------------------

// Whether `obj` and everything below it is what the tree holds from node `at` on; `at` moves
// past the subtree. Only live objects are read: cached pointers are compared, never followed.
bool UISystem::Matches(const GameObject* obj, int& at) const {
  if (at >= static_cast<int>(nodes_.size())) return false;
  const Node& n = nodes_[static_cast<size_t>(at)];
  if (n.obj != obj || n.instanceId != obj->instanceId() ||
      n.componentCount != static_cast<int>(obj->components().size()) ||
      n.childCount != obj->transform()->childCount())
    return false;
  ++at;
  if (n.end == at) {
    // A leaf as cached: either it has no children, or it is a nested canvas (laid out alone),
    // whose children are not part of this tree.
    return true;
  }
  for (const Transform* child : obj->transform()->children())
    if (!Matches(child->gameObject(), at)) return false;
  return at == n.end;
}

bool UISystem::TreesMatchHierarchy() const {
  if (trees_.size() != canvases_.size()) return false;
  for (size_t i = 0; i < trees_.size(); ++i) {
    const Tree& t = trees_[i];
    if (t.canvas != canvases_[i]) return false;
    int at = t.first;
    if (!Matches(t.canvas->gameObject(), at) || at != t.end) return false;
  }
  return true;
}

void UISystem::Add(GameObject* obj, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  Node n;
  n.obj = obj;
  n.instanceId = obj->instanceId();
  n.parent = parent;
  n.childCount = obj->transform()->childCount();
  n.componentCount = static_cast<int>(obj->components().size());
  n.firstGraphic = static_cast<int>(graphics_.size());
  n.firstHandler = static_cast<int>(handlerRefs_.size());
  const bool root = parent < 0;
  bool nestedCanvas = false;
  for (const auto& c : obj->components()) {
    Component* comp = c.get();
    if (auto* g = dynamic_cast<Graphic*>(comp)) {
      graphics_.push_back(g);
    } else if (auto* h = dynamic_cast<PointerHandler*>(comp)) {
      handlerRefs_.push_back(h);
    } else if (auto* r = dynamic_cast<RectTransform*>(comp)) {
      if (!n.rect && !root) n.rect = r;  // a canvas root covers the screen whatever its rect says
    } else if (!root && dynamic_cast<Canvas*>(comp)) {
      nestedCanvas = true;
    }
  }
  if (nestedCanvas) {
    // A nested canvas lays itself out: it stays in this tree only as a leaf that draws nothing.
    graphics_.resize(static_cast<size_t>(n.firstGraphic));
    handlerRefs_.resize(static_cast<size_t>(n.firstHandler));
    n.rect = nullptr;
  }
  n.graphicCount = static_cast<int>(graphics_.size()) - n.firstGraphic;
  n.handlerCount = static_cast<int>(handlerRefs_.size()) - n.firstHandler;
  nodes_[static_cast<size_t>(index)] = n;
  if (!nestedCanvas)
    for (Transform* child : obj->transform()->children()) Add(child->gameObject(), index);
  nodes_[static_cast<size_t>(index)].end = static_cast<int>(nodes_.size());
}

void UISystem::BuildTrees() {
  ++treeBuilds_;
  trees_.clear();
  nodes_.clear();
  graphics_.clear();
  handlerRefs_.clear();
  for (Canvas* c : canvases_) {
    Tree t;
    t.canvas = c;
    t.first = static_cast<int>(nodes_.size());
    Add(c->gameObject(), -1);
    t.end = static_cast<int>(nodes_.size());
    trees_.push_back(t);
  }
  // The handlers listed for the last hit test may be gone.
  handlers_.clear();
}

// --- Layout --------------------------------------------------------------------------------

void UISystem::LayOut(Tree& t, int w, int h) {
  Canvas& canvas = *t.canvas;
  const float scale = canvas.ScaleFactor(w, h);
  const bool screenChanged = w != t.width || h != t.height ||
                             canvas.referenceResolution != t.referenceResolution || scale != t.scale;
  t.width = w;
  t.height = h;
  t.referenceResolution = canvas.referenceResolution;
  t.scale = scale;
  for (int i = t.first; i < t.end;) {
    Node& n = nodes_[static_cast<size_t>(i)];
    if (!n.obj->activeInHierarchy()) {
      // Laid out again when it shows again: its parent may have moved meanwhile.
      n.valid = false;
      i = n.end;
      continue;
    }
    const Node* parent = n.parent >= 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
    LayoutKey key{};
    if (n.rect) {
      const RectTransform& r = *n.rect;
      const Vec3& s = n.obj->transform()->localScale();
      key = LayoutKey{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, Vec2(s.x, s.y)};
    }
    n.changed = !n.valid || (parent ? parent->changed : screenChanged) || !(key == n.key);
    if (n.changed) {
      ++layoutComputations_;
      n.key = key;
      n.valid = true;
      if (!parent) {
        n.local = canvas.CanvasRectFor(w, h);
        n.map = UIMapping{};
      } else if (n.rect) {
        n.local = n.rect->ComputeLocalRect(parent->local);
        n.map = n.rect->ComputeMapping(n.local, parent->map);
      } else {
        n.local = parent->local;
        n.map = parent->map;
      }
      const Vec2 a = n.map.Apply(n.local.min()) * scale;
      const Vec2 size = n.local.size() * n.map.scale * scale;
      n.px = Rect(a.x, a.y, size.x, size.y);
    }
    ++i;
  }
}

void UISystem::Prepare(int w, int h) {
  if (treesDirty_ || seenStructure_ != gStructure || !TreesMatchHierarchy()) {
    BuildTrees();
    treesDirty_ = false;
    seenStructure_ = gStructure;
  }
  for (Tree& t : trees_) LayOut(t, w, h);
}

// --- Input ---------------------------------------------------------------------------------

void UISystem::PrepareHitTest() {
  ++hitTestPasses_;
  Prepare(Input::screenWidth(), Input::screenHeight());
  handlers_.clear();
  for (const Tree& t : trees_) {
    for (int i = t.first; i < t.end;) {
      const Node& n = nodes_[static_cast<size_t>(i)];
      if (!n.obj->activeInHierarchy()) {
        i = n.end;
        continue;
      }
      for (int k = 0; k < n.handlerCount; ++k) {
        PointerHandler* h = handlerRefs_[static_cast<size_t>(n.firstHandler + k)];
        if (!h->isActiveAndEnabled()) continue;
        h->screenRect_ = n.px;
        handlers_.push_back(h);
      }
      ++i;
    }
  }
}

PointerHandler* UISystem::HitTop(Vec2 px) const {
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
    if ((*it)->HitTest(px)) return *it;
  return nullptr;
}

void UISystem::ProcessInput() {
  const int touches = Input::touchCount();
  if (touches == 0 && pressCount_ == 0) return;  // nothing to route

  // Presses whose finger has gone (input released wholesale) end off their element.
  for (int i = 0; i < pressCount_;) {
    bool alive = false;
    for (int t = 0; t < touches; ++t) alive |= Input::GetTouch(t).fingerId == presses_[i].fingerId;
    if (alive) {
      ++i;
      continue;
    }
    PointerHandler* gone = presses_[i].handler;
    presses_[i] = presses_[--pressCount_];
    gone->OnPointerUp(PointerEvent{}, false);
  }

  // A finger going down needs the element under it, one coming up whether it is still over
  // its element: only then is the UI laid out and hit-tested.
  bool hitTested = false;
  auto hitTest = [&] {
    if (!hitTested) PrepareHitTest();
    hitTested = true;
  };
  for (int t = 0; t < touches; ++t) {
    const Touch& touch = Input::GetTouch(t);
    const PointerEvent e{touch.fingerId, touch.position};
    int held = -1;
    for (int i = 0; i < pressCount_; ++i)
      if (presses_[i].fingerId == touch.fingerId) held = i;
    switch (touch.phase) {
      case TouchPhase::Began:
        if (held >= 0) {  // seen already (frames stepped without new input)
          presses_[held].handler->OnDrag(e);
        } else {
          hitTest();
          if (PointerHandler* top = HitTop(touch.position)) {
            if (pressCount_ < Input::kMaxTouches) presses_[pressCount_++] = Press{touch.fingerId, top};
            top->OnPointerDown(e);
          }
        }
        break;
      case TouchPhase::Moved:
        if (held >= 0) presses_[held].handler->OnDrag(e);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (held >= 0) {
          hitTest();
          PointerHandler* hnd = presses_[held].handler;
          presses_[held] = presses_[--pressCount_];
          hnd->OnPointerUp(e, touch.phase == TouchPhase::Ended && hnd->HitTest(touch.position));
        }
        break;
    }
  }
}

// --- Drawing -------------------------------------------------------------------------------

void UISystem::Draw(UIBatch& batch, int w, int h) {
  Prepare(w, h);
  for (const Tree& t : trees_) {
    if (!t.canvas->drawn) continue;
    for (int i = t.first; i < t.end;) {
      const Node& n = nodes_[static_cast<size_t>(i)];
      if (!n.obj->activeInHierarchy()) {
        i = n.end;
        continue;
      }
      for (int k = 0; k < n.graphicCount; ++k) {
        const Graphic* g = graphics_[static_cast<size_t>(n.firstGraphic + k)];
        if (!g->isActiveAndEnabled()) continue;
        batch.SetTint(g->tint);
        g->Draw(batch, n.px, n.map.scale * t.scale);
      }
      ++i;
    }
  }
  batch.SetTint(Color(1, 1, 1, 1));
}
