// Position, rotation and scale of a GameObject within its parent, with a cached world matrix.
// Every change bumps a version counter so systems (physics, rendering) can skip what did not move,
// and tells the transform's listeners, so a system need not visit what did not move at all.
//
// The state that changes every frame (local pose, world matrix, dirtiness, version, the links to
// parent and children) lives in one engine-wide array of TransformNode records, in creation order,
// so an object and its parts sit side by side in memory and the frame walks them in order. The
// Transform itself holds the hierarchy as the game sees it (children in order, names through the
// GameObject); both change together in SetParent.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Math.h"

class GameObject;
class Transform;

// Told when a transform's world pose may have changed: the transform's own pose, or a parent's.
// After a call the listener hears of its parents' changes again only once it has read the pose
// (version() or a world-space position or matrix), so it reads the pose when it acts on the call.
// Engine systems mirror poses through this.
class TransformListener {
 public:
  virtual void OnTransformChanged() = 0;

 protected:
  TransformListener() = default;
  ~TransformListener() = default;

 private:
  friend class Transform;
  friend struct TransformArray;
  TransformListener* nextListener_ = nullptr;
};

// One transform's frame state, split in two records kept in parallel engine-wide arrays: the
// links and flags that marking dirty walks (two to a cache line, so a moved object's whole tree
// is a few lines), and the pose that computing a matrix reads.
struct TransformNode {
  static constexpr uint32_t kNone = ~0u;
  uint32_t parent = kNone;
  uint32_t firstChild = kNone;  // children in the order they were linked
  uint32_t lastChild = kNone;
  uint32_t nextSibling = kNone;
  uint32_t prevSibling = kNone;
  // A dirty node's children are all dirty too: computing a matrix computes every parent's.
  bool dirty = true;
  bool live = false;
  bool hasListeners = false;
  uint64_t version = 1;
};

struct TransformPose {
  Mat4 world{1.0f};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localPosition{0, 0, 0};
  Vec3 localScale{1, 1, 1};
};

class Transform {
 public:
  explicit Transform(GameObject* owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  // Local space.
  const Vec3& localPosition() const { return pose_->localPosition; }
  const Quat& localRotation() const { return pose_->localRotation; }
  const Vec3& localScale() const { return pose_->localScale; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return Math::ToEuler(pose_->localRotation); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Math::Euler(deg)); }

  // World space.
  Vec3 position() const { return Vec3(localToWorld()[3]); }
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return Math::ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(Math::Euler(deg)); }
  const Mat4& localToWorld() const { return node_->dirty ? Resolve(index_) : pose_->world; }
  // The inverse of localToWorld(); the last few are kept (a parent that many children are placed
  // under is inverted once per change, not once per child).
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

  // Turns +Z towards `target` (world point), keeping +Y as close to `up` as it can.
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDeg) { SetLocalRotation(pose_->localRotation * Math::Euler(eulerDeg)); }

  // Hierarchy. With keepWorld the world pose is unchanged; otherwise the local pose is.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children, so adding up to that many later allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  int GetSiblingIndex() const;
  // Finds a descendant by a '/'-separated path of names, as "Body/Head".
  Transform* Find(const char* path) const;
  bool IsChildOf(const Transform* ancestor) const;

  // Grows each time this transform's world pose changes (also through a parent).
  uint64_t version() const {
    // Reading cleans the cached matrix, so the next change of a parent reaches this transform.
    if (node_->dirty) Resolve(index_);
    return node_->version;
  }

  // Listeners are not owned; remove one before it goes away.
  void AddListener(TransformListener* l);
  void RemoveListener(TransformListener* l);

  // Computes every out-of-date world matrix, walking the array in order (parents are made before
  // their children, so each matrix is computed once). The frame calls this after its last
  // per-frame writes, so the renderer and the next physics step read clean matrices in place.
  static void UpdateWorldMatrices();
  // Starts loading this transform's records into the cache (loops that visit many transforms
  // call it a few ahead of their use).
  void Prefetch() const {
    __builtin_prefetch(node_);
    __builtin_prefetch(pose_);
    __builtin_prefetch(reinterpret_cast<const char*>(pose_) + 64);
  }
  // Place in the engine-wide arrays, fixed for the transform's life: a system that visits many
  // transforms each frame walks memory in order when it keeps them sorted by this.
  uint32_t arrayIndex() const { return index_; }

 private:
  static const Mat4& Resolve(uint32_t index);
  static void MarkDirty(uint32_t index);

  GameObject* gameObject_;
  uint32_t index_;  // place in the engine-wide arrays
  TransformNode* node_;
  TransformPose* pose_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};
