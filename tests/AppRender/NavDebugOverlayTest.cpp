// The navigation debug overlay draws the mesh over the scene only when it is switched on.
#include <gtest/gtest.h>

#include "App/NavDebugOverlay.h"
#include "Engine/Navigation/NavMesh_Surface.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Render/Camera.h"
#include "Render/RenderFixture.h"
#include "TestUtil.h"

namespace {
// Counts by colour range instead of one exact value, as blending and edge smoothing can shift a
// thin line's colour. The black background is far outside the range.
int MeshColouredPixels(const RenderedImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      n += p[0] < 80 && p[1] > 180 && p[2] > 200;  // the overlay's cyan
    }
  return n;
}
}  // namespace

TEST(NavDebugOverlayTest, DrawsTheMeshOnlyWhenEnabled) {
  ASSERT_TRUE(EnsureOffscreenContext());
  World world;
  GameObject* ground = world.CreateObject("Ground");
  auto* surface = ground->AddComponent<NavMesh_Surface>();
  // The slab is one metre thick and centred half a metre down, so its top lies at height 0, thirty
  // metres below the camera that looks straight down.
  surface->size = Vec3(20, 1, 20);
  surface->centre = Vec3(0, -0.5f, 0);
  GameObject* cam = world.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(Vec3(0, 30, 0));
  cam->transform()->SetEulerAngles(Vec3(90, 0, 0));
  cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
  NavDebugOverlay& overlay = world.Service<NavDebugOverlay>();
  // The surface must have its size before the mesh is built, or there would be nothing to draw
  // later.
  world.Service<NavigationSystem>().Build();

  world.Step(1 / 60.f);
  EXPECT_EQ(MeshColouredPixels(RenderImage(world, 128, 128)), 0);
  overlay.enabled = true;
  // The switch takes effect through a step: lines are handed to the renderer there, and the image
  // is taken afterwards.
  world.Step(1 / 60.f);
  EXPECT_GT(world.Service<Renderer>().debugLineCount(), 0u);
  const RenderedImage shown = RenderImage(world, 128, 128);
  EXPECT_GT(MeshColouredPixels(shown), 20);
  WritePng(ScratchPath("navdebug.png"), shown.width, shown.height, shown.rgba);
  overlay.enabled = false;
  world.Step(1 / 60.f);
  EXPECT_EQ(world.Service<Renderer>().debugLineCount(), 0u) << "lines last one frame";
}
