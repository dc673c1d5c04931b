// Ray casts against layer masks and triggers, and the camera's screen-point ray.
#include <gtest/gtest.h>

#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Ray.h"
#include "PhysicsFixtures.h"

namespace {

// Along +Z from the origin: a trigger on layer 1 at z 3, a solid on layer 1 at z 5, a solid on
// layer 2 at z 8. Each box is 1 m deep, so its near face is 0.5 m before its centre.
struct Lane {
  World world;
  BoxCollider* zone;
  BoxCollider* near1;
  BoxCollider* far2;
  Lane() {
    zone = AddBox(world, "zone", Vec3(0, 0, 3), Vec3(1), 1);
    zone->isTrigger = true;
    near1 = AddBox(world, "near1", Vec3(0, 0, 5), Vec3(1), 1);
    far2 = AddBox(world, "far2", Vec3(0, 0, 8), Vec3(1), 2);
    world.Step(kDt);  // field changes made after AddComponent reach the world at the step
  }
};

TEST(Raycast, HonoursLayerMaskAndTriggers) {
  struct Case {
    uint32_t mask;
    bool triggers;
    const char* hit;  // nullptr: nothing
    float distance;
  };
  const Case cases[] = {
      {Physics::kAllLayers, false, "near1", 4.5f},
      {Physics::kAllLayers, true, "zone", 2.5f},
      {1u << 2, false, "far2", 7.5f},
      {1u << 2, true, "far2", 7.5f},
      {1u << 1, true, "zone", 2.5f},
      {1u << 0, true, nullptr, 0},
      {0u, true, nullptr, 0},
  };
  Lane lane;
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool any = Physics::Raycast(Ray(Vec3(0), Vec3(0, 0, 1)), 100.0f, c.mask, &hit, c.triggers);
    ASSERT_EQ(any, c.hit != nullptr) << c.mask << " " << c.triggers;
    if (!any) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << "faces the ray's origin";
  }
}

TEST(Raycast, SeesOnlyWhatIsLiveWithinReachWhereItIsNow) {
  Lane lane;
  const Ray ray(Vec3(0), Vec3(0, 0, 1));
  EXPECT_FALSE(Physics::Raycast(ray, 4.0f, Physics::kAllLayers, nullptr, false)) << "near1 starts at 4.5";
  EXPECT_TRUE(Physics::Raycast(ray, 4.6f, Physics::kAllLayers, nullptr, false));

  RaycastHit hit;
  lane.near1->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, Physics::kAllLayers, &hit, false));
  EXPECT_EQ(hit.collider, lane.far2);
  lane.far2->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, Physics::kInfinity, Physics::kAllLayers, &hit, false));

  // Moved by code: seen after the next step, or at once after SyncTransforms.
  lane.near1->SetEnabled(true);
  lane.near1->transform()->SetPosition(Vec3(0, 0, 12));
  lane.world.Step(kDt);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, Physics::kAllLayers, &hit, false));
  EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
  lane.near1->transform()->SetPosition(Vec3(0, 0, 20));
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, Physics::kAllLayers, &hit, false));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST(Raycast, AllHitsComeNearestFirst) {
  Lane lane;
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(Ray(Vec3(0), Vec3(0, 0, 1)), 100.0f, Physics::kAllLayers, hits, true), 3);
  EXPECT_EQ(hits[0].collider, lane.zone);
  EXPECT_EQ(hits[1].collider, lane.near1);
  EXPECT_EQ(hits[2].collider, lane.far2);
  EXPECT_NEAR(hits[2].distance, 7.5f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll(Ray(Vec3(0), Vec3(0, 0, 1)), 100.0f, 1u << 1, hits, false), 1);
  EXPECT_EQ(hits[0].collider, lane.near1);
}

TEST(Raycast, RayStartingInsideAColliderPassesOutOfIt) {
  Lane lane;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vec3(0, 0, 5), Vec3(0, 0, 1)), 100.0f, Physics::kAllLayers, &hit, false));
  EXPECT_EQ(hit.collider, lane.far2);
}

TEST(Raycast, HitsMeshTrianglesAndRotatedScaledBoxes) {
  World world;
  GameObject* o = world.CreateObject("slab");
  o->transform()->SetPosition(Vec3(0, 0, 10));
  o->transform()->SetLocalScale(Vec3(1, 1, 4));    // 4 m deep ...
  o->transform()->SetEulerAngles(Vec3(0, 90, 0));  // ... turned to lie across the ray: 4 m wide, 1 m deep
  o->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(Ray(Vec3(1.5f, 0, 0), Vec3(0, 0, 1)), 100.0f, Physics::kAllLayers, &hit, false));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  GameObject* g = world.CreateObject("ground");
  auto* mesh = g->AddComponent<MeshCollider>();
  mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
  world.Step(kDt);
  ASSERT_TRUE(Physics::Raycast(Ray(Vec3(1, 3, 1), Vec3(0, -1, 0)), 100.0f, Physics::kAllLayers, &hit, false));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

// A camera 10 m back and 6 m up, looking at the origin, 60 degrees tall, portrait screen.
struct Camera {
  Vec2 screen{540, 960};
  Vec3 eye{2, 6, -10};
  Mat4 view = glm::lookAtLH(eye, Vec3(0), Vec3(0, 1, 0));
  Mat4 proj = glm::perspectiveLH_NO(60.0f * Math::Deg2Rad, 540.0f / 960.0f, 0.3f, 500.0f);
};

