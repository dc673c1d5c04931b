// Rays, and the camera math that turns screen points into rays and world points into screen
// points.
//
// Conventions (the renderer builds its matrices the same way):
//   - The world is left-handed, Y up, +X right, +Z forward. A camera looks along its own +Z:
//       view = glm::lookAtLH(eye, eye + forward, up)   (equally: inverse of the camera's
//                                                       unscaled world matrix)
//       proj = glm::perspectiveLH_NO(fovYRadians, width / height, near, far)
//     that is, clip depth runs -1 (near) .. +1 (far) as OpenGL ES expects.
//   - Screen points are in pixels with the origin at the bottom-left corner and y up, as the
//     engine's input reports them; screenSize is (width, height) in pixels.
#pragma once

#include "Engine/Core/Math.h"

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d);
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The ray from the near plane through `screenPoint`, pointing away from the camera.
Ray ScreenPointToRay(const Mat4& view, const Mat4& proj, Vec2 screenPoint, Vec2 screenSize);

// (x, y) in screen pixels; z is the distance in front of the camera along its forward axis
// (negative behind it).
Vec3 WorldToScreenPoint(const Mat4& view, const Mat4& proj, const Vec3& world, Vec2 screenSize);
