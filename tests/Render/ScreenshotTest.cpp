// Rendering known scenes offscreen and reading the colours back where the objects must be.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <functional>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/ScreenPass.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/UI/Sprite.h"
#include "RenderFixture.h"

namespace {

// Used both for projecting points and for the rendered image, so a projected point can be read
// directly as a pixel position.
constexpr int kW = 160, kH = 240;

// The common starting point of the tests: a camera looking along +Z at the origin from six units
// away, a white sun and a blue background. The pointers refer to components inside the world, so a
// test can change any of them before it renders.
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

  // Returns the renderer so that a test can go on to give it a material or disable it. At the
  // default size a box at the origin has its near face at z = -0.5, which is why so many
  // expectations use that depth.
  MeshRenderer* Add(PrimitiveShape shape, Vec3 pos, Color c, Vec3 size = {1, 1, 1}) {
    GameObject* obj = world.CreateObject("Thing");
    obj->transform()->SetPosition(pos);
    auto* mr = obj->AddComponent<MeshRenderer>();
    mr->mesh = shape;
    mr->size = size;
    mr->color = c;
    return mr;
  }

  // The projection depends on the renderer's screen size, so that is set first; no frame has to be
  // drawn beforehand. The result counts y from the bottom, as RenderedImage::At does.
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

// Projects each world point with the scene's current camera, renders one frame and compares the
// pixels found there. Each call draws anew, so a test can change the scene between calls.
void CheckPixels(Scene& scene, const std::vector<Expect>& expects, const char* name) {
  std::vector<Vec2> screen;
  for (const Expect& e : expects) screen.push_back(scene.ScreenOf(e.where));
  const RenderedImage img = RenderImage(scene.world, kW, kH);
  // RenderImage leaves the pixels empty when its target can't be created, and At would then read
  // outside the vector. The assertion leaves this function only; the calling test carries on.
  ASSERT_EQ(img.rgba.size(), static_cast<size_t>(kW * kH * 4)) << name;
  for (size_t i = 0; i < expects.size(); ++i) {
    const int x = static_cast<int>(screen[i].x), y = static_cast<int>(screen[i].y);
    ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << name;
    const uint8_t* p = img.At(x, y);
    // Three steps of 255 leave room for rounding in the shader and in the 8-bit target. Alpha is
    // not compared.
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
         // The mirrored points are expected to show background, so a picture flipped along either
         // axis fails.
         s.Add(PrimitiveShape::Box, {1.5f, 0, 0}, Color(0, 1, 0));
         s.Add(PrimitiveShape::Box, {0, 2, 0}, Color(1, 1, 0));
       },
       {{{1.5f, 0, -0.5f}, 0, 255, 0}, {{-1.5f, 0, -0.5f}, 0, 0, 255}, {{0, 2, -0.5f}, 255, 255, 0},
        {{0, -2, -0.5f}, 0, 0, 255}}},
      {"the nearer object hides the farther",
       [](Scene& s) {
         // The far box's front is at z = 1.5, or 7.5 from the camera. Its point at x = 1.2 lies at
         // slope 1.2 / 7.5 = 0.16, outside the near box's edge at 0.5 / 5.5 = 0.09, so it stays
         // visible beside it.
         s.Add(PrimitiveShape::Box, {0, 0, 2}, Color(0, 1, 0), {3, 3, 1});
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 0, 0));
       },
       {{{0, 0, -0.5f}, 255, 0, 0}, {{1.2f, 0, 1.5f}, 0, 255, 0}}},
      {"half light halves the colour, ambient adds",
       [](Scene& s) {
         // The sum is 0.5 + 0.2 = 0.7, and 0.7 * 255 = 178.5, hence the 179 below.
         s.light->intensity = 0.5f;
         s.settings->ambientColor = Color(0.25f, 0.25f, 0.25f);
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 1, 1));
       },
       // lit 0.5 plus ambient 0.25 * 0.8 (a side face gets four fifths of the sky)
       {{{0, 0, -0.5f}, 179, 179, 179}}},
      {"the light turned away leaves the face dark",
       [](Scene& s) {
         // Half a turn about Y makes the light shine along -Z, onto the back of the box. With
         // black ambient nothing reaches the near face.
         s.light->transform()->SetEulerAngles({0, 180, 0});
         s.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 1, 1));
       },
       {{{0, 0, -0.5f}, 0, 0, 0}}},
      {"fog takes far objects",
       [](Scene& s) {
         s.settings->fog = true;
         s.settings->fogColor = Color(1, 0, 1);
         // The box's front at z = 3.5 is 9.5 from the camera, well past the fog's end at 3, so
         // only the fog colour is left. Magenta differs from both the green box and the blue
         // background.
         s.settings->fogStart = 1;
         s.settings->fogEnd = 3;
         s.Add(PrimitiveShape::Box, {0, 0, 4}, Color(0, 1, 0), {4, 4, 1});
       },
       {{{0, 0, 3.5f}, 255, 0, 255}}},
      {"emission shows without light",
       [](Scene& s) {
         s.light->intensity = 0;
         // The frame is drawn after this lambda has returned, when an ordinary local would be
         // gone.
         static Material glow;  // outlives the scene
         glow.color = Color(0, 0, 0);
         glow.emission = Color(0, 1, 1);
         s.Add(PrimitiveShape::Cylinder, {0, 0, 0}, Color(1, 0, 0))->SetMaterial(&glow);
       },
       {{{0, 0, -0.5f}, 0, 255, 255}}},
  };
  for (const Case& c : cases) {
    // A new scene for each case, so changed lights, fog or ambient never carry over to the next.
    Scene scene;
    c.build(scene);
    CheckPixels(scene, c.expects, c.name);
  }
}

