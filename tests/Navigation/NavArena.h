// A small walled arena for navigation tests: flat ground, box obstacles and agents, built in code.
#pragma once

#include <functional>

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Navigation/NavMesh_Obstacle.h"
#include "Engine/Navigation/NavMesh_Settings.h"
#include "Engine/Navigation/NavMesh_Surface.h"
#include "Engine/Navigation/NavigationSystem.h"

struct NavArena {
  static constexpr float kDt = 1.0f / 60.0f;

  World world;
  NavigationSystem& nav = world.Service<NavigationSystem>();

  // Flat ground `w` x `d` metres centred on the origin, its top at y = 0.
  GameObject* Ground(float w = 40, float d = 40) {
    GameObject* g = world.CreateObject("Ground");
    auto* s = g->AddComponent<NavMesh_Surface>();
    s->size = Vec3(w, 1, d);
    s->centre = Vec3(0, -0.5f, 0);
    return g;
  }

  // A box obstacle standing on the ground, centred at (x, z).
  NavMesh_Obstacle* Box(float x, float z, float sx, float sz, float height = 2) {
    GameObject* o = world.CreateObject("Box");
    o->transform()->SetPosition(Vec3(x, 0, z));
    auto* b = o->AddComponent<NavMesh_Obstacle>();
    b->size = Vec3(sx, height, sz);
    b->centre = Vec3(0, height / 2, 0);
    return b;
  }

  NavMesh_Agent* Agent(const Vec3& at, float speed = 3.5f) {
    GameObject* o = world.CreateObject("Walker");
    o->transform()->SetPosition(at);
    auto* a = o->AddComponent<NavMesh_Agent>();
    a->speed = speed;
    return a;
  }

  // Steps frames until `done` holds or `seconds` pass, calling `each` after every frame.
  // Returns true when `done` held.
  bool Run(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {},
           float dt = kDt) {
    const int frames = static_cast<int>(seconds / dt);
    for (int i = 0; i < frames; ++i) {
      world.Step(dt);
      if (each) each();
      if (done && done()) return true;
    }
    return false;
  }
};

// True when `p` lies inside the footprint of `box` (an axis-aligned obstacle made by Box()).
inline bool InsideFootprint(const NavMesh_Obstacle* box, const Vec3& p, float shrink = 0.0f) {
  const Vec3 c = box->transform()->position();
  return std::fabs(p.x - c.x) < box->size.x / 2 - shrink && std::fabs(p.z - c.z) < box->size.z / 2 - shrink;
}

inline float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
