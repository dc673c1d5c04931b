// Camera matrices; the world <-> screen conversions are the physics module's ray math.
#include "Engine/Render/Camera.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Turns the camera's transform and lens fields into view and projection matrices, and builds the
// culling planes and both screen conversions from that pair. Nothing is cached here, so a call
// sees the current pose and fields. The aspect ratio for planes and conversions comes from
// ScreenSize, which asks the world's Renderer, the same service that tracks the camera between
// OnEnable and OnDisable.
WK_REGISTER(Camera, Component) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("minAspect", &Camera::minAspect).Min(0);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  World* w = World::Current();
  if (!w) return nullptr;
  Renderer* r = w->FindService<Renderer>();
  return r ? r->mainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Vec3 eye = transform()->position();
  const Quat rot = transform()->rotation();
  return glm::lookAtLH(eye, eye + rot * Vec3(0, 0, 1), rot * Vec3(0, 1, 0));
}

// Scales the tangent of the half-angle by minAspect / aspect, which keeps the sideways extent
// constant. With 60 degrees, minAspect 0.5625 and aspect 0.45, the tangent grows from 0.577 to
// 0.722, giving about 71.6 degrees. The negated tests also return the plain angle for NaN.
float Camera::VerticalFieldOfView(float aspect) const {
  if (!(minAspect > 0) || !(aspect > 0) || aspect >= minAspect) return fieldOfView;
  const float halfTan = std::tan(fieldOfView * 0.5f * Math::Deg2Rad) * (minAspect / aspect);
  return std::min(2.0f * std::atan(halfTan) * Math::Rad2Deg, 170.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(VerticalFieldOfView(aspect) * Math::Deg2Rad, aspect, nearClipPlane,
                               farClipPlane);
}

bool Camera::GetViewVolume(ViewVolume& out) const {
  const Vec2 size = ScreenSize();
  if (!(size.x > 0 && size.y > 0)) return false;
  // The planes are sums and differences of the rows of projection * view (Gribb and Hartmann).
  const Mat4 m = glm::transpose(ProjectionMatrix(size.x / size.y) * ViewMatrix());
  // After the transpose m[i] is row i, since glm indexes columns. The order is left, right,
  // bottom, top, near, far; near is row 3 plus row 2 because clip depth runs from -w to w.
  const Vec4 rows[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  ViewVolume v;
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(rows[i]));
    if (!(len > 0)) return false;
    // Unit normals make the plane value a world-space distance, which Sees compares with a radius.
    v.planes[i] = rows[i] / len;
  }
  out = v;
  return true;
}

Vec2 Camera::ScreenSize() const {
  if (const Renderer* r = world()->FindService<Renderer>()) return r->screenSize();
  return Vec2(540, 960);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec2 size = ScreenSize();
  return ::WorldToScreenPoint(ViewMatrix(), ProjectionMatrix(size.x / size.y), world, size);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  const Vec2 size = ScreenSize();
  return ::ScreenPointToRay(ViewMatrix(), ProjectionMatrix(size.x / size.y), Vec2(screen), size);
}

void Camera::OnEnable() {
  world()->Service<Renderer>().Track(this);
}

void Camera::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
