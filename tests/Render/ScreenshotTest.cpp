// Rendering known scenes offscreen and reading the colours back where the objects must be.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "RenderFixture.h"

namespace {

constexpr int kW = 160, kH = 240;

struct Scene {
  World world;
  Camera* camera = nullptr;
  Light* light = nullptr;
  RenderSettings* settings = nullptr;

  Scene() {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform()->SetPosition({0, 0, -6});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 1, 1);
    // The sun shines along +Z, straight onto the faces the camera sees; no ambient, so a
    // lit face shows exactly its colour times the light.
    GameObject* sun = world.CreateObject("Sun");
    light = sun->AddComponent<Light>();
    light->color = Color(1, 1, 1, 1);
    settings = world.CreateObject("Settings")->AddComponent<RenderSettings>();
    settings->ambientColor = Color(0, 0, 0, 1);
    settings->fog = false;
  }

  MeshRenderer* Add(PrimitiveShape shape, Vec3 pos, Color c, Vec3 size = {1, 1, 1}) {
    GameObject* obj = world.CreateObject("Thing");
    obj->transform()->SetPosition(pos);
    auto* mr = obj->AddComponent<MeshRenderer>();
    mr->mesh = shape;
    mr->size = size;
    mr->color = c;
    return mr;
  }

  Vec2 ScreenOf(Vec3 p) {
    world.Service<Renderer>().SetScreenSize(kW, kH);
    const Vec3 s = camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y);
  }
};

struct Expect {
  Vec3 where;  // world point whose pixel is checked
  int r, g, b;
};

void CheckPixels(Scene& scene, const std::vector<Expect>& expects, const char* name) {
  std::vector<Vec2> screen;
  for (const Expect& e : expects) screen.push_back(scene.ScreenOf(e.where));
  const Image img = RenderImage(scene.world, kW, kH);
  ASSERT_EQ(img.rgba.size(), static_cast<size_t>(kW * kH * 4)) << name;
  for (size_t i = 0; i < expects.size(); ++i) {
    const int x = static_cast<int>(screen[i].x), y = static_cast<int>(screen[i].y);
    ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << name;
    const uint8_t* p = img.At(x, y);
    EXPECT_NEAR(p[0], expects[i].r, 3) << name << " expect " << i;
    EXPECT_NEAR(p[1], expects[i].g, 3) << name << " expect " << i;
    EXPECT_NEAR(p[2], expects[i].b, 3) << name << " expect " << i;
  }
}

}  // namespace

TEST(Screenshot, KnownScenesShowTheirColoursWhereExpected) {
  ASSERT_TRUE(EnsureOffscreenContext());
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    std::vector<Expect> expects;
  };
  const Case cases[] = {
      {"red box on blue",
       [](Scene& s) { s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 0, 0)); },
       {{{0, 0, -0.5f}, 255, 0, 0}, {{0, 2.5f, 0}, 0, 0, 255}, {{-1.8f, -2.5f, 0}, 0, 0, 255}}},
      {"+X shows on the right, +Y at the top",
       [](Scene& s) {
         s.Add(PrimitiveShape::Box, {1.5f, 0, 0}, Color(0, 1, 0));
         s.Add(PrimitiveShape::Box, {0, 2, 0}, Color(1, 1, 0));
       },
       {{{1.5f, 0, -0.5f}, 0, 255, 0}, {{-1.5f, 0, -0.5f}, 0, 0, 255}, {{0, 2, -0.5f}, 255, 255, 0},
        {{0, -2, -0.5f}, 0, 0, 255}}},
      {"the nearer object hides the farther",
       [](Scene& s) {
         s.Add(PrimitiveShape::Box, {0, 0, 2}, Color(0, 1, 0), {3, 3, 1});
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 0, 0));
       },
       {{{0, 0, -0.5f}, 255, 0, 0}, {{1.2f, 0, 1.5f}, 0, 255, 0}}},
      {"half light halves the colour, ambient adds",
       [](Scene& s) {
         s.light->intensity = 0.5f;
         s.settings->ambientColor = Color(0.25f, 0.25f, 0.25f);
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 1, 1));
       },
       // lit 0.5 plus ambient 0.25 * 0.8 (a side face gets four fifths of the sky)
       {{{0, 0, -0.5f}, 179, 179, 179}}},
      {"the light turned away leaves the face dark",
       [](Scene& s) {
         s.light->transform()->SetEulerAngles({0, 180, 0});
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 1, 1));
       },
       {{{0, 0, -0.5f}, 0, 0, 0}}},
      {"fog takes far objects",
       [](Scene& s) {
         s.settings->fog = true;
         s.settings->fogColor = Color(1, 0, 1);
         s.settings->fogStart = 1;
         s.settings->fogEnd = 3;
         s.Add(PrimitiveShape::Box, {0, 0, 4}, Color(0, 1, 0), {4, 4, 1});
       },
       {{{0, 0, 3.5f}, 255, 0, 255}}},
      {"emission shows without light",
       [](Scene& s) {
         s.light->intensity = 0;
         static Material glow;  // outlives the scene
         glow.color = Color(0, 0, 0);
         glow.emission = Color(0, 1, 1);
         s.Add(PrimitiveShape::Cylinder, {0, 0, 0}, Color(1, 0, 0))->SetMaterial(&glow);
       },
       {{{0, 0, -0.5f}, 0, 255, 255}}},
  };
  for (const Case& c : cases) {
    Scene scene;
    c.build(scene);
    CheckPixels(scene, c.expects, c.name);
  }
}

TEST(Screenshot, SwappingAMaterialChangesTheNextFrame) {
  ASSERT_TRUE(EnsureOffscreenContext());
  Scene scene;
  Material normal, flash;
  normal.color = Color(0, 0, 1);
  flash.color = Color(1, 1, 1);
  MeshRenderer* prop = scene.Add(PrimitiveShape::Box, {0, 0, 0}, Color(0, 0, 0));
  prop->SetMaterial(&normal);
  scene.camera->backgroundColor = Color(0, 0, 0, 1);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 255}}, "normal");
  prop->SetMaterial(&flash);
  CheckPixels(scene, {{{0, 0, -0.5f}, 255, 255, 255}}, "flash");
  prop->SetMaterial(&normal);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 255}}, "back to normal");
  // Disabling the renderer removes it from the frame.
  prop->SetEnabled(false);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 0}}, "disabled");
}
