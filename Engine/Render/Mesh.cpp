// Generation of the unit primitives with outward, counter-clockwise (seen from outside) faces.
#include "Engine/Render/Mesh.h"

#include <array>
#include <memory>

#include "Engine/Reflect/Registry.h"

// Builds each unit primitive as a flat-shaded triangle list the first time Primitive is asked for
// it, then hands out the same cached mesh. The case for a shape works out corners and passes them
// to AddQuad or AddTriangle, which derive the normal from the corner order. Finish measures the
// bounds last, before the mesh goes into the cache.
WK_ENUM(PrimitiveShape, {{"none", PrimitiveShape::None},
                         {"box", PrimitiveShape::Box},
                         {"sphere", PrimitiveShape::Sphere},
                         {"cylinder", PrimitiveShape::Cylinder},
                         {"cone", PrimitiveShape::Cone},
                         {"capsule", PrimitiveShape::Capsule},
                         {"plane", PrimitiveShape::Plane}});

namespace {

// Low segment counts on purpose: the facets are the look.
constexpr int kRoundSides = 12;
// Keep this even: the capsule is split at ring kSphereRings / 2, here 4, which is the equator only
// if both halves have equal ring counts.
constexpr int kSphereRings = 8;

// Angle 0 points along +Z and a quarter turn along +X; the corner orders in Primitive depend on
// this direction.
Vec3 Ring(float angle, float radius, float y) {
  return Vec3(std::sin(angle) * radius, y, std::cos(angle) * radius);
}

}  // namespace

Mesh::Mesh(PrimitiveShape shape, int id) : id_(id), shape_(shape) {}

// The cross product points to the side from which a, b, c run counter-clockwise, so swapping two
// corners would turn the normal inwards.
void Mesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // Leaving here also avoids a division by zero that would put NaN into the normals. In a sphere's
  // top ring a and b coincide, so the triangle a, c, b has no area and ends here.
  if (len < 1e-9f) return;  // degenerate (a pole of a ring): nothing to draw
  const Vec3 unit = n / len;
  positions_.insert(positions_.end(), {a, b, c});
  normals_.insert(normals_.end(), {unit, unit, unit});
}

// The corners run around the edge; the cut goes from a to c and both halves keep the winding.
void Mesh::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

// Must follow the last triangle, as it scans the stored corners. For the box it gives sqrt(0.75),
// about 0.866.
void Mesh::Finish() {
  for (const Vec3& p : positions_) boundsRadius_ = std::max(boundsRadius_, glm::length(p));
}

const Mesh* Mesh::Primitive(PrimitiveShape shape) {
  static std::array<std::unique_ptr<Mesh>, static_cast<size_t>(PrimitiveShape::Count)> meshes;
  if (shape == PrimitiveShape::None || shape >= PrimitiveShape::Count) return nullptr;
  auto& slot = meshes[static_cast<size_t>(shape)];
  if (slot) return slot.get();

  std::unique_ptr<Mesh> m(new Mesh(shape, static_cast<int>(shape)));
  const float h = 0.5f;
  const float step = 2.0f * Math::Pi / kRoundSides;
  switch (shape) {
    case PrimitiveShape::Box: {
      const Vec3 v[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                         {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
      m->AddQuad(v[0], v[3], v[2], v[1]);  // -Z
      m->AddQuad(v[4], v[5], v[6], v[7]);  // +Z
      m->AddQuad(v[0], v[4], v[7], v[3]);  // -X
      m->AddQuad(v[1], v[2], v[6], v[5]);  // +X
      m->AddQuad(v[3], v[7], v[6], v[2]);  // +Y
      m->AddQuad(v[0], v[1], v[5], v[4]);  // -Y
      break;
    }
    case PrimitiveShape::Sphere:
    case PrimitiveShape::Capsule: {
      // A capsule is a sphere split at the equator with a straight band between the halves;
      // its caps take a quarter of the height each, so a 1:2 size gives round ends.
      const bool capsule = shape == PrimitiveShape::Capsule;
      // For the capsule the top pole lands at 0.25 + 0.25 = 0.5 and the upper equator at 0.25, so
      // the shape still fills the unit cube.
      const float capHeight = capsule ? 0.25f : h;
      const float band = capsule ? 0.25f : 0.0f;
      auto point = [&](int ring, int side, float shift) {
        const float phi = Math::Pi * ring / kSphereRings;  // 0 at the top
        return Ring(step * side, std::sin(phi) * h, std::cos(phi) * capHeight + shift);
      };
      for (int ring = 0; ring < kSphereRings; ++ring)
        for (int s = 0; s < kRoundSides; ++s) {
          // The shift belongs to the whole strip, not to a ring of points: ring 4 is used at +band
          // by the strip above it and at -band by the one below.
          const float shift = ring < kSphereRings / 2 ? band : -band;
          const Vec3 a = point(ring, s, shift), b = point(ring, s + 1, shift);
          const Vec3 c = point(ring + 1, s + 1, shift), d = point(ring + 1, s, shift);
          m->AddTriangle(a, d, c);
          m->AddTriangle(a, c, b);
        }
      // Closes the gap from -0.25 to 0.25 that the two shifts leave open.
      if (capsule)
        for (int s = 0; s < kRoundSides; ++s) {
          const Vec3 a = Ring(step * s, h, band), b = Ring(step * (s + 1), h, band);
          const Vec3 c = Ring(step * (s + 1), h, -band), d = Ring(step * s, h, -band);
          m->AddQuad(a, d, c, b);
        }
      break;
    }
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Cone: {
      const float topRadius = shape == PrimitiveShape::Cone ? 0.0f : h;
      const Vec3 top(0, h, 0), bottom(0, -h, 0);
      for (int s = 0; s < kRoundSides; ++s) {
        const Vec3 b0 = Ring(step * s, h, -h), b1 = Ring(step * (s + 1), h, -h);
        const Vec3 t0 = Ring(step * s, topRadius, h), t1 = Ring(step * (s + 1), topRadius, h);
        // At radius 0 both t0 and t1 fall on the tip, so a cone side is one triangle and needs no
        // top cap.
        if (topRadius > 0) {
          m->AddQuad(t0, b0, b1, t1);
          m->AddTriangle(top, t0, t1);
        } else {
          m->AddTriangle(top, b0, b1);
        }
        m->AddTriangle(bottom, b1, b0);
      }
      break;
    }
    case PrimitiveShape::Plane:
      m->AddQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
      break;
    default:
      break;
  }
  m->Finish();
  slot = std::move(m);
  return slot.get();
}
