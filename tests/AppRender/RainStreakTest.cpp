// Rain as the player sees it: a particle system with a stretch draws each drop as a streak
// along its fall, where a plain one draws round dots (which read as snow).
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Render/Camera.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/RenderSettings.h"
#include "Render/RenderFixture.h"

namespace {

// Width and height of what was drawn over the black background.
Vec2 RainStreak_DrawnSize(const RenderedImage& img) {
  int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.At(x, y)[0] < 40) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  return x1 < 0 ? Vec2(0) : Vec2(static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
}

Vec2 RainStreak_Drop(float stretch) {
  World world;
  GameObject* cam = world.CreateObject("Camera");
  cam->transform()->SetPosition({0, 0, -6});
  cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
  world.CreateObject("Settings")->AddComponent<RenderSettings>()->fog = false;
  GameObject* obj = world.CreateUnbuilt("Rain");
  obj->transform()->SetLocalRotation(Math::Euler(Vec3(180, 0, 0)));  // emits downwards
  auto* rain = obj->AddComponent<ParticleSystem>();
  rain->playOnAwake = false;
  rain->spreadAngle = 0;
  rain->startSpeed = 10;
  rain->startSize = rain->endSize = 0.2f;
  rain->startLifetime = 10;
  rain->startColor = rain->endColor = Color(1, 1, 1, 1);
  rain->stretch = stretch;
  world.FinishBuild(obj);
  rain->Emit(1);
  world.Service<Renderer>().SetScreenSize(160, 240);
  return RainStreak_DrawnSize(RenderImage(world, 160, 240));
}

}  // namespace

TEST(RainStreakTest, StretchedDropsAreLongAlongTheirFallAndPlainOnesRound) {
  ASSERT_TRUE(EnsureOffscreenContext());
  const Vec2 dot = RainStreak_Drop(0);
  const Vec2 streak = RainStreak_Drop(0.05f);  // half a metre at 10 m/s
  ASSERT_GT(dot.x, 0) << "the plain drop is drawn";
  ASSERT_GT(streak.x, 0) << "the streak is drawn";
  EXPECT_NEAR(dot.y / dot.x, 1.0f, 0.3f) << "a plain drop is round";
  EXPECT_GT(streak.y, 2.0f * streak.x) << "a streak runs along the fall";
  EXPECT_NEAR(streak.x, dot.x, 0.35f * dot.x) << "and keeps the drop's width across it";
}
