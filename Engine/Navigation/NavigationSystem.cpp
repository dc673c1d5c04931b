// Navigation mesh lifetime, the crowd step and mesh queries.
#include "Engine/Navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "Engine/Core/Log.h"
#include "Engine/Navigation/NavMeshCache.h"
#include "Engine/Navigation/NavMesh_Obstacle.h"
#include "Engine/Navigation/NavMesh_Settings.h"
#include "Engine/Navigation/NavMesh_Surface.h"

// Turns the registered ground and obstacle boxes into one Detour mesh, moves the registered agents
// over it with a DetourCrowd, and answers point, ray and path queries. Changes to ground,
// obstacles or settings only set dirty_; Build does the work later, from AfterUpdate or, through
// EnsureMesh, from a query. Replacing the mesh drops the crowd and query with it, so agents lose
// their crowd slots and Build places them again. Within a frame, transforms and agent fields go
// into the crowd, the crowd steps, and poses come out. Each agent's lastWritten_ and lastVersion_
// tell this system's own transform writes from those of other code.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "scratch buffers assume 32-bit polygon refs");

namespace {

// Stands for "distance to the end not known yet" in CornerDistance; ApplyParams does not brake on
// it.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Size of the node pool for path searches. A search that runs out of nodes ends with a partial
// path instead of reaching its goal.
constexpr int kQueryNodes = 4096;
// Picks the second row of the table there: 5 directions, 2 rings, depth 2.
constexpr int kAvoidanceQuality = 1;  // of the four levels set up in MakeCrowd
// The largest crowd step: longer frames are split so steering keeps up with fast agents.
constexpr float kMaxCrowdStep = 1.0f / 30.0f;
// Caps the cost of a slow frame. Past 4/30 s (about 0.13 s) the substeps grow longer than
// kMaxCrowdStep instead of growing in number, so no frame time is dropped.
constexpr int kMaxCrowdSubsteps = 4;

// Views a vector as the float[3] Detour takes. This relies on x, y and z lying next to each other,
// and the pointer lasts only as long as v does.
const float* P(const Vec3& v) {
  return &v.x;
}
Vec3 V(const float* p) {
  return Vec3(p[0], p[1], p[2]);
}

// Distance in the ground plane; height is ignored.
float FlatDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Detour's random queries take a plain function; draw from the engine's generator.
float RandomUnit() {
  // The fallback has a fixed seed and is shared by calls made while no world is current, so those
  // draws repeat from run to run.
  World* w = World::Current();
  static std::mt19937 fallback(7u);
  // Detour expects a value in [0, 1). The cap is the largest float below 1, so a draw of exactly 1
  // cannot reach it.
  return std::min(Random::Unit(w ? w->rng() : fallback), 0.99999994f);
}

}  // namespace

void NavigationSystem::MeshDeleter::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}
void NavigationSystem::MeshDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}
void NavigationSystem::MeshDeleter::operator()(dtCrowd* c) const {
  dtFreeCrowd(c);
}

// The filter accepts a polygon with at least one flag bit set and excludes none by flag; a polygon
// whose flags are 0 is not walkable to any query here. world_ may still be null at this point, in
// which case the first surface or agent to register supplies it.
NavigationSystem::NavigationSystem() : world_(World::Current()), filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(0xffff);
  filter_->setExcludeFlags(0);
  scratchPolys_.resize(kMaxPathPolys);
  // Three floats per corner, so 256 corners need 768 floats.
  scratchPoints_.resize(kMaxPathPolys * 3);
  agents_.reserve(256);
  poseOrder_.reserve(256);
  unplaced_.reserve(256);
}

NavigationSystem::~NavigationSystem() {
  // Agents may outlive the system, so their back pointer and slots are cleared to keep them from
  // reaching into it afterwards.
  for (NavMesh_Agent* a : agents_) a->system_ = nullptr, a->crowdIndex_ = -1, a->listSlot_ = -1;
  poseOrder_.clear();
  // Crowd and query hold pointers into the mesh: they go first.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
}

const dtQueryFilter& NavigationSystem::filter() const {
  return *filter_;
}

float NavigationSystem::crowdMaxRadius() const {
  if (!settings_) return 2.0f;
  // The floor of 0.05 keeps the result above the 0.01 that ApplyParams uses as its lower clamp
  // bound; std::clamp needs the bounds in that order. A build radius larger than maxAgentRadius
  // raises the limit.
  return std::max({settings_->maxAgentRadius, settings_->agentRadius, 0.05f});
}

float NavigationSystem::destinationSearch() const {
  return settings_ ? std::max(settings_->destinationSearchRadius, 0.1f) : 5.0f;
}

// --- Registration ---------------------------------------------------------------------------

void NavigationSystem::AddSurface(NavMesh_Surface* s) {
  if (!world_) world_ = s->world();
  surfaces_.push_back(s);
  dirty_ = true;
}

