// Perspective camera for the left-handed, Y-up, +Z-forward world. It looks along its object's
// forward axis. Screen points are pixels with the origin at the bottom-left, y up.
#pragma once

#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"

#include "Engine/Physics/Ray.h"

// The space a camera sees: six planes facing inwards, in world space. Systems that spare
// work on what nobody sees take it once per frame.
struct ViewVolume {
  Vec4 planes[6];
  // Some point within `radius` of `centre` may be seen.
  bool Sees(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // The narrowest width-to-height ratio whose sideways view the camera keeps: on a screen taller
  // than that, the vertical angle widens until the sides show what they show at that ratio (a
  // portrait game keeps its width on long phones). 0 keeps the vertical angle at any ratio.
  float minAspect = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 300.0f;
  Color backgroundColor{0.55f, 0.78f, 0.95f, 1};

  // The first enabled camera of the current world (tagged "MainCamera" first), or nullptr.
  static Camera* main();

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The vertical angle, in degrees, on a screen of this width-to-height ratio.
  float VerticalFieldOfView(float aspect) const;
  // What the camera sees on its screen as it stands now; false (and `out` untouched) when its
  // screen has no size.
  bool GetViewVolume(ViewVolume& out) const;
  // Size of the screen the camera draws to: the last rendered size (540 x 960 before any).
  Vec2 ScreenSize() const;

  // x, y in pixels; z is the distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The ray from the camera through a pixel (x, y; z is ignored).
  Ray ScreenPointToRay(const Vec3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  int32_t renderSlot_ = -1;
};
