// The scene's navigation: one Detour mesh built from the NavMesh_Surface ground and the
// NavMesh_Obstacle boxes with the scene's NavMesh_Settings, one DetourCrowd moving every
// NavMesh_Agent, and the queries walkers need (nearest point, walkability ray, random point).
//
// The mesh is made on first need after its inputs change: the first frame after a scene loads,
// the first agent that asks for a destination, a query, or an explicit Build(). A build is
// cached in <cache dir>/<scene>.navmesh.bin under a hash of its inputs; an unchanged scene loads
// the file instead of building, and a stale or damaged file is rebuilt and rewritten. The cache
// dir defaults to the user's cache directory ($XDG_CACHE_HOME/wildkeeper, else
// ~/.cache/wildkeeper): the content folder may be read-only in an installed game.
//
// Per frame (AfterUpdate, order 200): transforms moved by code teleport their agents, changed
// agent fields reach the crowd, the crowd steps, and agents write their pose to their
// transforms, which the collision world picks up through Transform::version().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMesh_Agent.h"

class NavMesh_Surface;
class NavMesh_Obstacle;
class NavMesh_Settings;
class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

// Result of a mesh query.
struct NavMeshHit {
  Vec3 position{0, 0, 0};  // the point found on the mesh (for a ray: where it stopped)
  Vec3 normal{0, 0, 0};    // wall normal for a ray that was blocked
  float distance = 0.0f;   // from the query point (for a ray: along it)
  bool hit = false;
};

class NavigationSystem : public EngineSystem {
 public:
  enum class MeshSource { None, Built, Cache };

  NavigationSystem();
  ~NavigationSystem() override;
  int order() const override { return 200; }
  void AfterUpdate(float dt) override;
  void OnSceneUnloaded() override;

  // --- Mesh ------------------------------------------------------------------------------
  // Makes the mesh now if its inputs changed since the last one (from the cache when it
  // matches). True when a mesh is ready.
  bool Build();
  // The inputs changed in a way the system cannot see (an obstacle moved): build again on
  // next need.
  void MarkDirty() { dirty_ = true; }
  bool hasMesh() const { return mesh_ != nullptr; }
  // Where the current mesh came from, and what the last build or load cost.
  MeshSource meshSource() const { return source_; }
  double lastBuildMilliseconds() const { return lastBuildMs_; }
  uint64_t meshInputHash() const { return meshHash_; }
  const std::string& lastError() const { return lastError_; }
  // Folder for cache files; empty (the default) means UserCacheDirectory().
  void SetCacheDirectory(std::string dir) { cacheDir_ = std::move(dir); }
  // The cache file for the current scene, or empty when there is nowhere to keep one (no scene
  // name, or no cache directory known).
  std::string CachePath() const;
  // $XDG_CACHE_HOME/wildkeeper when that variable holds an absolute path, else
  // $HOME/.cache/wildkeeper; empty when neither is known.
  static std::string UserCacheDirectory();