void NavigationSystem::RemoveSurface(NavMesh_Surface* s) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
  dirty_ = true;
}

void NavigationSystem::AddObstacle(NavMesh_Obstacle* o) {
  obstacles_.push_back(o);
  dirty_ = true;
}

void NavigationSystem::RemoveObstacle(NavMesh_Obstacle* o) {
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), o), obstacles_.end());
  dirty_ = true;
}

void NavigationSystem::SetSettings(NavMesh_Settings* s) {
  if (settings_ && settings_ != s)
    Log::Warning("NavMesh_Settings on \"%s\" replaces the one on \"%s\"; a scene should have one",
                 s->gameObject()->name().c_str(), settings_->gameObject()->name().c_str());
  settings_ = s;
  dirty_ = true;
}

void NavigationSystem::ClearSettings(NavMesh_Settings* s) {
  // Settings that were already replaced by another component must not clear their successor when
  // they go.
  if (settings_ != s) return;
  settings_ = nullptr;
  dirty_ = true;
}

void NavigationSystem::AddAgent(NavMesh_Agent* a) {
  if (!world_) world_ = a->world();
  // The agent remembers its index in agents_, which lets RemoveAgent take it out without a search.
  a->listSlot_ = static_cast<int>(agents_.size());
  agents_.push_back(a);
  poseOrder_.push_back(a);
  // The new agent was appended regardless of where its transform lies, so AfterUpdate sorts again
  // before it next writes poses.
  poseOrderUnsorted_ = true;
  a->crowdIndex_ = -1;
  a->hasDestination_ = a->arrived_ = a->destinationFailed_ = false;
  a->lastVersion_ = 0;
  // Placed now when a current mesh exists; otherwise once it is made.
  if (!(mesh_ && !dirty_ && PlaceAgent(a, a->transform()->position()))) unplaced_.push_back(a);
}

void NavigationSystem::RemoveAgent(NavMesh_Agent* a) {
  UnplaceAgent(a);
  unplaced_.erase(std::remove(unplaced_.begin(), unplaced_.end(), a), unplaced_.end());
  const int slot = a->listSlot_;
  if (slot >= 0 && slot < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(slot)] == a) {
    // Fills the gap with the last agent and corrects that agent's slot. When a is itself the last
    // one, this writes a's own slot again, which is why listSlot_ is set to -1 only further down.
    agents_[static_cast<size_t>(slot)] = agents_.back();
    agents_[static_cast<size_t>(slot)]->listSlot_ = slot;
    agents_.pop_back();
  }
  // Erasing keeps the remaining agents in order, so no new sort is needed.
  poseOrder_.erase(std::remove(poseOrder_.begin(), poseOrder_.end(), a), poseOrder_.end());
  a->listSlot_ = -1;
  a->hasDestination_ = a->arrived_ = a->destinationFailed_ = false;
}

// --- Mesh -----------------------------------------------------------------------------------

std::string NavigationSystem::UserCacheDirectory() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/wildkeeper";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.cache/wildkeeper";
  return {};
}

std::string NavigationSystem::CachePath() const {
  const std::string scene = world_ ? world_->sceneName() : std::string();
  // An empty path makes Build skip both reading and writing the cache. Otherwise a scene named
  // "Forest" gives "<dir>/Forest.navmesh.bin".
  if (scene.empty()) return {};
  const std::string dir = cacheDir_.empty() ? UserCacheDirectory() : cacheDir_;
  if (dir.empty()) return {};
  return dir + "/" + scene + ".navmesh.bin";
}

bool NavigationSystem::EnsureMesh() {
  if (dirty_) Build();
  return mesh_ != nullptr;
}

