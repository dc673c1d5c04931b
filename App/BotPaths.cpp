// BotPaths: a half-metre walk map rebuilt from the solid boxes and spheres, and an A* search
// over its eight neighbours.
#include "App/BotPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"
#include "GamePlay/Door_System_Manager.h"

namespace {
// The search stays inside the map, so this strip is what lets a walk go round the outside of the
// outermost wall.
constexpr float kBotPathsMargin = 6.0f;    // ground kept round the outermost collider
constexpr int kBotPathsMaxSide = 600;      // cells a side at most (300 m)
constexpr float kBotPathsHeadroom = 1.8f;  // what stands higher than this does not stop the keeper
constexpr float kBotPathsStep = 0.3f;      // nor what is lower than this
// A map of 600 by 600 has 360000 cells, so a search can stop here before it has seen them all;
// Find then returns false, just as for a goal that is walled in.
constexpr int kBotPathsMaxExpanded = 60000;

// Characters and animals move: they are not part of the map.
bool BotPathsMoves(const GameObject* o) {
  // The parents count too: a collider on a child of a walking character moves with it, though the
  // child itself carries neither component.
  for (const Transform* t = o->transform(); t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    if (g->GetComponent<CharacterController>() || g->GetComponent<NavMesh_Agent>()) return true;
  }
  return false;
}
}  // namespace

