// Renderer: GL resources, batching and the passes of one frame.
#include "Engine/Render/Renderer.h"

#include "Engine/Render/GlProgram.h"

#include <SDL2/SDL.h>
#include "Engine/Render/Gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "Engine/Core/Log.h"
#include "Engine/Render/BillboardBatch.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/GlyphAtlas.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/ModelRenderer.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/ScreenPass.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UITexture.h"

namespace {

// Instance attributes 2 to 5 are the four model matrix columns, so these locations must match the
// pointers set in BuildMeshBuffers. The flat outputs take one vertex's value for the whole
// triangle, so faces are shaded without smoothing.
const char* kLitVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec3 iNormal0;  // inverse-transpose of the model matrix, made per instance
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vColor = iColor;
  vEmission = iEmission.rgb;
  gl_Position = uViewProj * world;
}
)";

// Ambient light is scaled by 0.6 for a normal pointing straight down and by 1.0 for one pointing
// straight up. Emission is added after lighting, so it shows in the dark, but fog still covers it.
// With fog start 20 and end 60, a point 30 away gets (30 - 20) / 40 = 0.25 fog; the 0.001 floor
// keeps equal start and end from dividing by zero.
const char* kLitFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
flat in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  // Faces turned from the sun keep some shape: more sky from above than from below.
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec3 color = vColor.rgb * (ambient + uLightColor * diffuse) + vEmission;
  float dist = length(vWorld - uCameraPos);
  float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  outColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Reads the same instance layout as the lit program but needs only the matrix and the colour's
// alpha. Doubling the local x and z turns an offset of 0.5 into radius 1, where the fragment
// shader's fade reaches zero.
const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vAlpha;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vLocal = aPosition.xz * 2.0;
  vAlpha = iColor.a;
  gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The blob keeps its full alpha out to radius 0.4 and fades to nothing at 1.0; at 0.7, halfway,
// half of it is left. The corners of the quad lie beyond radius 1 and stay invisible.
const char* kShadowFs = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vAlpha;
out vec4 outColor;
void main() {
  float r = length(vLocal);
  outColor = vec4(0.05, 0.08, 0.12, vAlpha * (1.0 - smoothstep(0.4, 1.0, r)));
}
)";

// Positions arrive already in world space, because the batches build their corners on the CPU, so
// there is no model matrix here.
const char* kBillboardVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A one-channel atlas carries its shape in red, so coverage mode moves red into alpha and lets the
// vertex colour supply the tint. Colour textures must be drawn with uCoverage at 0, or their red
// channel would be taken for opacity.
const char* kBillboardFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;  // 1: the texture is a one-channel glyph coverage map
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  outColor = t * vColor;
  if (outColor.a < 0.01) discard;
}
)";

// Debug lines: a position and a colour per vertex.
const char* kLineVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
const char* kLineFs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// A zero result counts as failure; EnsureGpu checks for it before it uses any program.
GLuint LinkProgram(const char* vs, const char* fs) {
  return LinkGlProgram(vs, fs, "Renderer");
}

// Leaves the new texture bound to the active unit, and PrepareShaders relies on that to add a
// second mip level.
GLuint MakeTexture(int w, int h, GLenum format, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are tightly packed. With the default alignment of 4, a one-channel image 5 pixels wide
  // would be read as if each row took 8 bytes, which skews the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Any format other than GL_RED is stored as RGBA8, so callers pass either GL_RED or GL_RGBA.
  const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

Vec4 ToVec4(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}
// glm::mix does not clamp t, so a value outside 0 to 1 runs past the end colours.
Vec4 Mix(const Color& a, const Color& b, float t) {
  return glm::mix(ToVec4(a), ToVec4(b), t);
}

}  // namespace

// Holds the GL names made in one context. There is no destructor that deletes them: Free must be
// called while that context is current, and dropping the struct without it merely forgets the
// names, which is what EnsureGpu wants after a context change.
struct Renderer::Gpu {
  // The vertex buffer is filled once, while the instance buffer is refilled for each batch drawn.
  // A zero vao marks a mesh that was never built.
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, instances = 0;
    GLsizei vertexCount = 0;
  };
  GLuint lit = 0, shadow = 0, billboard = 0, line = 0;
  GLint lineViewProj = -1;
  GLuint lineVao = 0, lineVbo = 0;
  // A location of -1 is what GL reports for a uniform it cannot find, and setting a uniform at -1
  // is silently ignored.
  GLint litViewProj = -1, litToLight = -1, litLightColor = -1, litAmbient = -1, litCameraPos = -1,
        litFogColor = -1, litFog = -1;
  GLint shadowViewProj = -1;
  GLint billboardViewProj = -1, billboardTexture = -1, billboardCoverage = -1;
  // Indexed by PrimitiveShape. Slot 0 is never built, so the loops that build and draw shapes
  // start at 1.
  std::array<MeshBuffers, kShapes> meshes{};
  MeshBuffers shadowQuad;
  GLuint softTexture = 0, whiteTexture = 0;
  // One texture per entry of kGlyphSizes. Zero means not uploaded yet; PrepareStep or
  // DrawBillboards fills it, whichever gets there first.
  std::array<GLuint, Renderer::kGlyphSizes.size()> glyphTextures{};
  void* context = nullptr;  // the GL context these names belong to
  // Set only at the end of EnsureGpu. After a failed link it stays false, and the setup is not
  // tried again in the same context.
  bool ok = false;

  // Copes with a half-finished setup, since names still at zero are skipped. The members are not
  // reset afterwards, so call it once, just before the struct goes away.
  void Free() {
    auto freeMesh = [](MeshBuffers& m) {
      if (!m.vao) return;
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.instances);
    };
    freeMesh(shadowQuad);
    for (auto& m : meshes) freeMesh(m);
    for (GLuint t : {softTexture, whiteTexture})
      if (t) glDeleteTextures(1, &t);
    for (GLuint t : glyphTextures)
      if (t) glDeleteTextures(1, &t);
    for (GLuint p : {lit, shadow, billboard, line})
      if (p) glDeleteProgram(p);
    if (lineVao) glDeleteVertexArrays(1, &lineVao);
    if (lineVbo) glDeleteBuffers(1, &lineVbo);
  }
};