bool NavigationSystem::Build() {
  // Cleared before the attempt, so a failed build is not repeated on each frame or query; it waits
  // until an input changes or MarkDirty is called.
  dirty_ = false;
  const NavMeshBuildSettings settings = settings_ ? settings_->buildSettings() : NavMeshBuildSettings();
  std::vector<NavMeshBox> ground, solids;
  ground.reserve(surfaces_.size());
  solids.reserve(obstacles_.size());
  for (const NavMesh_Surface* s : surfaces_) ground.push_back(s->WorldBox());
  for (const NavMesh_Obstacle* o : obstacles_) solids.push_back(o->WorldBox());
  const uint64_t hash = NavMeshBuilder::InputHash(settings, ground, solids);
  // Inputs that were touched but hash the same keep the mesh, and agents stay in their crowd
  // slots.
  if (mesh_ && hash == meshHash_) return true;

  const auto t0 = std::chrono::steady_clock::now();
  const std::string path = CachePath();
  std::vector<unsigned char> data;
  MeshSource source = MeshSource::Cache;
  // The builder runs when there is no cache path, when the file cannot be read for this hash, or
  // when Detour rejects its contents. LoadMeshData frees the old mesh before trying, so from there
  // on the agents have no crowd slots until the loop at the end of Build.
  if (path.empty() || !NavMeshCache::Read(path, hash, data) || !LoadMeshData(data)) {
    source = MeshSource::Built;
    std::string error;
    if (!NavMeshBuilder::Build(settings, ground, solids, data, error) || !LoadMeshData(data)) {
      // The text is still empty when the builder succeeded and only the loading failed.
      if (error.empty()) error = "Detour could not load the built mesh";
      // A scene with no ground and no earlier mesh simply has no navigation, so that case is
      // recorded in lastError_ but not logged.
      if (!surfaces_.empty() || mesh_) Log::Warning("navigation mesh not built: %s", error.c_str());
      lastError_ = error;
      FreeMesh();
      source_ = MeshSource::None;
      meshHash_ = 0;
      return false;
    }
    if (!path.empty()) {
      std::error_code ec;
      // A failure here is left to show up in the write below. The mesh is already in use by then,
      // so a missing cache costs only a rebuild next time.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      if (!NavMeshCache::Write(path, hash, data))
        Log::Warning("could not write the navigation mesh cache %s", path.c_str());
    }
  }
  lastError_.clear();
  source_ = source;
  meshHash_ = hash;
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  Log::Info("navigation mesh %s in %.1f ms (%zu ground boxes, %zu obstacles)",
            source == MeshSource::Cache ? "loaded from cache" : "built", lastBuildMs_, ground.size(),
            solids.size());
  RefreshDebugTriangles();

  // Every enabled agent goes (back) onto the new mesh where it stands, with its destination.
  unplaced_.clear();
  for (NavMesh_Agent* a : agents_) {
    if (PlaceAgent(a, a->transform()->position())) {
      if (a->hasDestination_) {
        Vec3 snapped;
        const float r = destinationSearch();
        // The search box reaches at least 4 up and down even for a small radius, so a destination
        // given well above or below the ground still finds it.
        const float ext[3] = {r, std::max(r, 4.0f), r};
        uint64_t ref = 0;
        // Polygon refs belong to the mesh that issued them, so the old targetRef_ is useless now.
        // Snapping starts from the point originally asked for, not from the last snapped one, so
        // repeated rebuilds do not make the destination drift.
        if (Snap(a->requested_, ext, snapped, &ref)) {
          a->destination_ = snapped;
          a->targetRef_ = ref;
          RequestTarget(a);
        } else {
          a->hasDestination_ = false;
          a->destinationFailed_ = true;
        }
      }
    } else {
      unplaced_.push_back(a);
    }
  }
  return true;
}

bool NavigationSystem::LoadMeshData(std::vector<unsigned char>& data) {
  // From here on a failure leaves the system without a mesh, whatever it had before.
  FreeMesh();
  if (data.empty()) return false;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) return false;
  mesh_.reset(mesh);
  // Detour frees the tile data itself under DT_TILE_FREE_DATA, so the bytes must come from
  // dtAlloc; the vector's own storage cannot be handed over.
  auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  if (!owned) {
    mesh_.reset();
    return false;
  }
  std::memcpy(owned, data.data(), data.size());
  if (dtStatusFailed(mesh->init(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(owned);  // not taken over on failure
    mesh_.reset();
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
    FreeMesh();
    return false;
  }
  // Room for at least the agents already registered, so placing them again in Build does not
  // trigger the growth in PlaceAgent. The minimum of 1 also matters there, since doubling 0 would
  // get nowhere.
  const int capacity = settings_ ? std::max(settings_->agentCapacity, 1) : 128;
  if (!MakeCrowd(std::max(capacity, static_cast<int>(agents_.size())))) {
    FreeMesh();
    return false;
  }
  return true;
}

void NavigationSystem::FreeMesh() {
  for (NavMesh_Agent* a : agents_) {
    // Agents without a slot are skipped because they should already be waiting in unplaced_;
    // adding them would list them twice.
    if (a->crowdIndex_ < 0) continue;
    a->crowdIndex_ = -1;
    unplaced_.push_back(a);
  }
  crowdCount_ = 0;
  crowdCapacity_ = 0;
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  debugTriangles_.clear();
}

bool NavigationSystem::MakeCrowd(int capacity) {
  // Destroys the previous crowd, and with it the meaning of its agent indices. Callers must have
  // reset crowdIndex_ on its agents first, and saved any state they want to keep.
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, crowdMaxRadius(), mesh_.get())) {
    crowd_.reset();
    return false;
  }
  // Four avoidance qualities, low to high, as in Detour's own demo.
  dtObstacleAvoidanceParams p;
  // Starts from Detour's defaults so that the fields not set below keep usable values.
  std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof p);
  const unsigned char levels[4][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = levels[i][0];
    p.adaptiveRings = levels[i][1];
    p.adaptiveDepth = levels[i][2];
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
  // Recorded only on success. The count restarts at 0 because the new crowd is empty; PlaceAgent
  // counts the agents back in.
  crowdCapacity_ = capacity;
  crowdCount_ = 0;
  return true;
}

