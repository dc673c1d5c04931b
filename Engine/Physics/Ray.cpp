// Screen-point rays and world-to-screen projection.
#include "Engine/Physics/Ray.h"

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o) {
  const float len = glm::length(d);
  direction = len > 0.0f ? d / len : Vec3(0, 0, 1);
}

Ray ScreenPointToRay(const Mat4& view, const Mat4& proj, Vec2 screenPoint, Vec2 screenSize) {
  const Vec2 size = glm::max(screenSize, Vec2(1.0f));
  const Vec2 ndc = 2.0f * screenPoint / size - 1.0f;
  const Mat4 inv = glm::inverse(proj * view);
  Vec4 nearP = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 farP = inv * Vec4(ndc, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  return Ray(Vec3(nearP), Vec3(farP) - Vec3(nearP));
}

Vec3 WorldToScreenPoint(const Mat4& view, const Mat4& proj, const Vec3& world, Vec2 screenSize) {
  const Vec4 eye = view * Vec4(world, 1.0f);
  const Vec4 clip = proj * eye;
  // A point in the camera's plane has no projection; keep it far off screen rather than divide by 0.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec2 ndc = Vec2(clip) / w;
  const Vec2 screen = (ndc + 1.0f) * 0.5f * screenSize;
  return Vec3(screen, eye.z);
}