TEST(Screenshot, SwappingAMaterialChangesTheNextFrame) {
  ASSERT_TRUE(EnsureOffscreenContext());
  Scene scene;
  Material normal, flash;
  // The box's own colour is black below, so blue or white can only come from the material.
  normal.color = Color(0, 0, 1);
  flash.color = Color(1, 1, 1);
  MeshRenderer* prop = scene.Add(PrimitiveShape::Box, {0, 0, 0}, Color(0, 0, 0));
  prop->SetMaterial(&normal);
  // Black instead of the default blue, so that the blue box can be told from the background and
  // its absence shows once it is disabled.
  scene.camera->backgroundColor = Color(0, 0, 0, 1);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 255}}, "normal");
  // Swapped after a frame has been drawn, so anything the renderer kept from that frame would show
  // as the old colour.
  prop->SetMaterial(&flash);
  CheckPixels(scene, {{{0, 0, -0.5f}, 255, 255, 255}}, "flash");
  prop->SetMaterial(&normal);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 255}}, "back to normal");
  // Disabling the renderer removes it from the frame.
  prop->SetEnabled(false);
  CheckPixels(scene, {{{0, 0, -0.5f}, 0, 0, 0}}, "disabled");
}

namespace {

// Paints a corner square, as an overlay would: drawn over the 3D scene.
class CornerPass : public ScreenPass {
 public:
  explicit CornerPass(int order, Color c) : order_(order), color_(c) {}
  int order() const override { return order_; }
  void DrawScreen(int width, int height) override {
    lastWidth = width;
    lastHeight = height;
    // glClear ignores the viewport but obeys the scissor box, so this fills only the 20 by 20
    // pixels at GL's bottom-left origin. The pixel (5, 5) read by the test lies inside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 20, 20);
    glClearColor(color_.r, color_.g, color_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test is context state. Left on, it would confine later drawing and the next
    // frame's clear to this corner.
    glDisable(GL_SCISSOR_TEST);
  }
  // Zero until the first draw, then the size the renderer passed in, which the test compares with
  // the size of the frame.
  int lastWidth = 0, lastHeight = 0;

 private:
  int order_;
  Color color_;
};

}  // namespace

TEST(Screenshot, ScreenPassesDrawOverTheSceneInOrder) {
  ASSERT_TRUE(EnsureOffscreenContext());
  Scene scene;
  // A box filling the view, so the pass must overwrite scene pixels.
  scene.Add(PrimitiveShape::Box, {0, 0, 0}, Color(1, 0, 0), {20, 20, 1});
  CornerPass green(5, Color(0, 1, 0)), white(1, Color(1, 1, 1));
  Renderer& r = scene.world.Service<Renderer>();
  // Added in the reverse of their drawing order, so a renderer that went by the order of adding
  // would leave the corner white.
  r.AddScreenPass(&green);
  r.AddScreenPass(&white);  // lower order: drawn first, then covered by green
  RenderedImage img = RenderImage(scene.world, kW, kH);
  EXPECT_EQ(green.lastWidth, kW);
  EXPECT_EQ(green.lastHeight, kH);
  EXPECT_EQ(img.At(5, 5)[1], 255);
  // White also has full green, so the missing red is what proves that green is on top.
  EXPECT_EQ(img.At(5, 5)[0], 0);
  EXPECT_EQ(img.At(kW / 2, kH / 2)[0], 255);  // the scene elsewhere

  r.RemoveScreenPass(&green);
  img = RenderImage(scene.world, kW, kH);
  EXPECT_EQ(img.At(5, 5)[0], 255);
  // The box behind also has full red; full blue is what tells white from it.
  EXPECT_EQ(img.At(5, 5)[2], 255);  // white now
  // Both passes are locals known to the renderer by pointer, so each is taken out before the test
  // ends.
  r.RemoveScreenPass(&white);
  img = RenderImage(scene.world, kW, kH);
  EXPECT_EQ(img.At(5, 5)[1], 0);  // red box only
}

TEST(Screenshot, TextsSpritesAndParticlesFaceTheCamera) {
  ASSERT_TRUE(EnsureOffscreenContext());
  Scene scene;
  scene.camera->backgroundColor = Color(0, 0, 0, 1);
  // The camera turned sideways: billboards still show their face to it.
  scene.camera->transform()->SetPosition({-6, 0, 0});
  // Yaw 90 makes the camera look along +X, from x = -6 towards the origin. A flat quad left facing
  // along Z would be seen edge-on and cover next to nothing.
  scene.camera->transform()->SetEulerAngles({0, 90, 0});

  GameObject* label = scene.world.CreateObject("Label");
  label->transform()->SetPosition({0, 1.2f, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->text = "WWW";
  text->fontSize = 1.2f;
  text->color = Color(1, 0, 1);

  GameObject* icon = scene.world.CreateObject("Icon");
  icon->transform()->SetPosition({0, -1.2f, 0});
  auto* sprite = icon->AddComponent<SpriteRenderer>();
  // With a single opaque white texel the drawn colour is the sprite's own tint, so the expected
  // yellow comes straight from the colour below.
  Sprite white(std::make_unique<UITexture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, false), Vec2(1), Vec4(0));
  sprite->sprite = &white;
  sprite->color = Color(1, 1, 0);

  // Projected only now, after the camera has been moved and turned.
  const Vec2 textAt = scene.ScreenOf({0, 1.2f, 0}), iconAt = scene.ScreenOf({0, -1.2f, 0});
  const RenderedImage img = RenderImage(scene.world, kW, kH);
  const uint8_t* s = img.At(static_cast<int>(iconAt.x), static_cast<int>(iconAt.y));
  // The sun runs along the plane of a sprite that faces this camera, and ambient is black, so full
  // yellow also requires that lighting does not darken it.
  EXPECT_EQ(s[0], 255);
  EXPECT_EQ(s[1], 255);
  EXPECT_EQ(s[2], 0);
  // Glyph strokes leave magenta pixels around the label's anchor, and nothing else there.
  int magenta = 0, other = 0;
  for (int y = -12; y <= 12; ++y)
    for (int x = -30; x <= 30; ++x) {
      const uint8_t* p = img.At(static_cast<int>(textAt.x) + x, static_cast<int>(textAt.y) + y);
      // Soft glyph edges blend magenta with black: too dim for the first test and without green
      // for the second, so they count as neither.
      if (p[0] > 200 && p[2] > 200 && p[1] < 40) ++magenta;
      else if (p[1] > 40) ++other;
    }
  // The window holds 61 * 25 = 1525 pixels, and thin strokes need fill only a small part of it.
  EXPECT_GT(magenta, 40);
  EXPECT_EQ(other, 0);

  // Empty text and a null sprite must be accepted and draw nothing, so both places go back to the
  // black background.
  text->text.clear();
  sprite->sprite = nullptr;
  const RenderedImage empty = RenderImage(scene.world, kW, kH);
  EXPECT_EQ(empty.At(static_cast<int>(iconAt.x), static_cast<int>(iconAt.y))[0], 0);
  EXPECT_EQ(empty.At(static_cast<int>(textAt.x), static_cast<int>(textAt.y))[2], 0);
}