void NavigationSystem::RefreshDebugTriangles() {
  debugTriangles_.clear();
  if (!mesh_) return;
  const dtNavMesh& nm = *mesh_;
  for (int ti = 0; ti < nm.getMaxTiles(); ++ti) {
    const dtMeshTile* tile = nm.getTile(ti);
    // getTile returns slots that may be unused; those have no header.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const dtPolyDetail& pd = tile->detailMeshes[i];
      for (int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle takes four bytes: three vertex indices and one of edge flags.
        const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners, the rest its extra detail
          // vertices. In a polygon with 4 corners, index 2 is its third corner and index 5 is
          // detail vertex vertBase + 1.
          const float* v = t[k] < poly.vertCount
                               ? &tile->verts[poly.verts[t[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          debugTriangles_.push_back(V(v));
        }
      }
    }
  }
}

// --- Agents ---------------------------------------------------------------------------------

bool NavigationSystem::Snap(const Vec3& pos, const float* halfExtents, Vec3& out, uint64_t* ref) const {
  if (!query_) return false;
  dtPolyRef r = 0;
  float nearest[3];
  // Detour reports success with a ref of 0 when the box holds no polygon, so both must be checked.
  // On failure out and ref are left as they were.
  if (dtStatusFailed(query_->findNearestPoly(P(pos), halfExtents, filter_.get(), &r, nearest)) || r == 0)
    return false;
  out = V(nearest);
  if (ref) *ref = r;
  return true;
}

bool NavigationSystem::SnapForPlacement(const NavMesh_Agent* a, const Vec3& pos, Vec3& out) const {
  // Horizontal reach is twice the crowd's largest radius but at least 2; with no settings that is
  // 4.
  const float h = std::max(2.0f, crowdMaxRadius() * 2);
  const float ext[3] = {h, std::max(a->height, 2.0f), h};
  return Snap(pos, ext, out, nullptr);
}

bool NavigationSystem::PlaceAgent(NavMesh_Agent* a, const Vec3& pos) {
  if (!crowd_) return false;
  Vec3 snapped;
  if (!SnapForPlacement(a, pos, snapped)) return false;
  // When 128 slots are full, the next agent makes a crowd of 256. MakeCrowd destroys the old one,
  // so positions and velocities are copied out first. The calls to PlaceAgent for the kept agents
  // recurse only one level, because they all fit in the doubled crowd.
  if (crowdCount_ >= crowdCapacity_) {
    // Full: a crowd twice the size, with every agent moved over where it stands.
    struct Kept {
      NavMesh_Agent* agent;
      Vec3 pos, vel;
    };
    std::vector<Kept> kept;
    for (NavMesh_Agent* o : agents_)
      if (o->crowdIndex_ >= 0) {
        const dtCrowdAgent* ag = crowd_->getAgent(o->crowdIndex_);
        kept.push_back({o, V(ag->npos), V(ag->vel)});
        o->crowdIndex_ = -1;
      }
    if (!MakeCrowd(crowdCapacity_ * 2)) {
      Log::Error("navigation crowd could not grow past %d agents", crowdCapacity_);
      return false;
    }
    for (const Kept& k : kept) {
      if (!PlaceAgent(k.agent, k.pos)) {
        unplaced_.push_back(k.agent);
        continue;
      }
      // addAgent starts an agent at rest; restoring the velocity avoids a visible hitch when the
      // crowd grows. The target is lost with the old crowd too and is requested again.
      dtVcopy(crowd_->getEditableAgent(k.agent->crowdIndex_)->vel, P(k.vel));
      RequestTarget(k.agent);
    }
  }
  dtCrowdAgentParams params;
  std::memset(&params, 0, sizeof params);
  a->appliedSpeed_ = -1;  // forces ApplyParams to fill in the motion values
  // The zeroed parameters are placeholders: ApplyParams needs a valid crowdIndex_, so the real
  // ones can only be set after this call.
  const int idx = crowd_->addAgent(P(snapped), &params);
  if (idx < 0) return false;
  a->crowdIndex_ = idx;
  ++crowdCount_;
  ApplyParams(a, true);
  // An obstacle stands where its owner puts it, on the mesh or not.
  if (!a->isObstacle) a->transform()->SetPosition(snapped);
  a->lastWritten_ = a->isObstacle ? a->transform()->position() : snapped;
  // Read after SetPosition, so AfterUpdate does not mistake this write for a move by other code.
  a->lastVersion_ = a->transform()->version();
  return true;
}

// Does not put the agent into unplaced_; a caller that wants it placed again must do so itself.
void NavigationSystem::UnplaceAgent(NavMesh_Agent* a) {
  if (a->crowdIndex_ < 0) return;
  if (crowd_) {
    crowd_->removeAgent(a->crowdIndex_);
    --crowdCount_;
  }
  a->crowdIndex_ = -1;
}

void NavigationSystem::RequestTarget(NavMesh_Agent* a) {
  // Quietly does nothing for an agent that is off the mesh or has nowhere to go, so callers need
  // not check. The crowd forgets targets when an agent is removed, hence a call after each new
  // placement that should keep its destination.
  if (a->crowdIndex_ < 0 || !a->hasDestination_) return;
  crowd_->requestMoveTarget(a->crowdIndex_, static_cast<dtPolyRef>(a->targetRef_), P(a->destination_));
}

void NavigationSystem::ApplyParams(NavMesh_Agent* a, bool force) {
  if (a->crowdIndex_ < 0) return;
  // The crowd was initialised for this largest radius, so a wider agent is steered as if it were
  // that wide.
  const float radius = std::clamp(a->radius, 0.01f, crowdMaxRadius());
  const float height = std::max(a->height, 0.01f);
  const float accel = std::max(a->acceleration, 0.0f);
  float speed = (a->isStopped_ || a->arrived_ || a->isObstacle) ? 0.0f : std::max(a->speed, 0.0f);
  if (speed > 0 && a->autoBraking && a->hasDestination_) {
    // Brake so that full deceleration ends at the stopping distance.
    const float d = CornerDistance(a);
    if (d < kInfinity)
      speed = std::min(speed, std::sqrt(2.0f * accel * std::max(d - a->stoppingDistance, 0.0f)) + 0.05f);
  }
  // Packs the two switches so that toggling either one alone also defeats the early return below.
  const uint8_t flags = static_cast<uint8_t>((a->separation ? 1 : 0) | (a->isObstacle ? 2 : 0));
  if (!force && speed == a->appliedSpeed_ && accel == a->appliedAccel_ && radius == a->appliedRadius_ &&
      height == a->appliedHeight_ && flags == a->appliedFlags_)
    return;
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = accel;
  p.maxSpeed = speed;
  // Ranges scale with the agent: a radius of 0.5 looks for neighbours within 6 and shortens its
  // path within 15.
  p.collisionQueryRange = radius * 12.0f;
  p.pathOptimizationRange = radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | (a->separation ? DT_CROWD_SEPARATION : 0);
  if (a->isObstacle) {
    // No steering of its own; the crowd's integration brings the velocity it is shown (for the
    // others' avoidance) back to nothing at once, so it never walks.
    p.maxAcceleration = 1e4f;
    p.updateFlags = 0;
  }
  p.obstacleAvoidanceType = kAvoidanceQuality;
  p.queryFilterType = 0;
  // Lets PushOffObstacles get from a crowd neighbour back to its component.
  p.userData = a;
  crowd_->updateAgentParameters(a->crowdIndex_, &p);
  a->appliedSpeed_ = speed;
  a->appliedAccel_ = accel;
  a->appliedRadius_ = radius;
  a->appliedHeight_ = height;
  a->appliedFlags_ = flags;
}

// Stops the agent at once instead of letting it decelerate. Set isStopped_ or arrived_ before the
// call: ApplyParams reads them to bring the speed limit to 0, and without that the agent would set
// off again on the next step.
void NavigationSystem::HaltAgent(NavMesh_Agent* a) {
  if (a->crowdIndex_ < 0) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ApplyParams(a, true);
}

// Uses the few corners the crowd found in its last step, so it costs no path query. The agent must
// hold a crowd slot.
float NavigationSystem::CornerDistance(const NavMesh_Agent* a) const {
  const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
  // No corners with a valid target means the agent is at its end; with a target still pending or
  // none at all, nothing is known.
  if (ag->ncorners == 0) return ag->targetState == DT_CROWDAGENT_TARGET_VALID ? 0.0f : kInfinity;
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return kInfinity;
  // From the agent to the first corner, then corner to corner: at (0,0,0) with corners (3,0,0) and
  // (3,0,4) this gives 3 + 4 = 7.
  float d = dtVdist(ag->npos, &ag->cornerVerts[0]);
  for (int i = 1; i < ag->ncorners; ++i) d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
  return d;
}

// The first point is the agent's own position, which is also the result when it has no
// destination. The corners overwrite scratchPoints_, shared with FindPath, so these calls must not
// run at the same time on several threads.
int NavigationSystem::AgentPath(const NavMesh_Agent* a, Vec3* out, int max) const {
  if (a->crowdIndex_ < 0 || max <= 0 || !crowd_) return 0;
  const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
  out[0] = V(ag->npos);
  const dtPathCorridor& c = ag->corridor;
  if (!a->hasDestination_ || c.getPathCount() == 0) return 1;
  int n = 0;
  unsigned char flags[kMaxPathPolys];
  query_->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), scratchPoints_.data(),
                           flags, nullptr, &n, kMaxPathPolys);
  int count = 1;
  // Starts at 1 because the straight path's first point is the corridor's start, already covered
  // by out[0].
  for (int i = 1; i < n && count < max; ++i) out[count++] = V(&scratchPoints_[static_cast<size_t>(i) * 3]);
  return count;
}

