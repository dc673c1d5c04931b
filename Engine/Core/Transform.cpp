// Transform hierarchy and world-matrix caching.
#include "Engine/Core/Transform.h"

#include <cstring>
#include <string_view>

#include "Engine/Core/GameObject.h"

// Setters store a local pose and end in MarkDirty, which raises the version, tells listeners and
// marks the subtree; matrices are computed only when read. Reading cleans the parents first, so a
// clean transform has no dirty ancestor. World-space setters convert into the parent's space and
// then use the local ones. Only SetParent edits parent_ and children_, which must always agree.
void Transform::MarkDirty() {
  ++version_;
  for (TransformListener* l = listeners_; l; l = l->nextListener_) l->OnTransformChanged();
  // Children of a dirty transform are dirty too, and were told when they became so; nothing
  // below has read a pose since. A second write in a frame (position, then rotation) stops here.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::AddListener(TransformListener* l) {
  if (!l) return;
  // A second add would link the listener to itself and make the list endless. With a single
  // nextListener_, a listener can be in one transform's list at a time.
  for (TransformListener* it = listeners_; it; it = it->nextListener_)
    if (it == l) return;
  l->nextListener_ = listeners_;
  listeners_ = l;
}

void Transform::RemoveListener(TransformListener* l) {
  // Walks the links rather than the listeners, so the head needs no special case.
  for (TransformListener** it = &listeners_; *it; it = &(*it)->nextListener_)
    if (*it == l) {
      *it = l->nextListener_;
      l->nextListener_ = nullptr;
      return;
    }
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Normalized so that rounding does not build up over repeated Rotate calls.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the
    // position as the last column (the same numbers as the three matrix products give).
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

// Multiplies local rotations up the chain, so scale cannot distort the result. Unlike position(),
// it leaves the dirty flag alone and so does not count as reading the pose.
Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// A plain product per axis, which is exact only while no rotated child sits under a non-uniform
// scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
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
  // The world pose must be read before the links change, since it depends on the old parent.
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
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      // World scale 6 under a parent of scale 2 gives local 3. A parent scale of 0 cannot be
      // divided out, so the world value is kept.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      localPosition_ = Vec3(parent_->worldToLocal() * Vec4(wp, 1));
    } else {
      localScale_ = ws;
      localRotation_ = wr;
      localPosition_ = wp;
    }
  }
  // The fields above are written directly, so listeners are told once for the whole move.
  MarkDirty();
  // Needs the new parent_ in place, because activity is derived from it.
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