namespace {

// Vertex buffer of a mesh with an instance buffer bound at attributes 2..7.
void BuildMeshBuffers(const Mesh& mesh, GLuint& vao, GLuint& vbo, GLuint& instances, GLsizei& count,
                      size_t instanceStride) {
  // Six floats per vertex, position then normal, giving a stride of 24 bytes with the normal at
  // byte 12.
  std::vector<float> interleaved;
  interleaved.reserve(static_cast<size_t>(mesh.vertexCount()) * 6);
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vec3& p = mesh.positions()[static_cast<size_t>(i)];
    const Vec3& n = mesh.normals()[static_cast<size_t>(i)];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &instances);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  // An attribute pointer remembers the buffer bound at the time of the call. The instance buffer
  // must therefore be bound after the mesh attributes are set and before the instance ones.
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const GLsizei stride = static_cast<GLsizei>(instanceStride);
  // These offsets rely on Instance starting with the matrix, then colour, then emission, as
  // tightly packed floats. Colour, for example, is a = 4: location 6 at byte 64.
  for (GLuint a = 0; a < 6; ++a) {  // four matrix columns, colour, emission
    glEnableVertexAttribArray(2 + a);
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(a * 4 * sizeof(float)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + a, 1);
  }
  // The six vec4 before it fill 24 floats, so the normal matrix starts at byte 96 and its last
  // column at float 30, byte 120. Changing Instance means changing these numbers and the shader
  // locations together.
  for (GLuint a = 0; a < 3; ++a) {  // normal matrix columns
    glEnableVertexAttribArray(8 + a);
    glVertexAttribPointer(8 + a, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>((24 + a * 3) * sizeof(float)));
    glVertexAttribDivisor(8 + a, 1);
  }
  glBindVertexArray(0);
  // There is no index buffer: the count is of plain vertices, three per triangle, as
  // glDrawArraysInstanced takes them.
  count = static_cast<GLsizei>(mesh.vertexCount());
}

