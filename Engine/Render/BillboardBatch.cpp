// BillboardBatch: vertex building and the streamed draw.
#include "Engine/Render/BillboardBatch.h"

#include <SDL2/SDL.h>
#include "Engine/Render/Gl.h"

#include <cstddef>

// Collects textured, coloured quads on the CPU and draws them together as one triangle list.
// AddFacing works out corners and hands them to AddQuad, which appends six vertices to vertices_;
// Draw uploads that whole list. The GL objects are created by the first Draw that has vertices, so
// it needs a current context. Draw does not empty vertices_, so calling it again sends the same
// quads.
BillboardBatch::~BillboardBatch() {
  // The owner calls ForgetGpu first when the context that made these names is gone.
  if (vao_ && SDL_GL_GetCurrentContext()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
  }
}

void BillboardBatch::AddQuad(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl,
                             const Vec2& uvMin, const Vec2& uvMax, const Vec4& color) {
  const Vertex a{bl, uvMin, color}, b{br, {uvMax.x, uvMin.y}, color};
  const Vertex c{tr, uvMax, color}, d{tl, {uvMin.x, uvMax.y}, color};
  // Two triangles share the diagonal from bl to tr, so one quad adds six vertices.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void BillboardBatch::AddFacing(const Vec3& center, const Vec3& right, const Vec3& up, float halfWidth,
                               float halfHeight, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color) {
  // The sizes are half extents: with a unit `right`, a halfWidth of 2 gives a quad 4 wide.
  const Vec3 r = right * halfWidth, u = up * halfHeight;
  AddQuad(center - r - u, center + r - u, center + r + u, center - r + u, uvMin, uvMax, color);
}

int BillboardBatch::Draw() {
  // The result is the number of draw calls issued, 0 or 1.
  if (vertices_.empty()) return 0;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    // Locations 0, 1 and 2 must match the shader's inputs. Each pointer call records the buffer
    // bound at that moment, so vbo_ is bound first.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  }
  glBindVertexArray(vao_);
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, which the uploads below write
  // through.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan then fill: the driver need not wait for last frame's draw.
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  return 1;
}