  // --- Queries (each builds the mesh first if needed) ---------------------------------------
  // The mesh point nearest `position` within `maxDistance`.
  bool SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit);
  // Walks a straight line over the mesh from `from` (snapped to the mesh) towards `to`.
  // Returns true when a mesh edge blocks it; `hit` says where it stopped.
  bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
  // A random mesh point reachable from `centre` and no farther than `radius` from it.
  bool RandomPointInRadius(const Vec3& centre, float radius, Vec3& out);
  // Corners of the shortest path from `from` to `to` (both snapped to the mesh), at most `max`.
  int FindPath(const Vec3& from, const Vec3& to, Vec3* corners, int max, NavMeshPathStatus* status = nullptr);

  // --- Debug overlay data -----------------------------------------------------------------
  // The mesh's surface, three vertices per triangle, refreshed with each mesh.
  const std::vector<Vec3>& DebugTriangles() const { return debugTriangles_; }
  // Every enabled agent (draw each one's GetPathCorners).
  const std::vector<NavMesh_Agent*>& agents() const { return agents_; }
  // The library objects behind the agents, for tools that measure them alone.
  const dtNavMesh* detourMesh() const { return mesh_.get(); }
  const dtCrowd* detourCrowd() const { return crowd_.get(); }

  // --- Registration (the navigation components call these) ---------------------------------
  void AddSurface(NavMesh_Surface* s);
  void RemoveSurface(NavMesh_Surface* s);
  void AddObstacle(NavMesh_Obstacle* o);
  void RemoveObstacle(NavMesh_Obstacle* o);
  void SetSettings(NavMesh_Settings* s);
  void ClearSettings(NavMesh_Settings* s);
  void AddAgent(NavMesh_Agent* a);
  void RemoveAgent(NavMesh_Agent* a);

 private:
  friend class NavMesh_Agent;

  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
    void operator()(dtNavMeshQuery* q) const;
    void operator()(dtCrowd* c) const;
  };

  // Builds when dirty; false when there is no mesh afterwards.
  bool EnsureMesh();
  bool LoadMeshData(std::vector<unsigned char>& data);
  void FreeMesh();
  bool MakeCrowd(int capacity);
  void RefreshDebugTriangles();
  const dtQueryFilter& filter() const;
  // Snaps `pos` to the mesh; false when no polygon is near.
  bool Snap(const Vec3& pos, const float* halfExtents, Vec3& out, uint64_t* ref) const;
  // The mesh point an agent at `pos` would stand on; false when there is none near.
  bool SnapForPlacement(const NavMesh_Agent* a, const Vec3& pos, Vec3& out) const;
  // Puts an agent into the crowd at `pos` (snapped). False when `pos` is off the mesh.
  bool PlaceAgent(NavMesh_Agent* a, const Vec3& pos);
  void UnplaceAgent(NavMesh_Agent* a);
  void RequestTarget(NavMesh_Agent* a);
  void ApplyParams(NavMesh_Agent* a, bool force);
  void WritePose(NavMesh_Agent* a, float dt);
  // An obstacle agent takes its owner's position before the crowd steps; false when the owner
  // jumped too far for that (it is then teleported).
  bool FollowTransform(NavMesh_Agent* a, float dt);
  static constexpr float kObstacleFollowReach = 1.0f;
  void PushOffObstacles();
  // Corner-based distance to the path's end; infinity when the end is beyond the known corners.
  float CornerDistance(const NavMesh_Agent* a) const;
  float ExactRemaining(const NavMesh_Agent* a) const;
  int AgentPath(const NavMesh_Agent* a, Vec3* out, int max) const;
  void HaltAgent(NavMesh_Agent* a);
  float crowdMaxRadius() const;
  float destinationSearch() const;

  World* world_ = nullptr;
  std::vector<NavMesh_Surface*> surfaces_;
  std::vector<NavMesh_Obstacle*> obstacles_;
  NavMesh_Settings* settings_ = nullptr;
  std::vector<NavMesh_Agent*> agents_;
  std::vector<NavMesh_Agent*> unplaced_;   // enabled agents waiting for a mesh or off it
  std::vector<NavMesh_Agent*> poseOrder_;  // the agents by their transforms' array index
  bool poseOrderUnsorted_ = false;

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, MeshDeleter> query_;
  std::unique_ptr<dtCrowd, MeshDeleter> crowd_;
  std::unique_ptr<dtQueryFilter> filter_;
  int crowdCapacity_ = 0;
  int crowdCount_ = 0;
  bool dirty_ = true;
  MeshSource source_ = MeshSource::None;
  double lastBuildMs_ = 0.0;
  uint64_t meshHash_ = 0;
  std::string lastError_;
  std::string cacheDir_;
  std::vector<Vec3> debugTriangles_;

  // Scratch for path queries, sized once so per-frame calls do not allocate.
  static constexpr int kMaxPathPolys = 256;
  mutable std::vector<uint32_t> scratchPolys_;
  mutable std::vector<float> scratchPoints_;
};
