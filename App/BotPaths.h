// Way finding for the autoplay bot: a walk map of the ground (cells blocked by the solid
// colliders that stop the keeper, grown by the keeper's radius) and shortest walks on it, so the
// bot goes round a fence to its gap as a player would instead of pushing against it. The bot
// still moves only through the joystick; this only tells it where to point it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Core/Math.h"

class World;
class GameObject;
class Collider;

class BotPaths {
 public:
  explicit BotPaths(World& world) : world_(world) {}
  // Reads the solid colliders again (doors open, locks turn into fences, areas open).
  void Rebuild(const GameObject* keeper, float keeperRadius);
  bool ready() const { return width_ > 0; }
  // Whether a straight walk from `a` to `b` crosses no blocked cell.
  bool Clear(const Vec3& a, const Vec3& b) const;
  // A shortest walk from `from` to `to` into `path` (world points, start first); false when
  // there is none (then `path` is left empty).
  bool Find(const Vec3& from, const Vec3& to, std::vector<Vec3>* path);

 private:
  int CellOf(const Vec3& p) const;
  Vec3 CentreOf(int cell) const;
  bool Blocked(int x, int z) const;
  int NearestFree(int cell, int reach) const;

  struct Solid {
    const Collider* collider;
    Vec3 lo, hi;  // world bounds
  };

  World& world_;
  std::vector<Solid> solids_;
  std::vector<const Collider*> doorways_;  // blockers of doors that open for the keeper
  float cell_ = 0.5f;
  float minX_ = 0, minZ_ = 0;
  int width_ = 0, depth_ = 0;
  std::vector<uint8_t> blocked_;
  // Search state, kept between searches so that a search allocates nothing once warm.
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<uint32_t> seen_;
  std::vector<std::pair<float, int>> open_;
  std::vector<int> cells_;
  uint32_t stamp_ = 0;
};