// Works in two passes: the first collects the solids with their world bounds, which fix the place
// and size of the map, and the second marks the cells they cover. Heights are taken from a ground
// at y = 0. The result is a snapshot: a collider that moves or is switched off afterwards changes
// nothing until the next call.
void BotPaths::Rebuild(const GameObject* keeper, float keeperRadius) {
  PhysicsWorld& physics = world_.Service<PhysicsWorld>();
  const int keeperLayer = keeper ? keeper->layer() : 0;
  std::vector<Solid>& solids = solids_;
  solids.clear();
  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = -minX, maxZ = -minX;
  // A shut door that is not locked swings open as the keeper walks up: its blocker is no wall.
  doorways_.clear();
  // Needs a pass of its own, because a blocker's object may come earlier in the world's list than
  // its door.
  for (GameObject* o : world_.objects())
    if (const auto* door = o->GetComponent<Door_System_Manager>(); door && door->_Blocker && !door->Locked)
      doorways_.push_back(door->_Blocker);
  for (GameObject* o : world_.objects()) {
    if (!o->activeInHierarchy() || o->isTemplate() || o == keeper) continue;
    for (const auto& c : o->components()) {
      const auto* col = dynamic_cast<const Collider*>(c.get());
      if (!col || col->isTrigger || !col->enabled() || !col->isRegistered()) continue;
      if (std::find(doorways_.begin(), doorways_.end(), col) != doorways_.end()) continue;
      if (!dynamic_cast<const BoxCollider*>(col) && !dynamic_cast<const SphereCollider*>(col)) continue;
      if (!physics.GetLayerCollision(keeperLayer, col->layer()) || BotPathsMoves(o)) continue;
      const Transform* t = o->transform();
      // A fence shrunk to nothing (a lock's fence before or after its show) stops nobody.
      const Vec3 scale = glm::abs(t->lossyScale());
      if (std::min({scale.x, scale.y, scale.z}) < 1e-3f) continue;
      Vec3 half(0.5f);
      if (const auto* box = dynamic_cast<const BoxCollider*>(col)) half = box->size * 0.5f;
      if (const auto* ball = dynamic_cast<const SphereCollider*>(col)) half = Vec3(ball->radius);
      Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      // The bits of k choose the signs: k = 5 gives +x, -y, +z. All eight corners are needed,
      // since on a turned box any of them may be the outermost.
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner =
            col->center + Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z);
        const Vec3 w = t->TransformPoint(corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      if (lo.y > kBotPathsHeadroom || hi.y < kBotPathsStep) continue;
      solids.push_back({col, lo, hi});
      minX = std::min(minX, lo.x);
      minZ = std::min(minZ, lo.z);
      maxX = std::max(maxX, hi.x);
      maxZ = std::max(maxZ, hi.z);
    }
  }
  // Keeps the keeper on the map even when it stands far from every solid; off the map CellOf gives
  // -1 and Find fails at once.
  if (keeper) {
    const Vec3 k = keeper->transform()->position();
    minX = std::min(minX, k.x);
    minZ = std::min(minZ, k.z);
    maxX = std::max(maxX, k.x);
    maxZ = std::max(maxZ, k.z);
  }
  // Zero width is what ready() tests: with no solids, Clear answers true for any walk and Find
  // answers false.
  if (solids.empty()) {
    width_ = depth_ = 0;
    return;
  }
  minX_ = minX - kBotPathsMargin;
  minZ_ = minZ - kBotPathsMargin;
  // Solids spanning 20 m give 20 + 2 * 6 = 32 m, so 64 cells. Past the cap the far side is cut
  // off, and points there have no cell.
  width_ = std::min(kBotPathsMaxSide, static_cast<int>(std::ceil((maxX + kBotPathsMargin - minX_) / cell_)));
  depth_ = std::min(kBotPathsMaxSide, static_cast<int>(std::ceil((maxZ + kBotPathsMargin - minZ_) / cell_)));
  blocked_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), 0);
  for (const Solid& s : solids) {
    const Transform* t = s.collider->transform();
    const Mat4 toLocal = t->worldToLocal();
    const Vec3 scale = glm::max(glm::abs(t->lossyScale()), Vec3(1e-3f));
    Vec3 half(0.5f);
    bool ball = false;
    if (const auto* box = dynamic_cast<const BoxCollider*>(s.collider)) half = box->size * 0.5f;
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(s.collider)) {
      half = Vec3(sphere->radius);
      ball = true;
    }
    // Grown by the keeper's radius, in the collider's own (scaled) space.
    const Vec3 grow = Vec3(keeperRadius) / scale;
    // Only cells that the grown world bounds can touch are tested; the clamping keeps the indexes
    // valid where the size cap has cut the map.
    const int x0 = std::max(0, static_cast<int>((s.lo.x - keeperRadius - minX_) / cell_));
    const int x1 = std::min(width_ - 1, static_cast<int>((s.hi.x + keeperRadius - minX_) / cell_));
    const int z0 = std::max(0, static_cast<int>((s.lo.z - keeperRadius - minZ_) / cell_));
    const int z1 = std::min(depth_ - 1, static_cast<int>((s.hi.z + keeperRadius - minZ_) / cell_));
    // A tilted solid covers different ground at different heights, so the test needs one height
    // inside its bounds: a kerb from 0 to 0.4 is tested at 0.4, a tall wall at 0.9.
    const float y = std::clamp(0.9f, s.lo.y, s.hi.y);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const Vec3 w(minX_ + (static_cast<float>(x) + 0.5f) * cell_, y,
                     minZ_ + (static_cast<float>(z) + 0.5f) * cell_);
        Vec3 p = Vec3(toLocal * Vec4(w, 1)) - s.collider->center;
        // The local height is ignored, so a ball blocks its full circle wherever its centre is.
        // With a keeper radius of 0.4 and a scale of 2, grow is 0.2 local units, which is 0.4 m
        // again in the world.
        const bool inside = ball ? glm::length(Vec2(p.x, p.z)) <= half.x + grow.x
                                 : std::abs(p.x) <= half.x + grow.x && std::abs(p.z) <= half.z + grow.z;
        if (inside)
          blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 1;
      }
  }
  const size_t n = blocked_.size();
  // With an unchanged cell count the old marks may stay, even if width and depth differ: Find
  // raises stamp_ before it reads them, so they count as unseen.
  if (cost_.size() != n) {
    cost_.assign(n, 0);
    from_.assign(n, -1);
    seen_.assign(n, 0);
    stamp_ = 0;
  }
}

int BotPaths::CellOf(const Vec3& p) const {
  // A plain cast would round -0.2 up to 0 and take a point just outside for one in the first
  // column; floor gives -1.
  const int x = static_cast<int>(std::floor((p.x - minX_) / cell_));
  const int z = static_cast<int>(std::floor((p.z - minZ_) / cell_));
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
  return z * width_ + x;
}

Vec3 BotPaths::CentreOf(int cell) const {
  return Vec3(minX_ + (static_cast<float>(cell % width_) + 0.5f) * cell_, 0,
              minZ_ + (static_cast<float>(cell / width_) + 0.5f) * cell_);
}

bool BotPaths::Blocked(int x, int z) const {
  if (x < 0 || z < 0 || x >= width_ || z >= depth_) return false;  // open ground beyond the map
  return blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
}

