// A collider made of triangles (walkable ground, obstacles, an animal's baked skin). The mesh is
// a surface: it meets shapes that cross its triangles, not shapes wholly inside it, and two mesh
// colliders never meet each other. Give it triangles in code with SetMesh, or author
// "vertices" and "triangles" (three vertex indices per triangle) in the object's local space.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Physics/Collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;
class btScaledBvhTriangleMeshShape;

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // Replaces the mesh; it reaches the collision world at the next physics step.
  void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);
  // Call after editing `vertices` / `triangles` in place.
  void RefreshMesh() { ++revision_; }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

 protected:
  ShapeDesc Describe() const override;
  btCollisionShape* UpdateShape(const ShapeDesc& desc, const Vec3& scale) override;

 private:
  void Build();

  uint32_t revision_ = 1;
  uint32_t builtRevision_ = 0;
  // Bullet reads triangles from these copies, so edits to the public arrays cannot pull the
  // data from under it.
  std::vector<float> builtVertices_;
  std::vector<int> builtIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> bvh_;
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaled_;
};
