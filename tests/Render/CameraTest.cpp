// World-to-screen and the screen-point ray must be inverses of each other, in the world's
// left-handed, y-up convention with the screen origin at the bottom-left.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"

namespace {

struct Pose {
  Vec3 position;
  Vec3 euler;
  float fov;
  Vec2 screen;
};

Camera* MakeCamera(World& world, const Pose& pose) {
  GameObject* obj = world.CreateObject("Camera");
  obj->transform()->SetPosition(pose.position);
  obj->transform()->SetEulerAngles(pose.euler);
  Camera* cam = obj->AddComponent<Camera>();
  cam->fieldOfView = pose.fov;
  world.Service<Renderer>().SetScreenSize(static_cast<int>(pose.screen.x), static_cast<int>(pose.screen.y));
  return cam;
}

}  // namespace

TEST(Camera, ScreenPointRayAndWorldToScreenAgree) {
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {540, 960}},
      {{0, 12, -9}, {50, 0, 0}, 45, {540, 960}},     // the game's follow camera, looking down
      {{3, 5, 7}, {20, -135, 0}, 70, {960, 540}},    // landscape, turned round
      {{-4, 1, 2}, {-10, 30, 5}, 35, {300, 300}},    // rolled
  };
  const Vec2 points[] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.95f, 0.05f}, {0.3f, 0.7f}};
  const float distances[] = {1.0f, 7.5f, 40.0f};
  for (const Pose& pose : poses) {
    World world;
    Camera* cam = MakeCamera(world, pose);
    for (const Vec2& f : points)
      for (float d : distances) {
        const Vec3 screen(f.x * pose.screen.x, f.y * pose.screen.y, 0);
        const Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
        const Vec3 world3 = ray.origin + ray.direction * d;
        const Vec3 back = cam->WorldToScreenPoint(world3);
        EXPECT_NEAR(back.x, screen.x, 0.05f) << "fov " << pose.fov << " d " << d;
        EXPECT_NEAR(back.y, screen.y, 0.05f) << "fov " << pose.fov << " d " << d;
        // z is the depth in front of the camera.
        const float depth = glm::dot(world3 - cam->transform()->position(), cam->transform()->forward());
        EXPECT_NEAR(back.z, depth, 1e-3f * std::max(1.0f, depth));
      }
  }
}

TEST(Camera, ScreenAxesFollowTheWorldAxes) {
  World world;
  Camera* cam = MakeCamera(world, {{0, 0, 0}, {0, 0, 0}, 60, {540, 960}});
  // Looking along +Z with +Y up: +X is to the right and +Y is up on screen (origin bottom-left).
  const Vec3 ahead = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(ahead.x, 270, 0.01f);
  EXPECT_NEAR(ahead.y, 480, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({2, 0, 10}).x, 300);
  EXPECT_GT(cam->WorldToScreenPoint({0, 2, 10}).y, 500);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);  // behind
  // The vertical field of view spans the screen height.
  const float edge = 10 * std::tan(30 * Math::Deg2Rad);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, 10}).y, 960, 0.05f);
  // The centre ray points straight ahead.
  const Ray r = cam->ScreenPointToRay({270, 480, 0});
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
}
