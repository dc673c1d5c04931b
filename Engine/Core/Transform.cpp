// Transform hierarchy, the engine-wide node array and world-matrix caching.
#include "Engine/Core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "Engine/Core/GameObject.h"

namespace {
constexpr uint32_t kNone = TransformNode::kNone;
// Nodes come in fixed blocks that never move, so a record's address is stable for its whole
// life and new objects land next to the ones made just before them. Each block keeps a bit per
// node for "dirty since the last in-order pass".
constexpr uint32_t kBlockShift = 12;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
constexpr uint32_t kBlockMask = kBlockSize - 1;
constexpr uint32_t kWordsPerBlock = kBlockSize / 64;

// Recently inverted world matrices by array index; an entry is good while the node's version is
// the one it was made at (every change of a clean node, or of its parents, bumps the version).
struct InverseEntry {
  uint32_t index = kNone;
  uint64_t version = 0;
  Mat4 inverse{1.0f};
};
constexpr uint32_t kInverseSlots = 64;
InverseEntry gInverses[kInverseSlots];
}  // namespace

struct TransformArray {
  struct Block {
    TransformNode nodes[kBlockSize];
    TransformPose poses[kBlockSize];
    TransformListener* listeners[kBlockSize] = {};
    uint64_t pending[kWordsPerBlock] = {};
  };
  std::vector<Block*> blocks;
  std::vector<uint32_t> freeList;  // released indices
  uint32_t used = 0;               // indices handed out so far (live or free)

  TransformNode& Node(uint32_t i) { return blocks[i >> kBlockShift]->nodes[i & kBlockMask]; }
  TransformPose& Pose(uint32_t i) { return blocks[i >> kBlockShift]->poses[i & kBlockMask]; }
  TransformListener*& Listeners(uint32_t i) { return blocks[i >> kBlockShift]->listeners[i & kBlockMask]; }

  uint32_t Acquire() {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = used++;
      if ((index >> kBlockShift) >= blocks.size()) {
        blocks.push_back(new Block);
        // Room for every node of the new block, so releasing never allocates.
        freeList.reserve(blocks.size() * kBlockSize);
      }
    }
    Node(index) = TransformNode{};
    Node(index).live = true;
    Pose(index) = TransformPose{};
    Listeners(index) = nullptr;
    NoteDirty(index);
    return index;
  }

  void Release(uint32_t i) {
    if (gInverses[i % kInverseSlots].index == i) gInverses[i % kInverseSlots].index = kNone;
    blocks[i >> kBlockShift]->pending[(i & kBlockMask) >> 6] &= ~(uint64_t{1} << (i & 63));
    Node(i).live = false;
    freeList.push_back(i);
  }

  void NoteDirty(uint32_t i) {
    blocks[i >> kBlockShift]->pending[(i & kBlockMask) >> 6] |= uint64_t{1} << (i & 63);
  }

  void Unlink(uint32_t i) {
    TransformNode& n = Node(i);
    if (n.parent != kNone) {
      TransformNode& p = Node(n.parent);
      if (p.firstChild == i) p.firstChild = n.nextSibling;
      if (p.lastChild == i) p.lastChild = n.prevSibling;
      if (n.prevSibling != kNone) Node(n.prevSibling).nextSibling = n.nextSibling;
      if (n.nextSibling != kNone) Node(n.nextSibling).prevSibling = n.prevSibling;
    }
    n.parent = n.nextSibling = n.prevSibling = kNone;
  }

  void Link(uint32_t i, uint32_t parent) {
    TransformNode& n = Node(i);
    n.parent = parent;
    if (parent == kNone) return;
    TransformNode& p = Node(parent);
    n.prevSibling = p.lastChild;
    if (p.lastChild != kNone)
      Node(p.lastChild).nextSibling = i;
    else
      p.firstChild = i;
    p.lastChild = i;
  }

  void MarkDirty(uint32_t i) {
    Block& b = *blocks[i >> kBlockShift];
    const uint32_t k = i & kBlockMask;
    TransformNode& n = b.nodes[k];
    ++n.version;
    if (n.hasListeners)
      for (TransformListener* l = b.listeners[k]; l; l = l->nextListener_) l->OnTransformChanged();
    // Children of a dirty node are dirty too, and were told when they became so; nothing below
    // has read a pose since. A second write in a frame (position, then rotation) stops here.
    if (n.dirty) return;
    n.dirty = true;
    b.pending[k >> 6] |= uint64_t{1} << (k & 63);
    for (uint32_t c = n.firstChild; c != kNone; c = Node(c).nextSibling) MarkDirty(c);
  }

  const Mat4& Resolve(uint32_t i) {
    TransformNode& n = Node(i);
    TransformPose& pose = Pose(i);
    if (n.dirty) {
      // Translation * rotation * scale, written out: the rotation's columns scaled, the
      // position as the last column (the same numbers as the three matrix products give).
      Mat4 local = glm::mat4_cast(pose.localRotation);
      local[0] *= pose.localScale.x;
      local[1] *= pose.localScale.y;
      local[2] *= pose.localScale.z;
      local[3] = Vec4(pose.localPosition, 1.0f);
      pose.world = n.parent != kNone ? Resolve(n.parent) * local : local;
      n.dirty = false;
    }
    return pose.world;
  }
};

namespace {
// Never destroyed: transforms of objects that outlive static destruction still find it.
TransformArray& Nodes() {
  static TransformArray* array = new TransformArray;
  return *array;
}
}  // namespace

