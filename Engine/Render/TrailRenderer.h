// A ribbon behind a moving object (a dart's trail): points are dropped as the object moves and
// fade out after `time` seconds. The ribbon turns to face the camera.
#pragma once

#include <array>
#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

class TrailRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 64;
  struct Point {
    Vec3 position;
    float born;
  };

  float time = 0.4f;
  float startWidth = 0.15f;
  float endWidth = 0.0f;
  Color startColor{1, 1, 1, 0.9f};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Forgets every point (a pooled dart starts a fresh trail at launch).
  void Clear() { count_ = 0; }
  int pointCount() const { return count_; }
  // The i-th live point, oldest first.
  const Point& point(int i) const { return points_[static_cast<size_t>((head_ + i) % kMaxPoints)]; }
  float age() const { return now_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class Renderer;
  std::array<Point, kMaxPoints> points_{};
  int head_ = 0, count_ = 0;
  float now_ = 0.0f;
  int32_t renderSlot_ = -1;
};
