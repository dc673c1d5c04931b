// The forward renderer: draws the current scene with OpenGL ES 3.0, then every screen pass.
//
//   world.Service<Renderer>().Render(world, width, height);  // into the bound framebuffer
//
// Renderers, lights, cameras and effects register themselves while enabled. Meshes are drawn
// in instanced batches, one draw call per primitive shape (opaque and see-through apart),
// with each instance's colour in the instance data, so a whole park costs a handful of calls.
// Rendering is not part of World::Step; GL objects are made on the first Render.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Mesh.h"

class Camera;
class GlyphAtlas;
class Light;
class MeshRenderer;
class ModelRenderer;
class ParticleSystem;
class RenderSettings;
class ScreenPass;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
class BillboardBatch;

class Renderer : public EngineSystem {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn
    int culled = 0;     // mesh instances outside the view
  };

  Renderer();
  ~Renderer() override;
  int order() const override { return 900; }

  // Draws the scene seen by the main camera into the bound framebuffer, then the screen
  // passes. Needs a current GL context. Without a camera the frame is only cleared.
  void Render(World& world, int width, int height);
  // Clears the bound framebuffer to the main camera's background and draws nothing else
  // (the benchmark's baseline).
  void RenderClearOnly(int width, int height);
  // Asks the next Renders, before their clear, to get ready what a gameplay frame needs: the
  // first draws once with every program in every state a frame uses (meshes opaque and
  // see-through, blob shadows, billboards on colour and single-channel textures), so the GL
  // driver builds its shader variants then rather than on the first frame that needs them;
  // each of the next ones bakes and uploads one size of the world texts' glyph atlas. The
  // loading scene asks for it while its bar fills, so the work is spread over its frames.
  void PrepareNextFrames() { prepareStep_ = 0; }
  // Whether this renderer has drawn a frame (a window or an offscreen picture); headless runs
  // never do, so what only matters on screen can be skipped there.
  bool hasDrawn() const;
  // How many times a whole preparation has run, and the longest frame share it took.
  int preparations() const { return preparations_; }
  double longestPreparationMilliseconds() const { return longestPreparationMs_; }

  // Passes are drawn after the 3D scene in ascending order(); the renderer does not own them.
  void AddScreenPass(ScreenPass* pass);
  void RemoveScreenPass(ScreenPass* pass);

  // Debug lines in world space (navigation meshes, paths): each line is drawn by the next
  // Render and dropped when the next frame starts, so callers add them every frame.
  // At most kMaxDebugLines are kept per frame; more are ignored.
  static constexpr size_t kMaxDebugLines = 65536;
  void DrawLine(const Vec3& a, const Vec3& b, const Color& color);
  size_t debugLineCount() const { return lineVertices_.size() / 2; }
  void PhysicsStep(float dt) override;

  const FrameStats& stats() const { return stats_; }
  // The size of the last frame, or the size set for headless runs (540 x 960 by default).
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(int width, int height) { screenSize_ = Vec2(width, height); }
  Camera* mainCamera() const;

  // The glyphs of world-space texts (DejaVu Sans), loaded on first use: the 48-pixel atlas.
  const GlyphAtlas& glyphs();
  // World texts are drawn from the atlas whose line height is nearest above the height the text
  // covers on screen, so digits stay crisp at every window size and distance.
  static constexpr std::array<int, 8> kGlyphSizes{12, 16, 24, 32, 48, 64, 96, 128};
  // The index in kGlyphSizes for a text line `screenPx` pixels tall.
  static int GlyphSizeFor(float screenPx);
  const GlyphAtlas& glyphs(int sizeIndex);

  // Registration; components call these from OnEnable / OnDisable.
  void Track(MeshRenderer* c);
  void Untrack(MeshRenderer* c);
  void Track(ModelRenderer* c);
  void Untrack(ModelRenderer* c);
  void Track(Light* c);
  void Untrack(Light* c);
  void Track(Camera* c);
  void Untrack(Camera* c);
  void Track(RenderSettings* c);
  void Untrack(RenderSettings* c);
  void Track(ParticleSystem* c);
  void Untrack(ParticleSystem* c);
  void Track(TrailRenderer* c);
  void Untrack(TrailRenderer* c);
  void Track(SpriteRenderer* c);
  void Untrack(SpriteRenderer* c);
  void Track(TextMesh* c);
  void Untrack(TextMesh* c);

 private:
  struct LineVertex {
    Vec3 position;
    Color color;
  };
  std::vector<LineVertex> lineVertices_;
  void DrawDebugLines(const Mat4& viewProj);

  struct Gpu;
  struct Instance {
    Mat4 model;
    Vec4 color;
    Vec4 emission;
    glm::mat3 normal;
  };
  static constexpr size_t kShapes = static_cast<size_t>(PrimitiveShape::Count);

  template <class T>
  static void TrackIn(std::vector<T*>& list, T* c) {
    if (c->renderSlot_ >= 0) return;
    c->renderSlot_ = static_cast<int32_t>(list.size());
    list.push_back(c);
  }
  template <class T>
  static void UntrackIn(std::vector<T*>& list, T* c) {
    if (c->renderSlot_ < 0) return;
    // Swap-remove: drawing order inside a batch does not matter.
    const size_t slot = static_cast<size_t>(c->renderSlot_);
    list[slot] = list.back();
    list[slot]->renderSlot_ = static_cast<int32_t>(slot);
    list.pop_back();
    c->renderSlot_ = -1;
  }

  bool EnsureGpu();
  void PrepareStep();
  void PrepareShaders();
  void GatherMeshes(const Mat4& viewProj);
  void DrawMeshBatches(bool transparent);
  void DrawShadows(const Mat4& viewProj, float groundHeight, float strength);
  void DrawBillboards(const Mat4& view, const Mat4& viewProj);
  void AddTexts(const GlyphAtlas& atlas, uint8_t sizeIndex, const Vec3& right, const Vec3& up);
  void DrawScreenPasses(int width, int height);

  std::unique_ptr<Gpu> gpu_;
  std::array<std::unique_ptr<GlyphAtlas>, kGlyphSizes.size()> glyphs_;
  std::vector<uint8_t> textSize_;  // per tracked text this frame, its index in kGlyphSizes
  float drawHeight_ = 960;         // pixel height of the frame being drawn
  std::unique_ptr<BillboardBatch> softQuads_, plainQuads_, textQuads_, spriteQuads_;
  std::array<std::vector<Instance>, kShapes> opaque_, transparent_;
  std::vector<Instance> shadows_;

  std::vector<MeshRenderer*> meshes_;
  std::vector<ModelRenderer*> models_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<RenderSettings*> settings_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<TextMesh*> texts_;
  std::vector<ScreenPass*> passes_;
  struct SpriteDraw {
    float depth;  // along the camera's forward axis
    SpriteRenderer* sprite;
  };
  std::vector<SpriteDraw> spriteOrder_;

  FrameStats stats_;
  Vec2 screenSize_{540, 960};
  int prepareStep_ = -1;  // the next step of a preparation; -1: none asked for
  int preparations_ = 0;
  double longestPreparationMs_ = 0;
};