// Measures the full corridor with a fresh straight-path query, so it also works where
// CornerDistance only gives infinity, at a higher cost. Gives 0 when AgentPath returns fewer than
// two points.
float NavigationSystem::ExactRemaining(const NavMesh_Agent* a) const {
  Vec3 pts[kMaxPathPolys];
  const int n = AgentPath(a, pts, kMaxPathPolys);
  float d = 0;
  for (int i = 1; i < n; ++i) d += glm::length(pts[i] - pts[i - 1]);
  return d;
}

void NavigationSystem::WritePose(NavMesh_Agent* a, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
  Transform* t = a->transform();
  const Vec3 pos = V(ag->npos);
  // Skipping an unchanged position avoids marking the transform, and whatever follows its version,
  // for an agent at rest.
  if (pos != a->lastWritten_) t->SetPosition(pos);
  if (a->updateRotation && a->angularSpeed > 0 && dt > 0) {
    const float vx = ag->vel[0], vz = ag->vel[2];
    // Below a speed of 0.01 the direction of travel is mostly noise, so the agent keeps its
    // heading.
    if (vx * vx + vz * vz > 1e-4f) {
      const Quat rot = t->rotation();
      const Vec3 f = rot * Vec3(0, 0, 1);
      // Heading about Y with +Z as 0 degrees and +X as 90.
      const float current = std::atan2(f.x, f.z) * Math::Rad2Deg;
      const float wanted = std::atan2(vx, vz) * Math::Rad2Deg;
      const float delta = Math::DeltaAngle(current, wanted);
      // Limits the turn for this frame: at 120 degrees per second and a dt of 1/60 it is at most 2
      // degrees either way.
      const float step = std::clamp(delta, -a->angularSpeed * dt, a->angularSpeed * dt);
      // Turn about world Y so any authored tilt of the object is kept.
      if (std::fabs(step) > 1e-3f) t->SetRotation(glm::angleAxis(step * Math::Deg2Rad, Vec3(0, 1, 0)) * rot);
    }
  }
  a->lastWritten_ = pos;
  // Taken after both writes, so that next frame only changes by other code show a different
  // version.
  a->lastVersion_ = t->version();
}