bool BotPaths::Clear(const Vec3& a, const Vec3& b) const {
  if (!ready()) return true;
  const Vec2 d(b.x - a.x, b.z - a.z);
  const float len = glm::length(d);
  // Samples lie about a quarter metre apart: 1.1 m gives 4 steps of 0.275 m. Counting starts at 1,
  // so the cell of `a` is not tested and a keeper standing in a blocked cell can still walk out of
  // it.
  const int steps = std::max(1, static_cast<int>(len / (cell_ * 0.5f)));
  for (int i = 1; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    const float x = a.x + d.x * f, z = a.z + d.y * f;
    if (Blocked(static_cast<int>(std::floor((x - minX_) / cell_)),
                static_cast<int>(std::floor((z - minZ_) / cell_))))
      return false;
  }
  return true;
}

int BotPaths::NearestFree(int cell, int reach) const {
  if (cell < 0) return -1;
  const int cx = cell % width_, cz = cell / width_;
  if (!Blocked(cx, cz)) return cell;
  // Searches square rings outward, so the result is on the nearest ring with a free cell; within a
  // ring the first in scan order wins, not the closest by straight distance.
  for (int r = 1; r <= reach; ++r)
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        const int x = cx + dx, z = cz + dz;
        if (x < 0 || z < 0 || x >= width_ || z >= depth_ || Blocked(x, z)) continue;
        return z * width_ + x;
      }
  return -1;
}

bool BotPaths::Find(const Vec3& from, const Vec3& to, std::vector<Vec3>* path) {
  path->clear();
  if (!ready()) return false;
  const int start = NearestFree(CellOf(from), 4);
  const int goal = NearestFree(CellOf(to), 8);
  if (start < 0 || goal < 0) return false;
  // A new stamp makes all earlier marks stale without clearing the arrays. When the counter wraps
  // to 0, the marks are wiped once, so that very old ones cannot match again.
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  const int gx = goal % width_, gz = goal / width_;
  // The length of the walk on an empty map, in cells: 3 across and 1 down is one diagonal and two
  // straight steps, 1.414 + 2 = 3.414. It never exceeds the real cost, which A* needs to find a
  // shortest path.
  auto estimate = [&](int c) {
    const float dx = static_cast<float>(std::abs(c % width_ - gx)),
                dz = static_cast<float>(std::abs(c / width_ - gz));
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  // The standard heap keeps its largest element in front; the reversed comparison brings the
  // cheapest there.
  auto later = [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
    return a.first > b.first;
  };
  open_.clear();
  cost_[static_cast<size_t>(start)] = 0;
  from_[static_cast<size_t>(start)] = -1;
  seen_[static_cast<size_t>(start)] = stamp_;
  open_.push_back({estimate(start), start});
  int expanded = 0;
  bool found = false;
  while (!open_.empty() && expanded < kBotPathsMaxExpanded) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [f, c] = open_.back();
    open_.pop_back();
    const float g = cost_[static_cast<size_t>(c)];
    // A cell is pushed again when a cheaper way to it turns up, and the old entry stays in the
    // heap. Its f was built from the old cost, so it is now above g plus the estimate; the small
    // tolerance absorbs rounding.
    if (f > g + estimate(c) + 1e-4f) continue;  // a stale entry
    if (c == goal) {
      found = true;
      break;
    }
    ++expanded;
    const int cx = c % width_, cz = c / width_;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int x = cx + dx, z = cz + dz;
        if (x < 0 || z < 0 || x >= width_ || z >= depth_ || Blocked(x, z)) continue;
        if (dx && dz && (Blocked(cx + dx, cz) || Blocked(cx, cz + dz))) continue;  // no corner cutting
        const int n = z * width_ + x;
        const float step = dx && dz ? 1.41421356f : 1.0f;
        const size_t ni = static_cast<size_t>(n);
        if (seen_[ni] == stamp_ && cost_[ni] <= g + step) continue;
        seen_[ni] = stamp_;
        cost_[ni] = g + step;
        from_[ni] = c;
        open_.push_back({g + step + estimate(n), n});
        std::push_heap(open_.begin(), open_.end(), later);
      }
  }
  if (!found) return false;
  cells_.clear();
  // The links run from the goal back to the start, whose link is -1, so the cells are gathered
  // backwards and then written out in reverse.
  for (int c = goal; c >= 0; c = from_[static_cast<size_t>(c)]) cells_.push_back(c);
  for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) path->push_back(CentreOf(*it));
  // The last point is the exact target on the ground, not its cell's centre. When start and goal
  // share a cell, this is the only point.
  path->back() = Vec3(to.x, 0, to.z);
  return true;
}
