// Triangle meshes of the low-poly look: the unit primitives that models are built from.
// Every primitive fits the unit cube centred on the origin; a renderer's size scales it.
// Faces keep their own vertices so each carries one flat normal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/Core/Math.h"

enum class PrimitiveShape : uint8_t { None, Box, Sphere, Cylinder, Cone, Capsule, Plane, Count };

class Mesh {
 public:
  // The shared unit mesh of a shape (None gives nullptr). Built once, never freed.
  static const Mesh* Primitive(PrimitiveShape shape);

  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  // Radius of a sphere about the origin holding every vertex (culling).
  float boundsRadius() const { return boundsRadius_; }
  // The same under an object matrix (its largest axis scale): about the matrix's origin, it
  // holds everything drawn with it.
  float BoundsRadiusUnder(const Mat4& m) const {
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return boundsRadius_ * scale;
  }
  // Small dense number for per-mesh tables in the renderer.
  int id() const { return id_; }
  PrimitiveShape shape() const { return shape_; }

 private:
  Mesh(PrimitiveShape shape, int id);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  void Finish();

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  float boundsRadius_ = 0.0f;
  int id_ = 0;
  PrimitiveShape shape_ = PrimitiveShape::None;
};