void NavigationSystem::AfterUpdate(float dt) {
  // A scene without ground does not attempt a build each time it is dirtied. The test on mesh_
  // still lets Build run once the last surface has gone, which removes the old mesh.
  if (dirty_ && (!surfaces_.empty() || mesh_)) Build();
  if (!crowd_) return;

  // Agents off the mesh try again once something moved them.
  if (!unplaced_.empty()) {
    size_t keep = 0;
    for (size_t i = 0; i < unplaced_.size(); ++i) {
      NavMesh_Agent* a = unplaced_[i];
      const uint64_t v = a->transform()->version();
      if (v != a->lastVersion_) {
        a->lastVersion_ = v;
        if (PlaceAgent(a, a->transform()->position())) {
          RequestTarget(a);
          continue;
        }
        a->lastVersion_ = a->transform()->version();
      }
      unplaced_[keep++] = a;
    }
    unplaced_.resize(keep);
  }

  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMesh_Agent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    Transform* t = a->transform();
    // An obstacle that jumped too far fails FollowTransform and falls through to the teleport
    // below.
    if (a->isObstacle && FollowTransform(a, dt)) {
      ApplyParams(a, false);
      continue;
    }
    if (t->version() != a->lastVersion_) {
      const Vec3 p = t->position();
      // A new version alone is not proof of a move, as a turn by other code may change it too.
      // Comparing positions keeps such a turn from costing the agent its velocity and corridor.
      if (glm::length(p - a->lastWritten_) > 1e-4f) {
        // Moved by code: teleport, keeping the destination.
        UnplaceAgent(a);
        if (!PlaceAgent(a, p)) {
          unplaced_.push_back(a);
          a->lastVersion_ = t->version();
          continue;
        }
        RequestTarget(a);
      }
      a->lastVersion_ = t->version();
    }
    // Must come before the step so that new speeds and the braking limit count in this frame. The
    // braking uses the corners left by the previous step.
    ApplyParams(a, false);
  }

  if (dt > 0) {
    // A dt of 0.05 gives ceil(1.5) = 2 steps of 0.025; a dt of 0.2 asks for 6, is held to 4, and
    // steps 0.05 each time.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxCrowdStep)), 1, kMaxCrowdSubsteps);
    for (int s = 0; s < steps; ++s) crowd_->update(dt / static_cast<float>(steps), nullptr);
    // After the steps, so their overlaps are known, and before the poses are written, so the
    // corrected positions are the ones shown.
    PushOffObstacles();
  }

  // Poses go out in the order of the agents' transforms in memory: each write marks the
  // agent's whole object tree, which then lies just past the one before.
  if (poseOrderUnsorted_) {
    std::sort(poseOrder_.begin(), poseOrder_.end(), [](const NavMesh_Agent* x, const NavMesh_Agent* y) {
      return x->transform()->arrayIndex() < y->transform()->arrayIndex();
    });
    poseOrderUnsorted_ = false;
  }
  // Each agent leads through its object to its transform's records: ask for each link a few
  // agents ahead (the crowd step has pushed them all out of the cache).
  const size_t count = poseOrder_.size();
  for (size_t i = 0; i < count; ++i) {
    // The distances are staggered so that each fetch can follow a pointer loaded by the one
    // before: agent 20 is requested at i = 8, its transform at i = 12 and that transform's records
    // at i = 16.
    if (i + 12 < count) __builtin_prefetch(poseOrder_[i + 12]);
    if (i + 8 < count) __builtin_prefetch(poseOrder_[i + 8]->transform());
    if (i + 4 < count) poseOrder_[i + 4]->transform()->Prefetch();
    NavMesh_Agent* a = poseOrder_[i];
    if (a->crowdIndex_ < 0) continue;
    if (a->hasDestination_ && !a->arrived_ && a->stoppingDistance > 0 &&
        CornerDistance(a) <= a->stoppingDistance) {
      // Set before HaltAgent, which relies on it to bring the speed limit down to 0.
      a->arrived_ = true;
      HaltAgent(a);
    }
    if (a->isObstacle) continue;  // the crowd may have pushed it; its owner says where it is
    WritePose(a, dt);
  }
}

