// A per-frame list of textured, coloured triangles in world space (particles, trails, sprites,
// texts), drawn with one call. Begin() keeps the capacity, so steady frames do not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Core/Math.h"

class BillboardBatch {
 public:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };

  BillboardBatch() = default;
  ~BillboardBatch();
  BillboardBatch(const BillboardBatch&) = delete;
  BillboardBatch& operator=(const BillboardBatch&) = delete;

  void Begin() { vertices_.clear(); }
  // Corners counter-clockwise from the bottom-left, with the matching uv rectangle.
  void AddQuad(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl, const Vec2& uvMin,
               const Vec2& uvMax, const Vec4& color);
  // A quad facing the camera, centred at `center`; right/up are the camera's axes.
  void AddFacing(const Vec3& center, const Vec3& right, const Vec3& up, float halfWidth, float halfHeight,
                 const Vec2& uvMin, const Vec2& uvMax, const Vec4& color);
  bool empty() const { return vertices_.empty(); }
  size_t vertexCount() const { return vertices_.size(); }

  // Uploads and draws with the bound program (attributes 0 position, 1 uv, 2 colour).
  // Returns the number of draw calls made (0 when empty).
  int Draw();
  // Drops the GL names without freeing them (their context is gone or not current).
  void ForgetGpu() { vao_ = vbo_ = 0; }

 private:
  std::vector<Vertex> vertices_;
  uint32_t vao_ = 0, vbo_ = 0;
};