TEST(ScreenRay, WorldToScreenAndScreenRayAgree) {
  Camera cam;
  const Vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0, 8}, {1, 5, -2}, {0.5f, -1, 20}};
  for (const Vec3& p : points) {
    const Vec3 s = WorldToScreenPoint(cam.view, cam.proj, p, cam.screen);
    const Ray ray = ScreenPointToRay(cam.view, cam.proj, Vec2(s), cam.screen);
    // The ray through the point's pixel passes through the point, at the reported depth.
    const float along = glm::dot(p - ray.origin, ray.direction);
    EXPECT_LT(glm::length(ray.GetPoint(along) - p), 1e-3f * glm::length(p - cam.eye));
    const Vec3 forward = glm::normalize(-cam.eye);
    EXPECT_NEAR(s.z, glm::dot(p - cam.eye, forward), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST(ScreenRay, ScreenAxesFollowTheWorld) {
  Camera cam;
  cam.eye = Vec3(0, 0, -10);
  cam.view = glm::lookAtLH(cam.eye, Vec3(0), Vec3(0, 1, 0));
  const Vec3 centre = WorldToScreenPoint(cam.view, cam.proj, Vec3(0), cam.screen);
  EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // +X is to the right, +Y up (screen origin bottom-left); behind the camera is negative depth.
  EXPECT_GT(WorldToScreenPoint(cam.view, cam.proj, Vec3(1, 0, 0), cam.screen).x, centre.x);
  EXPECT_GT(WorldToScreenPoint(cam.view, cam.proj, Vec3(0, 1, 0), cam.screen).y, centre.y);
  EXPECT_LT(WorldToScreenPoint(cam.view, cam.proj, Vec3(0, 0, -20), cam.screen).z, 0.0f);
  const Ray mid = ScreenPointToRay(cam.view, cam.proj, Vec2(270, 480), cam.screen);
  EXPECT_NEAR(mid.direction.z, 1.0f, 1e-5f);
  EXPECT_NEAR(mid.origin.z, -9.7f, 1e-3f) << "starts on the near plane";
}

TEST(ScreenRay, TapOnAStandHitsIt) {
  Camera cam;
  World world;
  AddBox(world, "stand", Vec3(3, 1, 2), Vec3(1), 14);
  AddBox(world, "wall", Vec3(-3, 1, 2), Vec3(1), 0);
  const Vec3 s = WorldToScreenPoint(cam.view, cam.proj, Vec3(3, 1, 2), cam.screen);
  RaycastHit hit;
  const Ray ray = ScreenPointToRay(cam.view, cam.proj, Vec2(s), cam.screen);
  ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, 1u << 14, &hit, false));
  EXPECT_EQ(hit.gameObject()->name(), "stand");
  EXPECT_FALSE(Physics::Raycast(ray, Physics::kInfinity, 1u << 0, &hit, false));
}

}  // namespace

// Colliders that move while the rays of several steps look elsewhere, leave while they wait, or
// give their place to new ones, are found where they are now and nowhere else.
TEST(Raycast, FindsCollidersWhereTheyAreNowWhileOtherRaysLookedElsewhere) {
  World world;
  BoxCollider* mover = AddBox(world, "mover", Vec3(0, 0, 5), Vec3(1), 0);
  BoxCollider* still = AddBox(world, "still", Vec3(40, 0, 5), Vec3(1), 0);
  auto hitAt = [&](float x, RaycastHit* hit) {
    return Physics::Raycast(Ray(Vec3(x, 0, 0), Vec3(0, 0, 1)), 50.0f, Physics::kAllLayers, hit, false);
  };
  RaycastHit hit;
  for (int step = 1; step <= 5; ++step) {
    mover->transform()->SetPosition(Vec3(3.0f * static_cast<float>(step), 0, 5));
    world.Step(kDt);
    ASSERT_TRUE(hitAt(40, &hit)) << "a ray far from the mover, step " << step;
    EXPECT_EQ(hit.collider, still);
  }
  ASSERT_TRUE(hitAt(15, &hit));
  EXPECT_EQ(hit.collider, mover);
  for (float was : {0.0f, 3.0f, 12.0f}) EXPECT_FALSE(hitAt(was, nullptr)) << "where it was, x = " << was;

  // A sweep-sized query meets it too (the keeper's moves sweep a capsule through the tree).
  mover->transform()->SetPosition(Vec3(-10, 0, 5));
  world.Step(kDt);
  std::vector<RaycastHit> all;
  EXPECT_EQ(Physics::RaycastAll(Ray(Vec3(-10, 0, 0), Vec3(0, 0, 1)), 50.0f, Physics::kAllLayers, all, false),
            1);

  // Gone while waiting, and a newcomer in its place elsewhere: the ray finds the newcomer only.
  mover->transform()->SetPosition(Vec3(-20, 0, 5));
  world.Step(kDt);
  mover->SetEnabled(false);
  BoxCollider* newcomer = AddBox(world, "newcomer", Vec3(25, 0, 5), Vec3(1), 0);
  world.Step(kDt);
  EXPECT_FALSE(hitAt(-20, nullptr));
  EXPECT_FALSE(hitAt(-10, nullptr));
  ASSERT_TRUE(hitAt(25, &hit));
  EXPECT_EQ(hit.collider, newcomer);
}
