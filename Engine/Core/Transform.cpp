// Transform hierarchy, the engine-wide node array and world-matrix caching.
#include "Engine/Core/Transform.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "Engine/Core/GameObject.h"

namespace {

// Nodes come in fixed blocks that never move, so a node's address is stable for its whole life
// and new objects land next to the ones made just before them. Each block keeps a bit per node
// for "dirty since the last in-order pass".
constexpr uint32_t kBlockShift = 12;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
constexpr uint32_t kWordsPerBlock = kBlockSize / 64;

struct NodeBlock {
  TransformNode nodes[kBlockSize];
  uint64_t pending[kWordsPerBlock] = {};
};

struct NodeArray {
  std::vector<NodeBlock*> blocks;
  std::vector<uint32_t> freeList;  // released indices, reused lowest-last
  uint32_t used = 0;               // indices handed out so far (live or free)
  size_t live = 0;

  TransformNode* Acquire() {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = used++;
      if ((index >> kBlockShift) >= blocks.size()) {
        blocks.push_back(new NodeBlock);
        // Room for every node of the new block, so releasing never allocates.
        freeList.reserve(blocks.size() * kBlockSize);
      }
    }
    TransformNode* n = &blocks[index >> kBlockShift]->nodes[index & (kBlockSize - 1)];
    *n = TransformNode{};
    n->index = index;
    n->live = true;
    ++live;
    return n;
  }

  void Release(TransformNode* n) {
    NodeBlock* b = blocks[n->index >> kBlockShift];
    const uint32_t i = n->index & (kBlockSize - 1);
    b->pending[i >> 6] &= ~(uint64_t{1} << (i & 63));
    n->live = false;
    freeList.push_back(n->index);
    --live;
  }

  void NoteDirty(const TransformNode* n) {
    const uint32_t i = n->index & (kBlockSize - 1);
    blocks[n->index >> kBlockShift]->pending[i >> 6] |= uint64_t{1} << (i & 63);
  }
};

// Never destroyed: transforms of objects that outlive static destruction still find it.
NodeArray& Nodes() {
  static NodeArray* array = new NodeArray;
  return *array;
}

void Unlink(TransformNode* n) {
  if (TransformNode* p = n->parent) {
    if (p->firstChild == n) p->firstChild = n->nextSibling;
    if (n->prevSibling) n->prevSibling->nextSibling = n->nextSibling;
    if (n->nextSibling) n->nextSibling->prevSibling = n->prevSibling;
  }
  n->parent = n->nextSibling = n->prevSibling = nullptr;
}

void Link(TransformNode* n, TransformNode* parent) {
  n->parent = parent;
  if (!parent) return;
  n->nextSibling = parent->firstChild;
  if (parent->firstChild) parent->firstChild->prevSibling = n;
  parent->firstChild = n;
}

}  // namespace

// --- Nodes -------------------------------------------------------------------------------------

void TransformNode::MarkDirty() {
  ++version;
  for (TransformListener* l = listeners; l; l = l->nextListener_) l->OnTransformChanged();
  // Children of a dirty node are dirty too, and were told when they became so; nothing below
  // has read a pose since. A second write in a frame (position, then rotation) stops here.
  if (dirty) return;
  dirty = true;
  Nodes().NoteDirty(this);
  for (TransformNode* c = firstChild; c; c = c->nextSibling) c->MarkDirty();
}

const Mat4& TransformNode::Resolve() {
  if (dirty) {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the
    // position as the last column (the same numbers as the three matrix products give).
    Mat4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = Vec4(localPosition, 1.0f);
    world = parent ? parent->Resolve() * local : local;
    dirty = false;
  }
  return world;
}

void Transform::UpdateWorldMatrices() {
  NodeArray& nodes = Nodes();
  for (NodeBlock* b : nodes.blocks) {
    for (uint32_t w = 0; w < kWordsPerBlock; ++w) {
      uint64_t bits = b->pending[w];
      if (!bits) continue;
      b->pending[w] = 0;
      while (bits) {
        const uint32_t i = (w << 6) | static_cast<uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
        TransformNode& n = b->nodes[i];
        if (n.live) n.Resolve();
      }
    }
  }
}

size_t Transform::liveCount() {
  return Nodes().live;
}

// --- Transform ---------------------------------------------------------------------------------

Transform::Transform(GameObject* owner) : gameObject_(owner), node_(Nodes().Acquire()) {
  Nodes().NoteDirty(node_);
}

Transform::~Transform() {
  // Whoever goes first leaves no link to itself behind: children lose their parent node, the
  // parent loses this child. (Objects are freed in any order at the end of a World.)
  for (TransformNode* c = node_->firstChild; c;) {
    TransformNode* next = c->nextSibling;
    c->parent = c->nextSibling = c->prevSibling = nullptr;
    c = next;
  }
  node_->firstChild = nullptr;
  Unlink(node_);
  Nodes().Release(node_);
}

void Transform::AddListener(TransformListener* l) {
  if (!l) return;
  for (TransformListener* it = node_->listeners; it; it = it->nextListener_)
    if (it == l) return;
  l->nextListener_ = node_->listeners;
  node_->listeners = l;
}

void Transform::RemoveListener(TransformListener* l) {
  for (TransformListener** it = &node_->listeners; *it; it = &(*it)->nextListener_)
    if (*it == l) {
      *it = l->nextListener_;
      l->nextListener_ = nullptr;
      return;
    }
}

void Transform::SetLocalPosition(const Vec3& p) {
  node_->localPosition = p;
  node_->MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  node_->localRotation = glm::normalize(q);
  node_->MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  node_->localScale = s;
  node_->MarkDirty();
}

Quat Transform::rotation() const {
  Quat q = node_->localRotation;
  for (const TransformNode* p = node_->parent; p; p = p->parent) q = p->localRotation * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = node_->localScale;
  for (const TransformNode* p = node_->parent; p; p = p->parent) s *= p->localScale;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_) {
    SetLocalPosition(Vec3(parent_->worldToLocal() * Vec4(p, 1)));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quat& q) {
  if (parent_) {
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Math::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i) {
      if (sib[i] == this) {
        sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  Unlink(node_);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Link(node_, parent_ ? parent_->node_ : nullptr);
  if (keepWorld) {
    TransformNode& n = *node_;
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      n.localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
      n.localRotation = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      n.localPosition = Vec3(parent_->worldToLocal() * Vec4(wp, 1));
    } else {
      n.localScale = ws;
      n.localRotation = wr;
      n.localPosition = wp;
    }
  }
  node_->MarkDirty();
  if (gameObject_) gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i] == this) return static_cast<int>(i);
  return 0;
}

Transform* Transform::Find(const char* path) const {
  std::string_view rest(path);
  const Transform* cur = this;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : cur->children_) {
      if (c->gameObject_ && c->gameObject_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}