// The buffer keeps its name, so the vertex array that points at it stays valid even when the
// storage grows.
void UploadInstances(GLuint buffer, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Passing null first gives the buffer fresh storage, so the driver need not wait for earlier
  // draws that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Makes no GL objects of its own; those wait for EnsureGpu, when a context is current.
Renderer::Renderer()
    : softQuads_(std::make_unique<BillboardBatch>()),
      plainQuads_(std::make_unique<BillboardBatch>()),
      textQuads_(std::make_unique<BillboardBatch>()),
      spriteQuads_(std::make_unique<BillboardBatch>()) {
  meshes_.reserve(4096);
  for (auto& v : opaque_) v.reserve(1024);
}

Renderer::~Renderer() {
  // GL names die with their context; free them only into the context that made them.
  if (gpu_ && SDL_GL_GetCurrentContext() == gpu_->context) {
    gpu_->Free();
  } else {
    for (BillboardBatch* b : {softQuads_.get(), plainQuads_.get(), textQuads_.get(), spriteQuads_.get()})
      b->ForgetGpu();
  }
}

// The lists hold plain pointers that are followed every frame, so a component must be untracked
// before it is destroyed. The other Track and Untrack pairs work the same way on their own lists.
void Renderer::Track(MeshRenderer* c) {
  TrackIn(meshes_, c);
}
void Renderer::Untrack(MeshRenderer* c) {
  UntrackIn(meshes_, c);
}
void Renderer::Track(ModelRenderer* c) {
  TrackIn(models_, c);
}
void Renderer::Untrack(ModelRenderer* c) {
  UntrackIn(models_, c);
}
// Render lights the scene with the front entry of this list only; further lights have no effect on
// shading.
void Renderer::Track(Light* c) {
  TrackIn(lights_, c);
}
void Renderer::Untrack(Light* c) {
  UntrackIn(lights_, c);
}
void Renderer::Track(Camera* c) {
  TrackIn(cameras_, c);
}
void Renderer::Untrack(Camera* c) {
  UntrackIn(cameras_, c);
}
// Render reads only the front entry, and falls back to default settings when the list is empty.
void Renderer::Track(RenderSettings* c) {
  TrackIn(settings_, c);
}
void Renderer::Untrack(RenderSettings* c) {
  UntrackIn(settings_, c);
}
void Renderer::Track(ParticleSystem* c) {
  TrackIn(particles_, c);
}
void Renderer::Untrack(ParticleSystem* c) {
  UntrackIn(particles_, c);
}
void Renderer::Track(TrailRenderer* c) {
  TrackIn(trails_, c);
}
void Renderer::Untrack(TrailRenderer* c) {
  UntrackIn(trails_, c);
}
void Renderer::Track(SpriteRenderer* c) {
  TrackIn(sprites_, c);
}
void Renderer::Untrack(SpriteRenderer* c) {
  UntrackIn(sprites_, c);
}
void Renderer::Track(TextMesh* c) {
  TrackIn(texts_, c);
}
void Renderer::Untrack(TextMesh* c) {
  UntrackIn(texts_, c);
}

// A camera tagged MainCamera wins wherever it stands in the list; otherwise the first one tracked
// is used. Returns null when there are no cameras, which callers must handle.
Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Renderer::GlyphSizeFor(float screenPx) {
  // An atlas's line height is about 1.17 times its pixel size (DejaVu Sans).
  for (size_t i = 0; i < kGlyphSizes.size(); ++i)
    if (kGlyphSizes[i] * 1.17f >= screenPx) return static_cast<int>(i);
  return static_cast<int>(kGlyphSizes.size()) - 1;
}

// Loads an atlas on first use and keeps it. The slot stays filled even if the font could not be
// loaded, so loading is tried once and callers check loaded(). The index is not range checked.
const GlyphAtlas& Renderer::glyphs(int sizeIndex) {
  auto& atlas = glyphs_[static_cast<size_t>(sizeIndex)];
  if (!atlas) {
    atlas = std::make_unique<GlyphAtlas>();
    atlas->Load(GlyphAtlas::DefaultFontPath(), kGlyphSizes[static_cast<size_t>(sizeIndex)]);
  }
  return *atlas;
}

// The 1.17 cancels the factor in GlyphSizeFor, so this asks for the first size of 48 or more, or
// the last one if none is that large.
const GlyphAtlas& Renderer::glyphs() {
  return glyphs(GlyphSizeFor(48 * 1.17f));
}

// Keeps passes_ sorted by order() at all times. The value is read at insertion, so a pass that
// changes its order later has to be removed and added again to move.
void Renderer::AddScreenPass(ScreenPass* pass) {
  if (!pass || std::find(passes_.begin(), passes_.end(), pass) != passes_.end()) return;
  // upper_bound places a pass after those of equal order, so ties draw in the order they were
  // added. With orders 0 and 10 present, another 0 goes between them.
  auto at =
      std::upper_bound(passes_.begin(), passes_.end(), pass,
                       [](const ScreenPass* a, const ScreenPass* b) { return a->order() < b->order(); });
  passes_.insert(at, pass);
}

// Removing a pass that is not in the list does nothing.
void Renderer::RemoveScreenPass(ScreenPass* pass) {
  passes_.erase(std::remove(passes_.begin(), passes_.end(), pass), passes_.end());
}

// Builds everything on the first call in a context and returns the remembered result afterwards,
// so it is cheap to call each frame. A GL context has to be current.
bool Renderer::EnsureGpu() {
  void* context = SDL_GL_GetCurrentContext();
  if (gpu_ && gpu_->context != context) {
    // Another context (a window opened after an offscreen screenshot): the old names mean
    // nothing here, so start again rather than draw with them.
    gpu_.reset();
    for (BillboardBatch* b : {softQuads_.get(), plainQuads_.get(), textQuads_.get(), spriteQuads_.get()})
      b->ForgetGpu();
  }
  if (gpu_) return gpu_->ok;
  // Stored before anything can fail, so that a failed link is remembered through ok instead of
  // being repeated every frame.
  gpu_ = std::make_unique<Gpu>();
  Gpu& g = *gpu_;
  g.context = context;
  g.lit = LinkProgram(kLitVs, kLitFs);
  g.shadow = LinkProgram(kShadowVs, kShadowFs);
  g.billboard = LinkProgram(kBillboardVs, kBillboardFs);
  g.line = LinkProgram(kLineVs, kLineFs);
  if (!g.lit || !g.shadow || !g.billboard || !g.line) return false;
  g.lineViewProj = glGetUniformLocation(g.line, "uViewProj");
  glGenVertexArrays(1, &g.lineVao);
  glGenBuffers(1, &g.lineVbo);
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // The colour is read straight after the position, so LineVertex must keep that order with no
  // gap.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glBindVertexArray(0);
  g.litViewProj = glGetUniformLocation(g.lit, "uViewProj");
  g.litToLight = glGetUniformLocation(g.lit, "uToLight");
  g.litLightColor = glGetUniformLocation(g.lit, "uLightColor");
  g.litAmbient = glGetUniformLocation(g.lit, "uAmbient");
  g.litCameraPos = glGetUniformLocation(g.lit, "uCameraPos");
  g.litFogColor = glGetUniformLocation(g.lit, "uFogColor");
  g.litFog = glGetUniformLocation(g.lit, "uFog");
  g.shadowViewProj = glGetUniformLocation(g.shadow, "uViewProj");
  g.billboardViewProj = glGetUniformLocation(g.billboard, "uViewProj");
  g.billboardTexture = glGetUniformLocation(g.billboard, "uTexture");
  g.billboardCoverage = glGetUniformLocation(g.billboard, "uCoverage");
  for (size_t s = 1; s < kShapes; ++s) {
    auto& m = g.meshes[s];
    BuildMeshBuffers(*Mesh::Primitive(static_cast<PrimitiveShape>(s)), m.vao, m.vbo, m.instances,
                     m.vertexCount, sizeof(Instance));
  }
  // The shadow quad has its own buffers even though Plane is also one of the shapes; shadow
  // instances and plane meshes then never overwrite each other.
  BuildMeshBuffers(*Mesh::Primitive(PrimitiveShape::Plane), g.shadowQuad.vao, g.shadowQuad.vbo,
                   g.shadowQuad.instances, g.shadowQuad.vertexCount, sizeof(Instance));
  // A soft round dot for particles and a white texel for flat ribbons.
  constexpr int kSoft = 32;
  std::vector<uint8_t> soft(kSoft * kSoft * 4);
  for (int y = 0; y < kSoft; ++y)
    for (int x = 0; x < kSoft; ++x) {
      // Maps pixel centres to the range -1 to 1: x = 0 gives -0.969 and x = 31 gives 0.969, so the
      // dot is symmetric in the texture.
      const float dx = (x + 0.5f) / kSoft * 2 - 1, dy = (y + 0.5f) / kSoft * 2 - 1;
      const float a = Math::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &soft[static_cast<size_t>((y * kSoft + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // Doubling before the cap gives a solid core out to half the radius and a linear fade beyond
      // it. At distance 0.75, a is 0.25 and the stored alpha is 127.
      p[3] = static_cast<uint8_t>(std::min(255.0f, a * 2.0f * 255.0f));
    }
  g.softTexture = MakeTexture(kSoft, kSoft, GL_RGBA, soft.data());
  const uint8_t white[4] = {255, 255, 255, 255};
  g.whiteTexture = MakeTexture(1, 1, GL_RGBA, white);
  g.ok = true;
  return true;
}

// Also starts the frame's bookkeeping: the statistics are reset here, so counts added before this
// call are lost. Without a camera the screen is cleared to opaque black.
void Renderer::RenderClearOnly(int width, int height) {
  stats_ = FrameStats{};
  screenSize_ = Vec2(width, height);
  glViewport(0, 0, width, height);
  const Camera* cam = mainCamera();
  const Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the old depth
  // values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Tells whether the GL setup has succeeded, which Render attempts on its first call.
bool Renderer::hasDrawn() const {
  return gpu_ && gpu_->ok;
}

// Does one slice of the warm-up per frame: step 0 runs the shaders, step n loads and uploads atlas
// n - 1. With three glyph sizes it takes four frames, and the last one sets prepareStep_ to -1 to
// stop. gpu_ must be set up, as Render checks first.
void Renderer::PrepareStep() {
  const auto start = std::chrono::steady_clock::now();
  const int step = prepareStep_++;
  if (step == 0) {
    PrepareShaders();
  } else {
    // World texts' atlases, every size a screen may ask for, one per frame.
    const size_t k = static_cast<size_t>(step - 1);
    const GlyphAtlas& atlas = glyphs(static_cast<int>(k));
    GLuint& tex = gpu_->glyphTextures[k];
    // DrawBillboards may already have uploaded this size for a visible text, and making it again
    // would leak the first texture.
    if (atlas.loaded() && !tex)
      tex = MakeTexture(atlas.width(), atlas.height(), GL_RED, atlas.pixels().data());
    if (k + 1 == kGlyphSizes.size()) {
      prepareStep_ = -1;
      ++preparations_;
    }
  }
  // Keeps the longest single step. This is time spent on the CPU inside the call; work the driver
  // queues for the GPU is not included.
  longestPreparationMs_ =
      std::max(longestPreparationMs_,
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// Drivers may put off part of shader compilation until the first draw with a given combination of
// state. Drawing once with the states of the mesh, shadow and billboard passes moves that cost
// here, so a change of state in Render should be mirrored in this method.
void Renderer::PrepareShaders() {
  const Gpu& g = *gpu_;
  // One pixel of the framebuffer, cleared again by the frame that follows.
  glViewport(0, 0, 1, 1);
  const Mat4 identity(1.0f);
  // Enough instances that the driver's vertex paths for big batches are built too.
  const Instance one{identity, Vec4(1), Vec4(0), glm::mat3(1.0f)};
  const std::vector<Instance> many(256, one);
  // Draws with whichever program and blend state are current, so it serves both the opaque and the
  // transparent warm-up.
  auto drawShapes = [&] {
    for (size_t s = 1; s < kShapes; ++s) {
      const auto& m = g.meshes[s];
      UploadInstances(m.instances, many.data(), many.size() * sizeof(Instance));
      glBindVertexArray(m.vao);
      glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, static_cast<GLsizei>(many.size()));
    }
  };
  // The states below follow Render's order.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUseProgram(g.lit);
  glUniformMatrix4fv(g.litViewProj, 1, GL_FALSE, &identity[0][0]);
  drawShapes();

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(g.shadow);
  glUniformMatrix4fv(g.shadowViewProj, 1, GL_FALSE, &identity[0][0]);
  UploadInstances(g.shadowQuad.instances, &one, sizeof one);
  glBindVertexArray(g.shadowQuad.vao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, g.shadowQuad.vertexCount, 1);
  // The same shapes again, now with blending on and depth writes off, as the transparent pass
  // draws them.
  glUseProgram(g.lit);
  drawShapes();

  glDisable(GL_CULL_FACE);
  glUseProgram(g.billboard);
  glUniformMatrix4fv(g.billboardViewProj, 1, GL_FALSE, &identity[0][0]);
  glUniform1i(g.billboardTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  // Sprites sample mipmapped colour textures, world texts single-channel atlases.
  const uint8_t texels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  const GLuint single = MakeTexture(1, 1, GL_RED, texels);
  const GLuint mipmapped = MakeTexture(2, 2, GL_RGBA, texels);
  // MakeTexture left this 2 by 2 texture bound. Its mip chain needs a 1 by 1 level as well, or the
  // mipmap filter set next would make it incomplete.
  glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  const GLuint textures[] = {g.whiteTexture, g.softTexture, mipmapped, single};
  for (GLuint tex : textures) {
    // Only the one-channel texture takes the coverage branch, so both branches of the fragment
    // shader are run.
    glUniform1i(g.billboardCoverage, tex == single ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    plainQuads_->Begin();
    plainQuads_->AddQuad(Vec3(-1, -1, 0.5f), Vec3(1, -1, 0.5f), Vec3(1, 1, 0.5f), Vec3(-1, 1, 0.5f), Vec2(0),
                         Vec2(1), Vec4(1));
    plainQuads_->Draw();
  }
  plainQuads_->Begin();
  glDeleteTextures(1, &single);
  glDeleteTextures(1, &mipmapped);
  // Depth writes were switched off for the blended draws and must be on again for the clear that
  // follows.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Draws the scene from solid to blended: opaque meshes, shadows, transparent meshes, billboards,
// debug lines, then the screen passes on top. If the GL setup fails, the frame is only cleared and
// the screen passes are skipped too.
void Renderer::Render(World& /*world*/, int width, int height) {
  // Comes before the clear because the warm-up draws into the framebuffer.
  if (prepareStep_ >= 0 && EnsureGpu()) PrepareStep();
  RenderClearOnly(width, height);
  if (!EnsureGpu()) return;
  drawHeight_ = static_cast<float>(height);
  Camera* cam = mainCamera();
  // A zero height would divide by zero in the aspect ratio. Screen passes sit outside this block,
  // so they are drawn even without a camera.
  if (cam && width > 0 && height > 0) {
    const Mat4 view = cam->ViewMatrix();
    const Mat4 viewProj =
        cam->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * view;
    const Vec3 camPos = cam->transform()->position();

    static const RenderSettings kDefaults;
    const RenderSettings& rs = settings_.empty() ? kDefaults : *settings_.front();
    // With no light the colour stays black, which leaves ambient and emission as the only light;
    // the direction then has no effect.
    Vec3 toLight(0, 1, 0), lightColor(0, 0, 0);
    if (!lights_.empty()) {
      const Light& l = *lights_.front();
      // The light's direction is the way its rays travel, while the shader wants the vector
      // towards the light, hence the minus sign.
      toLight = -glm::normalize(l.direction());
      lightColor = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    }

    // Every drawn object's matrix is read below: compute the stale ones first, in memory order.
    Transform::UpdateWorldMatrices();
    GatherMeshes(viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward faces appear clockwise through the left-handed projection
    glDisable(GL_BLEND);

    const Gpu& g = *gpu_;
    glUseProgram(g.lit);
    glUniformMatrix4fv(g.litViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(g.litToLight, 1, &toLight[0]);
    glUniform3fv(g.litLightColor, 1, &lightColor[0]);
    glUniform3f(g.litAmbient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
    glUniform3fv(g.litCameraPos, 1, &camPos[0]);
    glUniform3f(g.litFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(g.litFog, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
    // Opaque meshes go first and write depth, so that everything blended later is hidden behind
    // them where it should be.
    DrawMeshBatches(false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, so one never blocks another drawn after it.
    glDepthMask(GL_FALSE);
    DrawShadows(viewProj, rs.groundHeight, rs.shadowStrength);

    // DrawShadows may have changed the program. Uniform values stay with their program, so the
    // ones set above still hold.
    glUseProgram(g.lit);
    DrawMeshBatches(true);

    // Trail and streak quads can have either winding, depending on the direction of travel, so
    // culling would drop some of them.
    glDisable(GL_CULL_FACE);
    DrawBillboards(view, viewProj);
    DrawDebugLines(viewProj);
    glDepthMask(GL_TRUE);
  }
  DrawScreenPasses(width, height);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Lines pile up until PhysicsStep clears them, so they show in each frame drawn between two steps.
// Beyond kMaxDebugLines new ones are dropped silently; the division by 2 is there because each
// line takes two vertices.
void Renderer::DrawLine(const Vec3& a, const Vec3& b, const Color& color) {
  if (lineVertices_.size() / 2 >= kMaxDebugLines) return;
  if (lineVertices_.capacity() == 0) lineVertices_.reserve(4096);
  lineVertices_.push_back({a, color});
  lineVertices_.push_back({b, color});
}

// Starts the step with an empty list, so lines drawn during the previous step disappear unless
// they are requested again.
void Renderer::PhysicsStep(float /*dt*/) {
  lineVertices_.clear();
}

// Sends all lines in a single draw call. Depth testing is still on at this point in Render, so
// opaque meshes hide the lines behind them.
void Renderer::DrawDebugLines(const Mat4& viewProj) {
  if (lineVertices_.empty()) return;
  const Gpu& g = *gpu_;
  glUseProgram(g.line);
  glUniformMatrix4fv(g.lineViewProj, 1, GL_FALSE, &viewProj[0][0]);
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)),
               lineVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

// Sorts the visible meshes into one instance list per shape, opaque and transparent apart, for
// DrawMeshBatches. World matrices must be up to date before the call.
void Renderer::GatherMeshes(const Mat4& viewProj) {
  // clear keeps the capacity, so a steady scene needs no new memory each frame.
  for (auto& v : opaque_) v.clear();
  for (auto& v : transparent_) v.clear();
  // Frustum planes straight from the combined matrix (rows 3 +- 0, 1, 2).
  Vec4 planes[6];
  // A point is inside when -w <= x <= w in clip space, so w + x >= 0 and w - x >= 0 are two
  // planes; y and z give the other four. glm stores columns first, which is why a row is picked
  // out of four columns.
  for (int i = 0; i < 3; ++i) {
    const Vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
    const Vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    planes[i * 2] = w + row;
    planes[i * 2 + 1] = w - row;
  }
  // Dividing by the normal's length makes the plane equation give a distance in world units, which
  // can be compared with a radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));

  for (const MeshRenderer* mr : meshes_) {
    const Mesh* mesh = Mesh::Primitive(mr->mesh);
    if (!mesh) continue;
    const Mat4 m = mr->MeshMatrix();
    const float radius = mesh->BoundsRadiusUnder(m);
    // The bounding sphere is centred on the matrix's translation, the mesh's own origin, so the
    // radius has to cover the mesh from there.
    const Vec3 c(m[3]);
    // A mesh scaled to nothing has radius zero and counts as culled.
    bool visible = radius > 0.0f;
    // With radius 1, a centre 0.8 outside a plane is kept and one 1.2 outside is dropped. The test
    // can keep a mesh just off a corner of the view, but it does not drop one whose sphere reaches
    // inside.
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) {
        visible = false;
        break;
      }
    if (!visible) {
      ++stats_.culled;
      continue;
    }
    const Color col = mr->EffectiveColor();
    const Color em = mr->EffectiveEmission();
    // An alpha just below 1 from rounding still counts as opaque; 0.5 goes to the transparent
    // list, which is blended and writes no depth.
    auto& list =
        col.a < 0.999f ? transparent_[static_cast<size_t>(mr->mesh)] : opaque_[static_cast<size_t>(mr->mesh)];
    // Normals need the inverse-transpose under non-uniform sizes; once per instance here
    // rather than once per vertex on the GPU. A flattened (zero-size) part has none.
    const glm::mat3 basis(m);
    const float det = glm::determinant(basis);
    // For a scale of (2, 1, 1) this gives (0.5, 1, 1), which keeps normals at right angles to the
    // stretched faces. The shader normalizes the result, so its length does not matter. The
    // determinant test avoids inverting a singular matrix.
    const glm::mat3 normal = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(basis)) : glm::mat3(1.0f);
    list.push_back(Instance{m, ToVec4(col), ToVec4(em), normal});
  }
}

// Makes one instanced call per shape that has entries. The caller must have set the lit program,
// its uniforms and the blend state.
void Renderer::DrawMeshBatches(bool transparent) {
  auto& lists = transparent ? transparent_ : opaque_;
  for (size_t s = 1; s < kShapes; ++s) {
    const auto& list = lists[s];
    if (list.empty()) continue;
    const auto& m = gpu_->meshes[s];
    UploadInstances(m.instances, list.data(), list.size() * sizeof(Instance));
    glBindVertexArray(m.vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, m.vertexCount, static_cast<GLsizei>(list.size()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(list.size());
  }
}

// Draws a flat blob on the ground plane under each model that casts one, all in one call. They lie
// at groundHeight whatever surface is really below the model.
void Renderer::DrawShadows(const Mat4& viewProj, float groundHeight, float strength) {
  shadows_.clear();
  for (const ModelRenderer* mr : models_) {
    if (!mr->castShadow || !mr->model || mr->model->shadowRadius <= 0) continue;
    const Vec3 p = mr->transform()->position();
    const float height = p.y - groundHeight;
    // Half a unit of tolerance lets a model dip slightly below the ground without losing its
    // shadow.
    if (height < -0.5f) continue;
    // Lifted objects (a jumping pickup) cast a fainter, wider blob.
    const float lift = Math::Clamp01(height / 3.0f);
    // The final 2 turns a radius into the full width of the quad. At height 1.5 lift is 0.5, so
    // the blob is 1.25 times as wide and its alpha is strength times 0.65; from height 3 upwards
    // nothing changes any more.
    const float r = mr->model->shadowRadius * mr->transform()->lossyScale().x * (1.0f + 0.5f * lift) * 2.0f;
    if (r <= 0.0f) continue;
    Mat4 m(1.0f);
    // Raised slightly so that the quad does not fight with a ground surface at the same depth.
    m = glm::translate(m, Vec3(p.x, groundHeight + 0.02f, p.z));
    m = glm::scale(m, Vec3(r, 1, r));
    // The shader uses only the alpha of this colour; emission and normal matrix are filled in
    // because the instance layout is shared with the meshes.
    shadows_.push_back(Instance{m, Vec4(0, 0, 0, strength * (1.0f - 0.7f * lift)), Vec4(0), glm::mat3(1.0f)});
  }
  if (shadows_.empty()) return;
  glUseProgram(gpu_->shadow);
  glUniformMatrix4fv(gpu_->shadowViewProj, 1, GL_FALSE, &viewProj[0][0]);
  UploadInstances(gpu_->shadowQuad.instances, shadows_.data(), shadows_.size() * sizeof(Instance));
  glBindVertexArray(gpu_->shadowQuad.vao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, gpu_->shadowQuad.vertexCount, static_cast<GLsizei>(shadows_.size()));
  ++stats_.drawCalls;
}

// Builds particles and trails first, then picks glyph sizes, and only then touches GL. Drawing
// runs trails, particles, sprites, texts, so a later kind covers an earlier one where they
// overlap.
void Renderer::DrawBillboards(const Mat4& view, const Mat4& viewProj) {
  // Camera axes in world space: rows of the view rotation.
  const Vec3 right(view[0][0], view[1][0], view[2][0]);
  const Vec3 up(view[0][1], view[1][1], view[2][1]);
  const Vec3 toward(view[0][2], view[1][2], view[2][2]);  // camera forward

  softQuads_->Begin();
  for (const ParticleSystem* ps : particles_)
    for (const auto& p : ps->particles_) {
      // A particle with no lifetime is shown in its end state, which also avoids dividing by zero.
      const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
      const float half = 0.5f * Math::Lerp(ps->startSize, ps->endSize, t);
      const Vec4 color = Mix(ps->startColor, ps->endColor, t);
      if (ps->stretch > 0) {
        // A streak: the dot drawn long along the way it travels, across the view.
        const Vec3 seg = p.velocity * ps->stretch;
        // The cross product is at right angles to both the travel and the view direction, so the
        // streak turns its flat side to the camera.
        Vec3 side = glm::cross(seg, toward);
        const float len = glm::length(side);
        // A particle at rest, or flying straight along the view, has no usable side vector and
        // falls through to the round dot below.
        if (len > 1e-6f) {
          side *= half / len;
          const Vec3 a = p.position - seg * 0.5f, b = p.position + seg * 0.5f;
          softQuads_->AddQuad(a - side, a + side, b + side, b - side, Vec2(0), Vec2(1), color);
          continue;
        }
      }
      softQuads_->AddFacing(p.position, right, up, half, half, Vec2(0), Vec2(1), color);
    }

  plainQuads_->Begin();
  for (const TrailRenderer* tr : trails_) {
    const int n = tr->pointCount();
    // n points make n - 1 segments, so a trail with fewer than two points draws nothing.
    for (int i = 0; i + 1 < n; ++i) {
      const auto& a = tr->point(i);
      const auto& b = tr->point(i + 1);
      const Vec3 seg = b.position - a.position;
      Vec3 side = glm::cross(seg, toward);
      const float len = glm::length(side);
      if (len < 1e-6f) continue;
      side /= len;
      // Age as a share of the trail's time: a point born 0.5 ago with time 2 gives 0.25. The floor
      // of 1e-3 keeps a zero time from dividing by zero.
      const float ta = Math::Clamp01((tr->now_ - a.born) / std::max(tr->time, 1e-3f));
      const float tb = Math::Clamp01((tr->now_ - b.born) / std::max(tr->time, 1e-3f));
      const float wa = 0.5f * Math::Lerp(tr->startWidth, tr->endWidth, ta);
      const float wb = 0.5f * Math::Lerp(tr->startWidth, tr->endWidth, tb);
      // Old end fades; the colour of a segment follows its newer point.
      plainQuads_->AddQuad(a.position - side * wa, a.position + side * wa, b.position + side * wb,
                           b.position - side * wb, Vec2(0), Vec2(1), Mix(tr->startColor, tr->endColor, tb));
    }
  }

  // Each text's on-screen line height picks its atlas; texts off screen or behind the camera
  // keep the smallest.
  textSize_.resize(texts_.size());
  // One bit per glyph size that some non-empty text needs, so the loop at the end visits only
  // those atlases.
  uint32_t sizesUsed = 0;
  for (size_t t = 0; t < texts_.size(); ++t) {
    const TextMesh* tm = texts_[t];
    const Vec3 p = tm->transform()->position();
    // Projects the text's position and a point one line height above it; their distance on screen
    // is the line height in pixels.
    const Vec4 a = viewProj * Vec4(p, 1.0f);
    const Vec4 b =
        viewProj * Vec4(p + up * (tm->fontSize * std::fabs(tm->transform()->lossyScale().y)), 1.0f);
    float px = 0;
    // Normalized coordinates span 2 over the screen height, hence the half: a difference of 0.1 on
    // a screen 1080 high is 54 pixels. A w near zero or negative means the point is behind the
    // camera, and dividing by it would give a false size.
    if (a.w > 1e-4f && b.w > 1e-4f) px = std::fabs(b.y / b.w - a.y / a.w) * 0.5f * drawHeight_;
    textSize_[t] = static_cast<uint8_t>(GlyphSizeFor(px));
    if (!tm->text.empty()) sizesUsed |= 1u << textSize_[t];
  }
  textQuads_->Begin();
  if (softQuads_->empty() && plainQuads_->empty() && sprites_.empty() && !sizesUsed) return;
  const Gpu& g = *gpu_;
  glUseProgram(g.billboard);
  glUniformMatrix4fv(g.billboardViewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform1i(g.billboardTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(g.billboardCoverage, 0);
  glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
  stats_.drawCalls += plainQuads_->Draw();
  glBindTexture(GL_TEXTURE_2D, g.softTexture);
  stats_.drawCalls += softQuads_->Draw();
  // Sprites blend without writing depth, so they go far to near (a tag's icon over its
  // backing); neighbours at one depth that share a texture go in one call.
  spriteOrder_.clear();
  // Depth is measured along the camera's forward axis from the world origin. The camera's own
  // position would shift all values equally, so it can be left out of the sort.
  for (SpriteRenderer* sr : sprites_)
    if (sr->sprite && sr->sprite->texture())
      spriteOrder_.push_back({glm::dot(sr->transform()->position(), toward), sr});
  std::sort(spriteOrder_.begin(), spriteOrder_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.sprite->sprite->texture() < b.sprite->sprite->texture();
  });
  // The inner loop advances i, and does so at least once because its first sprite always matches
  // tex. A run ends when the texture changes, even if the same texture comes back at another
  // depth, so the far to near order is kept.
  for (size_t i = 0; i < spriteOrder_.size();) {
    const UITexture* tex = spriteOrder_[i].sprite->sprite->texture();
    spriteQuads_->Begin();
    for (; i < spriteOrder_.size() && spriteOrder_[i].sprite->sprite->texture() == tex; ++i) {
      const SpriteRenderer* sr = spriteOrder_[i].sprite;
      const Vec3 scale = sr->transform()->lossyScale();
      const Rect uv = sr->sprite->uv();
      Vec2 uvMin = uv.min(), uvMax = uv.max();
      // Swapping only the two u values mirrors the picture while the quad keeps its corners.
      if (sr->flipX) std::swap(uvMin.x, uvMax.x);
      spriteQuads_->AddFacing(sr->transform()->position(), right, up, 0.5f * sr->size.x * scale.x,
                              0.5f * sr->size.y * scale.y, uvMin, uvMax, ToVec4(sr->color));
    }
    glBindTexture(GL_TEXTURE_2D, tex->GLName());
    stats_.drawCalls += spriteQuads_->Draw();
  }
  // Changed after the sprites, which need their real colours. The next frame sets it back to 0
  // before its first draw.
  if (sizesUsed) glUniform1i(g.billboardCoverage, 1);
  for (size_t k = 0; k < kGlyphSizes.size(); ++k) {
    if (!(sizesUsed & (1u << k))) continue;
    const GlyphAtlas& atlas = glyphs(static_cast<int>(k));
    if (!atlas.loaded()) continue;
    // Each atlas has its own texture, so the batch is started afresh and drawn once per size.
    textQuads_->Begin();
    AddTexts(atlas, static_cast<uint8_t>(k), right, up);
    if (textQuads_->empty()) continue;
    GLuint& tex = gpu_->glyphTextures[k];
    // Covers a text that shows up before PrepareStep has reached its size.
    if (!tex) tex = MakeTexture(atlas.width(), atlas.height(), GL_RED, atlas.pixels().data());
    glBindTexture(GL_TEXTURE_2D, tex);
    stats_.drawCalls += textQuads_->Draw();
  }
}

// Adds the quads of the texts that DrawBillboards assigned to this atlas. textSize_ runs parallel
// to texts_, so both must be unchanged since the sizes were chosen.
void Renderer::AddTexts(const GlyphAtlas& atlas, uint8_t sizeIndex, const Vec3& right, const Vec3& up) {
  const float px = atlas.lineHeight();
  for (size_t t = 0; t < texts_.size(); ++t) {
    const TextMesh* tm = texts_[t];
    if (textSize_[t] != sizeIndex || tm->text.empty()) continue;
    // The object's scale sizes the text as it does a sprite: a tag shrunk to nothing takes
    // its number with it.
    const Vec3 objectScale = tm->transform()->lossyScale();
    const float sx = std::fabs(objectScale.x), sy = std::fabs(objectScale.y);
    if (sx < 1e-6f || sy < 1e-6f) continue;
    // World units per atlas pixel: fontSize 0.5 with a line height of 50 gives 0.01. Dividing by
    // this atlas's own height keeps the text the same size in the world whichever atlas is used.
    const float scale = tm->fontSize / px;
    const float width = atlas.MeasureWidth(tm->text) * scale * sx;
    // The pen starts at the object's position for left alignment, a full width before it for
    // right, and half a width before it otherwise.
    float pen = tm->alignment == TextAlignment::Left    ? 0.0f
                : tm->alignment == TextAlignment::Right ? -width
                                                        : -0.5f * width;
    // Centres the line box on the object. With line height 50 and ascender 40 the baseline lies 15
    // atlas pixels below the centre, which puts the top of the box 25 above it.
    const float baseline = (0.5f * px - atlas.ascender()) * scale * sy;
    const Vec3 origin = tm->transform()->position();
    const Vec4 color = ToVec4(tm->color);
    const std::string& s = tm->text;
    // NextCodepoint moves i forward past the character it reads, so the loop has no step of its
    // own.
    for (size_t i = 0; i < s.size();) {
      const GlyphAtlas::Glyph* gl = atlas.Find(GlyphAtlas::NextCodepoint(s, i));
      // A character the atlas lacks is skipped and takes no room on the line.
      if (!gl) continue;
      const float x0 = pen + gl->bearingX * scale * sx, x1 = x0 + gl->width * scale * sx;
      const float y1 = baseline + gl->bearingY * scale * sy, y0 = y1 - gl->height * scale * sy;
      // Glyphs without width, such as a blank, need no quad but still move the pen below.
      if (gl->width > 0)
        textQuads_->AddQuad(origin + right * x0 + up * y0, origin + right * x1 + up * y0,
                            origin + right * x1 + up * y1, origin + right * x0 + up * y1,
                            Vec2(gl->u0, gl->v1), Vec2(gl->u1, gl->v0), color);
      pen += gl->advance * scale * sx;
    }
  }
}

// Runs the passes in ascending order, so a higher order is drawn on top. Depth testing is off, so
// the scene cannot hide them; Render switches it on again for the next frame's meshes.
void Renderer::DrawScreenPasses(int width, int height) {
  if (passes_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (ScreenPass* p : passes_) {
    // Set again for each pass, in case the one before changed the viewport. The blend state is set
    // only once above, so a pass that alters it has to put it back.
    glViewport(0, 0, width, height);
    p->DrawScreen(width, height);
  }
}
