// World-space labels (price tags, signs): the icon in front of its backing shows whatever the
// textures, a label shrunk to nothing draws nothing, and text is rasterised for the size it
// covers on screen, so large text is as crisp as small.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/UI/Sprite.h"
#include "RenderFixture.h"

namespace {

constexpr int kW = 160, kH = 240;

std::unique_ptr<Sprite> Solid(uint8_t r, uint8_t g, uint8_t b) {
  return std::make_unique<Sprite>(
      std::make_unique<UITexture>(1, 1, std::vector<uint8_t>{r, g, b, 255}, false), Vec2(1), Vec4(0));
}

struct LabelScene {
  World world;
  Camera* camera = nullptr;
  LabelScene() {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform()->SetPosition({0, 0, -6});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    world.CreateObject("Settings")->AddComponent<RenderSettings>()->fog = false;
  }
  Vec2 ScreenOf(Vec3 p, int w = kW, int h = kH) {
    world.Service<Renderer>().SetScreenSize(w, h);
    const Vec3 s = camera->WorldToScreenPoint(p);
    return Vec2(s.x, s.y);
  }
};

// A tag: a wide backing and, a little nearer the camera, an icon. Both texture orders are tried,
// since sprites that batch by texture alone draw in the order of their textures' addresses.
TEST(WorldLabel, AnIconInFrontOfItsBackingIsSeenWhicheverTextureCameFirst) {
  ASSERT_TRUE(EnsureOffscreenContext());
  const auto first = Solid(40, 40, 40), second = Solid(255, 255, 255);
  for (const bool iconGetsFirst : {false, true}) {
    LabelScene scene;
    GameObject* back = scene.world.CreateObject("Back");
    back->transform()->SetPosition({0, 0, 0.02f});
    auto* backSprite = back->AddComponent<SpriteRenderer>();
    backSprite->size = Vec2(3, 1.5f);
    GameObject* icon = scene.world.CreateObject("Icon");
    auto* iconSprite = icon->AddComponent<SpriteRenderer>();
    iconSprite->size = Vec2(0.8f, 0.8f);
    backSprite->sprite = iconGetsFirst ? second.get() : first.get();
    iconSprite->sprite = iconGetsFirst ? first.get() : second.get();
    const uint8_t iconGrey = iconGetsFirst ? 40 : 255, backGrey = iconGetsFirst ? 255 : 40;

    const Vec2 centre = scene.ScreenOf({0, 0, 0}), side = scene.ScreenOf({1.2f, 0, 0.02f});
    const RenderedImage img = RenderImage(scene.world, kW, kH);
    EXPECT_NEAR(img.At(static_cast<int>(centre.x), static_cast<int>(centre.y))[0], iconGrey, 2)
        << iconGetsFirst;
    EXPECT_NEAR(img.At(static_cast<int>(side.x), static_cast<int>(side.y))[0], backGrey, 2) << iconGetsFirst;
  }
}

// A paid-off tag is scaled to zero: its number must go with its backing.
TEST(WorldLabel, TextOnAnObjectScaledToNothingDrawsNothing) {
  ASSERT_TRUE(EnsureOffscreenContext());
  LabelScene scene;
  GameObject* tag = scene.world.CreateObject("Tag");
  GameObject* amount = scene.world.CreateObject("Amount", tag->transform());
  auto* text = amount->AddComponent<TextMesh>();
  text->text = "12";
  text->fontSize = 1.5f;
  auto lit = [&] {
    const RenderedImage img = RenderImage(scene.world, kW, kH);
    int n = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
    return n;
  };
  const int full = lit();
  EXPECT_GT(full, 100);
  tag->transform()->SetLocalScale(Vec3(0.5f));
  const int half = lit();
  EXPECT_GT(half, full / 6);
  EXPECT_LT(half, full / 2) << "the text shrinks with its object";
  tag->transform()->SetLocalScale(Vec3(0));
  EXPECT_EQ(lit(), 0);
}

// Share of a label's pixels that are edge (partly covered) rather than solid stroke: a glyph
// drawn from an atlas far smaller than its size on screen is mostly blurred edge.
float EdgeShare(const RenderedImage& img) {
  int edge = 0, solid = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    const int v = img.rgba[i];
    if (v >= 230)
      ++solid;
    else if (v > 25)
      ++edge;
  }
  return solid ? static_cast<float>(edge) / static_cast<float>(solid) : 1e9f;
}

TEST(WorldLabel, TextIsRasterisedForTheHeightItCoversOnScreen) {
  // The atlas picked always has a line at least as tall as the text on screen, up to the largest.
  for (const float px : {5.0f, 14.0f, 19.0f, 40.0f, 75.0f, 149.0f}) {
    const int k = Renderer::GlyphSizeFor(px);
    EXPECT_GE(Renderer::kGlyphSizes[static_cast<size_t>(k)] * 1.17f, px) << px;
    if (k > 0) {
      EXPECT_LT(Renderer::kGlyphSizes[static_cast<size_t>(k - 1)] * 1.17f, px) << px;
    }
  }
  EXPECT_EQ(Renderer::GlyphSizeFor(1000), static_cast<int>(Renderer::kGlyphSizes.size()) - 1);

  // A label about 280 px tall on a large window: drawn from an atlas near that size, its strokes
  // are mostly solid; magnified from a 48-pixel atlas, about as much again would be blurred edge.
  ASSERT_TRUE(EnsureOffscreenContext());
  LabelScene scene;
  auto* text = scene.world.CreateObject("Amount")->AddComponent<TextMesh>();
  text->text = "12";
  text->fontSize = 1.0f;
  EXPECT_LT(EdgeShare(RenderImage(scene.world, 1280, 1920)), 0.45f);
}

}  // namespace