void NavigationSystem::PushOffObstacles() {
  // The crowd moves both agents of an overlapping pair half way apart; an obstacle does not
  // give way, so its neighbours are moved the rest of the way out of it, along the mesh.
  for (NavMesh_Agent* o : agents_) {
    if (!o->isObstacle || o->crowdIndex_ < 0) continue;
    const dtCrowdAgent* oa = crowd_->getAgent(o->crowdIndex_);
    // Taken from the transform, because the crowd may have moved its own copy of the obstacle
    // during the step.
    const Vec3 centre = o->transform()->position();
    for (int k = 0; k < oa->nneis; ++k) {
      dtCrowdAgent* ag = crowd_->getEditableAgent(oa->neis[k].idx);
      if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
      const auto* other = static_cast<const NavMesh_Agent*>(ag->params.userData);
      if (!other || other->isObstacle) continue;
      const float reach = oa->params.radius + ag->params.radius;
      Vec2 away(ag->npos[0] - centre.x, ag->npos[2] - centre.z);
      const float d = glm::length(away);
      if (d >= reach) continue;
      // With the centres practically on top of each other there is no direction to push in, so +X
      // is used and a division by zero avoided.
      away = d > 1e-4f ? away / d : Vec2(1, 0);
      // Moves the neighbour out to where the two circles just touch: radii 1 and 0.5 at a distance
      // of 1.2 give a new distance of 1.5.
      const Vec3 out(centre.x + away.x * reach, ag->npos[1], centre.z + away.y * reach);
      ag->corridor.movePosition(P(out), query_.get(), &filter());
      // The corridor stops at mesh edges, so its position, not the wanted one, is copied back. An
      // agent squeezed between an obstacle and a wall may therefore still overlap the obstacle.
      dtVcopy(ag->npos, ag->corridor.getPos());
    }
  }
}

bool NavigationSystem::FollowTransform(NavMesh_Agent* a, float dt) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
  const Vec3 p = a->transform()->position();
  const Vec3 was = V(ag->npos);
  // A far jump is a teleport (the general path); a step is followed along the mesh by the
  // crowd's own corridor update at the end of the step.
  if (Math::FlatDistance(p, was) > kObstacleFollowReach) return false;
  // Takes the owner's x and z but the crowd's height, since the owner may stand off the mesh
  // surface.
  const Vec3 at(p.x, was.y, p.z);
  // Derived from the step so that others steer around a moving obstacle: 0.1 in 0.02 s shows them
  // a speed of 5.
  const Vec3 vel = dt > 0 ? (at - was) / dt : Vec3(0);
  dtVcopy(ag->npos, P(at));
  dtVcopy(ag->vel, P(vel));
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  a->lastWritten_ = p;
  // Marks the move as handled, so the teleport check does not act on it.
  a->lastVersion_ = a->transform()->version();
  return true;
}

void NavigationSystem::OnSceneUnloaded() {
  // The registered components stay listed; they take themselves out through the Remove calls.
  // Clearing the hash and setting dirty_ makes the next need start from scratch.
  FreeMesh();
  source_ = MeshSource::None;
  meshHash_ = 0;
  dirty_ = true;
}

// --- Queries --------------------------------------------------------------------------------

