// Shared fixture for tween tests: a World stepped at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/World.h"
#include "Engine/Tween/Tween.h"

class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Steps until `seconds` of game time have passed (rounded to whole frames).
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  Transform* NewTransform(const char* name = "obj") { return world.CreateObject(name)->transform(); }

  static float Heading(const Transform* t) {
    const Vec3 f = t->forward();
    return std::atan2(f.x, f.z) * Math::Rad2Deg;
  }

  World world;
};
