// Vector, quaternion and matrix types of the engine, with the few conversions the game needs.
// The world is left-handed, Y up, +X right, +Z forward; Euler angles are degrees applied Z, X, Y.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Math {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

// Rotation from Euler degrees: Z first, then X, then Y.
inline Quat Euler(const Vec3& deg) {
  const Quat qx = glm::angleAxis(deg.x * Deg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(deg.y * Deg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(deg.z * Deg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

// Euler degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vec3 ToEuler(const Quat& q);

// Rotation whose +Z points along `forward` with +Y as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// Distance on the ground plane (x and z), the height left out.
inline float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Degrees wrapped to (-180, 180].
float DeltaAngle(float from, float to);
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

// Critically damped smoothing of a vector towards a target (spring with no overshoot).
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);

}  // namespace Math
