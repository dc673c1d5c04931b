// NavDebugOverlay: mesh edges and agent paths handed to the renderer's debug lines.
#include "App/NavDebugOverlay.h"

#include <SDL2/SDL_scancode.h>

#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Render/Renderer.h"

// Turns the navigation state into debug lines on each update while switched on: the system's
// triangles first, then a line from each agent through its path corners. What lasts between
// updates is the switch; corners_ is scratch space refilled per agent.
void NavDebugOverlay::AfterUpdate(float /*dt*/) {
  if (Input::GetKeyDown(SDL_SCANCODE_F3)) enabled = !enabled;
  if (!enabled) return;
  World* world = World::Current();
  NavigationSystem* nav = world->FindService<NavigationSystem>();
  if (!nav) return;
  Renderer& renderer = world->Service<Renderer>();
  const Vec3 lift(0, 0.05f, 0);  // just above the ground so the lines are not hidden in it
  const Color meshColor(0.1f, 0.9f, 1.0f, 1.0f);
  const Color pathColor(1.0f, 0.85f, 0.1f, 1.0f);
  const std::vector<Vec3>& tris = nav->DebugTriangles();
  // Three points make one triangle; one or two left over are skipped, and an empty list draws
  // nothing.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    renderer.DrawLine(tris[i] + lift, tris[i + 1] + lift, meshColor);
    renderer.DrawLine(tris[i + 1] + lift, tris[i + 2] + lift, meshColor);
    renderer.DrawLine(tris[i + 2] + lift, tris[i] + lift, meshColor);
  }
  for (NavMesh_Agent* agent : nav->agents()) {
    // 32 is the length of corners_ and must change with it.
    const int n = agent->GetPathCorners(corners_, 32);
    Vec3 from = agent->transform()->position() + lift;
    for (int i = 0; i < n; ++i) {
      renderer.DrawLine(from, corners_[i] + lift, pathColor);
      from = corners_[i] + lift;
    }
  }
}
