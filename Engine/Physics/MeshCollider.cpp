// Mesh collider: copies the triangles, builds Bullet's bounding-volume tree once per mesh change
// and scales it with the object.
#include "Engine/Physics/MeshCollider.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Reflect/Registry.h"

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
  // The scaled shape refers to the tree, the tree to the arrays.
  scaled_.reset();
  bvh_.reset();
  arrays_.reset();
}

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
  vertices = std::move(verts);
  triangles = std::move(tris);
  // The new number makes the next Describe differ from the last one, and UpdateShape rebuilds when
  // it sees the change.
  ++revision_;
}

Collider::ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.center = center;
  d.revision = revision_;
  d.trigger = isTrigger;
  return d;
}

void MeshCollider::Build() {
  // Users go before what they point to: scaled shape, tree, arrays, and only then the copied data
  // cleared below.
  scaled_.reset();
  bvh_.reset();
  arrays_.reset();
  // Recorded before the early return, so a mesh without valid triangles is not rebuilt on every
  // later call.
  builtRevision_ = revision_;
  builtVertices_.clear();
  builtIndices_.clear();
  const int nv = static_cast<int>(vertices.size());
  bool reported = false;
  // Leftover indices that do not fill a triangle are ignored: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
      if (!reported)
        Log::Error("MeshCollider on \"%s\": triangle %zu names a vertex that does not exist",
                   gameObject()->name().c_str(), i / 3);
      reported = true;
      continue;
    }
    builtIndices_.insert(builtIndices_.end(), {a, b, c});
  }
  // Leaves scaled_ null, which UpdateShape passes on as no shape.
  if (builtIndices_.empty()) return;
  builtVertices_.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) builtVertices_.insert(builtVertices_.end(), {v.x, v.y, v.z});
  // Bullet keeps these raw pointers, so both vectors must be complete by now and stay unresized
  // while the arrays live.
  arrays_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(builtIndices_.size() / 3), builtIndices_.data(), static_cast<int>(3 * sizeof(int)), nv,
      builtVertices_.data(), static_cast<int>(3 * sizeof(float)));
  bvh_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
  scaled_ = std::make_unique<btScaledBvhTriangleMeshShape>(bvh_.get(), btVector3(1, 1, 1));
}

btCollisionShape* MeshCollider::UpdateShape(const ShapeDesc& desc, const Vec3& scale) {
  // builtRevision_ starts at 0 and revision_ at 1, so the first call builds.
  if (desc.revision != builtRevision_) Build();
  if (!scaled_) return nullptr;
  // Only the wrapper takes the scale; the tree stays in unscaled local space, so a scale change
  // costs no rebuild.
  scaled_->setLocalScaling(bullet::ToBt(scale));
  return scaled_.get();
}

WK_REGISTER(MeshCollider, Collider) {
  t.Field("vertices", &MeshCollider::vertices);
  t.Field("triangles", &MeshCollider::triangles);
}