const Mat4& Transform::Resolve(uint32_t index) {
  return Nodes().Resolve(index);
}
void Transform::MarkDirty(uint32_t index) {
  Nodes().MarkDirty(index);
}

void Transform::UpdateWorldMatrices() {
  TransformArray& nodes = Nodes();
  for (size_t bi = 0; bi < nodes.blocks.size(); ++bi) {
    TransformArray::Block& b = *nodes.blocks[bi];
    for (uint32_t w = 0; w < kWordsPerBlock; ++w) {
      uint64_t bits = b.pending[w];
      if (!bits) continue;
      b.pending[w] = 0;
      while (bits) {
        const uint32_t k = (w << 6) | static_cast<uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
        if (b.nodes[k].live && b.nodes[k].dirty) nodes.Resolve(static_cast<uint32_t>(bi << kBlockShift) | k);
      }
    }
  }
}

// --- Transform ---------------------------------------------------------------------------------

Transform::Transform(GameObject* owner) : gameObject_(owner), index_(Nodes().Acquire()) {
  node_ = &Nodes().Node(index_);
  pose_ = &Nodes().Pose(index_);
}

Transform::~Transform() {
  // Whoever goes first leaves no link to itself behind: children lose their parent node, the
  // parent loses this child. (Objects are freed in any order at the end of a World.)
  TransformArray& nodes = Nodes();
  for (uint32_t c = node_->firstChild; c != kNone;) {
    TransformNode& child = nodes.Node(c);
    c = child.nextSibling;
    child.parent = child.nextSibling = child.prevSibling = kNone;
  }
  node_->firstChild = node_->lastChild = kNone;
  nodes.Unlink(index_);
  nodes.Release(index_);
}

void Transform::AddListener(TransformListener* l) {
  if (!l) return;
  TransformListener*& head = Nodes().Listeners(index_);
  for (TransformListener* it = head; it; it = it->nextListener_)
    if (it == l) return;
  l->nextListener_ = head;
  head = l;
  node_->hasListeners = true;
}

void Transform::RemoveListener(TransformListener* l) {
  TransformListener*& head = Nodes().Listeners(index_);
  for (TransformListener** it = &head; *it; it = &(*it)->nextListener_)
    if (*it == l) {
      *it = l->nextListener_;
      l->nextListener_ = nullptr;
      break;
    }
  node_->hasListeners = head != nullptr;
}

// Writing the pose a transform already has changes nothing: no version, no listener, no dirt
// below (an idle part, a billboard under a still camera).
void Transform::SetLocalPosition(const Vec3& p) {
  if (p == pose_->localPosition) return;
  pose_->localPosition = p;
  MarkDirty(index_);
}
void Transform::SetLocalRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  if (n == pose_->localRotation) return;
  pose_->localRotation = n;
  MarkDirty(index_);
}
void Transform::SetLocalScale(const Vec3& s) {
  if (s == pose_->localScale) return;
  pose_->localScale = s;
  MarkDirty(index_);
}

Mat4 Transform::worldToLocal() const {
  const Mat4& world = localToWorld();
  InverseEntry& e = gInverses[index_ % kInverseSlots];
  if (e.index != index_ || e.version != node_->version) {
    e.index = index_;
    e.version = node_->version;
    e.inverse = glm::inverse(world);
  }
  return e.inverse;
}

Quat Transform::rotation() const {
  TransformArray& nodes = Nodes();
  Quat q = pose_->localRotation;
  for (uint32_t p = node_->parent; p != kNone; p = nodes.Node(p).parent) q = nodes.Pose(p).localRotation * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  TransformArray& nodes = Nodes();
  Vec3 s = pose_->localScale;
  for (uint32_t p = node_->parent; p != kNone; p = nodes.Node(p).parent) s *= nodes.Pose(p).localScale;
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
  const float length = glm::length(dir);
  if (length < 1e-6f) return;
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z) / length;
  if (up == Vec3(0, 1, 0) && flat > 1e-4f) {
    // Billboards turn to the camera every frame: with +Y up the rotation is a turn about Y
    // followed by a tilt about X, and the half angles of both come straight from the
    // direction's cosines (no basis, no matrix to quaternion).
    const Vec3 f = dir / length;
    const float sinYaw = f.x / flat, cosYaw = f.z / flat;
    // Each half angle from the larger of its two terms, so neither loses its digits.
    float yawC, yawS;
    if (cosYaw >= 0.0f) {
      yawC = std::sqrt(0.5f * (1.0f + cosYaw));
      yawS = 0.5f * sinYaw / yawC;
    } else {
      yawS = std::copysign(std::sqrt(0.5f * (1.0f - cosYaw)), sinYaw);
      yawC = 0.5f * sinYaw / yawS;
    }
    const float tiltC = std::sqrt(0.5f * (1.0f + flat));
    const float tiltS = -0.5f * f.y / tiltC;
    SetRotation(Quat(yawC * tiltC, yawC * tiltS, yawS * tiltC, -yawS * tiltS));
    return;
  }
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
  Nodes().Unlink(index_);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Nodes().Link(index_, parent_ ? parent_->index_ : kNone);
  if (keepWorld) {
    TransformPose& n = *pose_;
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
  MarkDirty(index_);
  if (gameObject_) gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i] == this) return static_cast<int>(i);
  return 0;
}

// "Body/Head" looks for Body among the children, then Head among Body's. The first match in
// sibling order wins, and an empty path returns this transform.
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

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}