bool NavigationSystem::SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit();
  if (!EnsureMesh() || maxDistance <= 0) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  Vec3 p;
  if (!Snap(position, ext, p, nullptr)) return false;
  const float d = glm::length(p - position);
  // The search box reaches farther at its corners than maxDistance: with a limit of 1, a point
  // offset by (0.8, 0.8, 0) is inside the box but 1.13 away, and is refused here.
  if (d > maxDistance) return false;
  hit.position = p;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) {
  hit = NavMeshHit();
  hit.position = to;
  if (!EnsureMesh()) return false;
  const float ext[3] = {2.0f, 4.0f, 2.0f};
  Vec3 start;
  uint64_t ref = 0;
  if (!Snap(from, ext, start, &ref)) {
    // Starting off the mesh: blocked where it stands.
    hit.position = from;
    hit.hit = true;
    return true;
  }
  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  auto* polys = reinterpret_cast<dtPolyRef*>(scratchPolys_.data());
  if (dtStatusFailed(query_->raycast(static_cast<dtPolyRef>(ref), P(start), P(to), filter_.get(), &t, normal,
                                     polys, &visited, kMaxPathPolys)))
    return false;
  if (t >= 1.0f) {  // FLT_MAX when no edge was met
    hit.distance = FlatDistance(start, to);
    return false;
  }
  // t is the fraction of the way covered: from x = 0 towards x = 10, a t of 0.4 stops at x = 4.
  // The height is only interpolated along the straight line, which is why it is corrected below.
  Vec3 at = start + (to - start) * t;
  // Put the stop point on the surface of the last polygon crossed.
  if (visited > 0) {
    float onPoly[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys[visited - 1], P(at), onPoly, nullptr)))
      at = V(onPoly);
  }
  hit.position = at;
  hit.normal = V(normal);
  hit.distance = FlatDistance(start, at);
  hit.hit = true;
  return true;
}

bool NavigationSystem::RandomPointInRadius(const Vec3& centre, float radius, Vec3& out) {
  if (!EnsureMesh() || radius < 0) return false;
  const float r = std::max(radius, 0.1f);
  const float ext[3] = {r, std::max(r, 4.0f), r};
  Vec3 start;
  uint64_t ref = 0;
  if (!Snap(centre, ext, start, &ref)) return false;
  // Detour picks a random polygon touching the circle and a point in it, which may overhang
  // the circle: draw again until a point lies inside.
  for (int attempt = 0; attempt < 16; ++attempt) {
    dtPolyRef got = 0;
    float pt[3];
    if (dtStatusFailed(query_->findRandomPointAroundCircle(static_cast<dtPolyRef>(ref), P(start), radius,
                                                           filter_.get(), RandomUnit, &got, pt)))
      break;
    // Detour's circle is centred on the snapped start, while the caller's limit is measured from
    // centre, so the test uses centre.
    if (FlatDistance(V(pt), centre) <= radius) {
      out = V(pt);
      return true;
    }
  }
  // Reached after 16 misses or a failed draw; the snapped centre then serves as the result if it
  // lies within the radius itself.
  if (FlatDistance(start, centre) > radius) return false;
  out = start;
  return true;
}

int NavigationSystem::FindPath(const Vec3& from, const Vec3& to, Vec3* corners, int max,
                               NavMeshPathStatus* status) {
  if (status) *status = NavMeshPathStatus::Invalid;
  if (!EnsureMesh() || max <= 0) return 0;
  const float r = destinationSearch();
  const float ext[3] = {r, std::max(r, 4.0f), r};
  Vec3 start, end;
  uint64_t startRef = 0, endRef = 0;
  if (!Snap(from, ext, start, &startRef) || !Snap(to, ext, end, &endRef)) return 0;
  auto* polys = reinterpret_cast<dtPolyRef*>(scratchPolys_.data());
  int npolys = 0;
  query_->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef), P(start), P(end),
                   filter_.get(), polys, &npolys, kMaxPathPolys);
  if (npolys == 0) return 0;
  bool partial = false;
  // When the goal cannot be reached, Detour returns the path to the polygon it found nearest to
  // it. The last ref then differs from endRef, and the end is pulled back onto that last polygon
  // so the corners stop on ground the path really covers.
  if (polys[npolys - 1] != static_cast<dtPolyRef>(endRef)) {
    partial = true;
    float c[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys[npolys - 1], P(end), c, nullptr))) end = V(c);
  }
  int n = 0;
  unsigned char flags[kMaxPathPolys];
  query_->findStraightPath(P(start), P(end), polys, npolys, scratchPoints_.data(), flags, nullptr, &n,
                           kMaxPathPolys);
  const int count = std::min(n, max);
  for (int i = 0; i < count; ++i) corners[i] = V(&scratchPoints_[static_cast<size_t>(i) * 3]);
  if (status) *status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Valid;
  return count;
}
