// Conversions between Euler degrees and quaternions, and the smoothing helpers.
#include "Engine/Core/Math.h"

namespace Math {

// Stateless helpers for angles, rotations and smoothing. ToEuler reads the angles out of the
// rotation matrix and wraps them here, while LookRotation goes the other way and builds a matrix
// from three perpendicular axes. SmoothDamp keeps its state in the caller's velocity, which must
// be passed back on the next call.
static float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}

Vec3 ToEuler(const Quat& qIn) {
  // Inverse of q = qy * qx * qz; the rotation matrix is Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Column-major: m[col][row]. Row 1, col 2 holds -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, Y and Z turn about the same axis, so Z is set to 0 and Y takes
    // the whole turn.
    x = sx > 0 ? Pi / 2 : -Pi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // Forward is parallel to up here, so another axis has to supply the right vector.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

// Takes the short way round: from 350 to 10 the difference is -340, which becomes 20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of e to the power -x.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float len = glm::length(change);
  if (len > maxChange) change *= maxChange / len;
  const Vec3 clampedTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = clampedTarget + (change + temp) * exp;
  // The step went past the target, so it ends there with zero velocity.
  if (glm::dot(target - current, output - target) > 0) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

}  // namespace Math
