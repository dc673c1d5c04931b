// Euler angles and headings in the left-handed, Y-up world.
#include <gtest/gtest.h>

#include "Engine/Core/Math.h"
#include "Engine/Core/Transform.h"

TEST(MathTest, EulerRoundTripsAndHeadingTurnsZTowardsX) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 135, 0}, {45, 300, 10}, {80, 10, 350}};
  for (const Vec3& e : cases) {
    const Quat q = Math::Euler(e);
    const Quat back = Math::Euler(Math::ToEuler(q));
    // q and -q are the same rotation, so only the size of the dot product counts. Angles are not
    // compared, as different triples can give one rotation.
    EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  const Vec3 f = Math::Euler(Vec3(0, 90, 0)) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  // -225 + 360 = 135, and atan2(x, z) measures the heading from +Z towards +X.
  const Vec3 g = Math::Euler(Vec3(0, -225, 0)) * Vec3(0, 0, 1);
  EXPECT_NEAR(std::atan2(g.x, g.z) * Math::Rad2Deg, 135.0f, 1e-3f);
}

TEST(MathTest, ParentingKeepsWorldPose) {
  Transform parent(nullptr), child(nullptr);
  parent.SetLocalPosition(Vec3(10, 0, 0));
  parent.SetLocalEulerAngles(Vec3(0, 90, 0));
  child.SetLocalPosition(Vec3(0, 0, 5));
  child.SetParent(&parent, true);
  EXPECT_NEAR(glm::length(child.position() - Vec3(0, 0, 5)), 0.0f, 1e-4f);
  child.SetParent(nullptr, true);
  // Detaching gave back the local position (0, 0, 5), which is now kept: the parent's turn makes
  // it (5, 0, 0) and its position adds 10 to x.
  child.SetParent(&parent, false);
  EXPECT_NEAR(glm::length(child.position() - Vec3(15, 0, 0)), 0.0f, 1e-4f);
  const uint64_t v = child.version();
  parent.SetLocalPosition(Vec3(0, 0, 0));
  EXPECT_GT(child.version(), v) << "a parent's move changes the child's world pose";
}
