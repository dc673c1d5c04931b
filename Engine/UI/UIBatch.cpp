// UIBatch: one shader (texture x vertex colour), one stream buffer, a draw per texture change.
#include "Engine/UI/UIBatch.h"

#include "Engine/Render/GlProgram.h"

#include "Engine/Render/Gl.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/UITexture.h"

namespace {

// Maps pixels to clip space: on an 800 pixel wide screen x = 0 gives -1, 400 gives 0 and 800 gives
// 1. Both systems have y up, so nothing is flipped.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel is already premultiplied but the vertex colour is not, so its rgb is multiplied by its
// alpha here. Opaque white under red at alpha 0.5 yields (0.5, 0, 0, 0.5), which the blend
// function set in Begin expects.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// Clamps first, since a colour times a tint can leave 0..1, then rounds to nearest: 0.5 becomes
// 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

UIBatch& UIBatch::Shared() {
  static UIBatch batch;
  return batch;
}

void UIBatch::EnsureGL() {
  // A changed generation means the stored GL names are no longer current, so everything below is
  // created anew.
  if (program_ && generation_ == UITexture::glGeneration()) return;
  generation_ = UITexture::glGeneration();
  program_ = LinkGlProgram(kVertex, kFragment, "UI");
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // Each pointer call captures the buffer bound at that moment, so vbo_ must be bound first.
  // Offsets 0, 8 and 16 mirror UIVertex (four floats, then four bytes); change them together.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(8));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), reinterpret_cast<void*>(16));
  glBindVertexArray(0);
  vertices_.reserve(6 * 2048);
}

void UIBatch::Begin(int width, int height) {
  EnsureGL();
  // The vertex shader divides by this size, so it is kept at 1 or more.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  drawCalls_ = 0;
  vertices_.clear();
  texture_ = nullptr;
  tint_ = Color(1, 1, 1, 1);
  begun_ = true;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // textures are premultiplied
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(width_), static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // A vertex array does not record this binding, and Flush uploads through it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// Must run before the new vertices are appended: on a texture change it draws the pending ones
// with the old texture.
void UIBatch::Use(const UITexture* tex) {
  if (!tex) tex = &UITexture::White();
  if (tex != texture_) {
    Flush();
    texture_ = tex;
  }
}

void UIBatch::Quad(const Rect& px, const Rect& uv, const Color& col, const UITexture* tex) {
  const Color c(col.r * tint_.r, col.g * tint_.g, col.b * tint_.b, col.a * tint_.a);
  // Tested before Use, so an invisible quad cannot split a batch.
  if (px.width <= 0 || px.height <= 0 || c.a <= 0.0f) return;
  Use(tex);
  const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
  const float x0 = px.x, y0 = px.y, x1 = px.x + px.width, y1 = px.y + px.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  const UIVertex q[6] = {{x0, y0, u0, v0, r, g, b, a}, {x1, y0, u1, v0, r, g, b, a},
                         {x1, y1, u1, v1, r, g, b, a}, {x0, y0, u0, v0, r, g, b, a},
                         {x1, y1, u1, v1, r, g, b, a}, {x0, y1, u0, v1, r, g, b, a}};
  vertices_.insert(vertices_.end(), q, q + 6);
}

void UIBatch::Triangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2, const Color& col,
                       const UITexture* tex) {
  const Color c(col.r * tint_.r, col.g * tint_.g, col.b * tint_.b, col.a * tint_.a);
  if (c.a <= 0.0f) return;
  Use(tex);
  const uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
  vertices_.push_back({p0.x, p0.y, t0.x, t0.y, r, g, b, a});
  vertices_.push_back({p1.x, p1.y, t1.x, t1.y, r, g, b, a});
  vertices_.push_back({p2.x, p2.y, t2.x, t2.y, r, g, b, a});
}

void UIBatch::Flush() {
  if (vertices_.empty() || !texture_) {
    vertices_.clear();
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_->GLName());
  // Replaces the whole buffer store, so vertices of an earlier draw still in flight are not
  // overwritten.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UIVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

// Depth testing and face culling stay off afterwards; a later pass that needs them must enable
// them itself.
void UIBatch::End() {
  if (!begun_) return;
  Flush();
  texture_ = nullptr;
  begun_ = false;
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}
