// Frame cost of the gameplay scene while the autoplay bot plays, at full population:
//   K = 0   the scene of a fresh save with no wild animal and no customer (producers and the
//           customer manager off);
//   K = 1   the scene's own full population: every lock saved open, every cage full of pets,
//           the support staff hired, the four species' production managers filled to their
//           ceiling of 14 from their own pools (56 wild animals roaming, fleeing and attacking
//           on the navigation mesh) and the customer manager filled to its 12 customers;
//   K > 1   plus K - 1 copies of the wild area (walkable surface, obstacles, waypoints,
//           producers) and of the park (cages full of pets, support staff, doors), side by side,
//           filled the same way. The game's event hub is one per scene: the counter, the return
//           path and the customer manager serve it scene-wide (a customer is sent to the counter
//           that answered last, and every manager counts every departure). So the copies' parks
//           run without their customer manager, counter and return path, and the scene's park
//           runs exactly as at K = 1: the customers stay the scene's 12 at every K.
//
// Beside each row stand the library floors for the same counts, measured in the same run:
// DetourCrowd stepping the running crowd's agents (same mesh, parameters and avoidance
// settings) alone, and Bullet's collision step over a copy of the running collision objects
// alone (the walkers' objects moving every frame).
//
//   bench_population           a table
//   bench_population --json    one JSON object per line and K
//   --k N, --frames N          one K only, N timed frames (for a profiler; see TimedFrames)
//   --warm N                   N frames played before the timed ones (default 3600, a minute)
//   WK_BENCH_ALLOC_TRACE=1     the call stack of every allocation of a timed frame, on stderr
//   --split                    also the mean frame split by engine system
//   --no-floors                skip the library floors (for a profiler)
//
// Manual timing: the packaged benchmark library is a debug build.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "App/Session.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GamePlay/Animal/Pet/Animal_Pet_Handler.h"
#include "GamePlay/Character/Customer/Customer_Manager.h"
#include "GamePlay/Character/SupportStaff/SupportStaff_Communicator.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Environment Info/Environment_Info.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"
#include "bench/support/AllocationCounter.h"

// Every heap allocation of this program is counted, to show what a frame allocates. With
// WK_BENCH_ALLOC_TRACE set, each allocation of a timed frame prints its call stack to stderr
// (addresses; pipe through addr2line or c++filt).
static bool gTraceAllocs = false;
static void TraceAllocation() {
  static thread_local bool inside = false;
  if (!gTraceAllocs || inside) return;
  inside = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fprintf(stderr, "--- allocation\n");
  backtrace_symbols_fd(frames, n, 2);
  inside = false;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// Copies stand east of the scene in a grid four wide, far enough apart that no walker of one
// meets another copy's.
constexpr float kCopySpacing = 160.0f;
constexpr int kCopyColumns = 4;

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

Vec3 CopyOffset(int copy) {
  return Vec3(kCopySpacing * static_cast<float>(1 + (copy - 1) % kCopyColumns), 0,
              kCopySpacing * static_cast<float>((copy - 1) / kCopyColumns));
}

template <class T>
std::vector<T*> AllOf(World& world) {
  std::vector<T*> out;
  for (GameObject* o : world.objects())
    if (!o->isTemplate())
      if (T* c = o->GetComponent<T>()) out.push_back(c);
  return out;
}

AppOptions BenchOptions(const std::string& save) {
  return HeadlessGamePlay(save, true, 11);
}

// One save per run, so runs side by side (a profiler's and a plain one) do not collide.
const std::string& SavePath() {
  static const std::string path = "/tmp/wk_bench_population_" + std::to_string(getpid()) + ".db";
  return path;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_population: %s\n", what);
  std::exit(1);
}

void RemoveSave(const std::string& save) {
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  std::remove((save + "-shm").c_str());
}

// A save in which the whole park is bought: the tutorial done, every lock open, every cage
// holding as many pets as it has room for. Written through the game's own records, read back by the next
// session as a returning player's save is.
bool WriteOpenedParkSave(const std::string& save) {
  RemoveSave(save);
  Session session(BenchOptions(save));
  if (session.Start() != 0) return false;
  World& world = session.world();
  SettingsStore::Batch batch(SettingsStore::Current());
  for (Locked_Handler* lock : AllOf<Locked_Handler>(world)) {
    if (!lock->_LockedData) continue;
    Looked_Data_Array paid = lock->_LockedData->Looked_Data;
    paid.Locked = false;
    for (Looked_Data& owed : paid._Array) owed._RemainingPrice = 0;
    GameData::LockedData.Set_LockedData(lock->_LockedData->GetId(), paid);
    GameData::LockedData.Set_Opened(lock->_LockedData->GetId());
  }
  // The tutorial is over (it hides cages and the counter while it runs).
  for (Tutorial_Manager* tutorial : AllOf<Tutorial_Manager>(world))
    GameData::Set_Tutorial(static_cast<int>(tutorial->Targets.size()));
  for (Animal_Capture_Place_Handler* cage : AllOf<Animal_Capture_Place_Handler>(world)) {
    if (!cage->_AnimalData_ScriptableObject) continue;
    // Room for as many as the species allows a cage at most (or the cage has spots for), with
    // the cage upgrades bought that give it: the game checks a cage's places against them.
    const int species = cage->_AnimalData_ScriptableObject->Id;
    const int base = static_cast<int>(cage->_AnimalData_ScriptableObject->MinMaxMaximumCaptureAllowed.x);
    const int most =
        std::min(static_cast<int>(cage->_AnimalData_ScriptableObject->MinMaxMaximumCaptureAllowed.y),
                 static_cast<int>(cage->_SpawnPoints.size()));
    int levels = 0;
    if (cage->_Cage_Upgrade_Data) {
      levels = std::clamp(most - base, 0, cage->_Cage_Upgrade_Data->LevelCount());
      ::Upgrade bought;
      bought.index = levels;
      GameData::SetUpgrade(species, cage->_Cage_Upgrade_Data->Id, bought);
    }
    Animal_Capture_Place_SaveData full = cage->animal_Capture_Place_SaveData;
    full.TotalCaptureCount = base + levels;
    full.CaptureCount = full.TotalCaptureCount;
    GameData::Animal_CapturePlace.Set_AnimalCapturePlace(species, cage->_Id, full);
  }
  return true;
}

// The parts of a park that serve the scene-wide event hub (see the top of this file).
void SwitchOffHubServers(GameObject* park) {
  std::vector<Customer_Manager*> managers;
  std::vector<Environment_Cash_Counter*> counters;
  std::vector<Environment_Info*> infos;
  park->GetComponentsInChildren<Customer_Manager>(managers, true);
  park->GetComponentsInChildren<Environment_Cash_Counter>(counters, true);
  park->GetComponentsInChildren<Environment_Info>(infos, true);
  for (Customer_Manager* c : managers) c->SetEnabled(false);
  for (Environment_Cash_Counter* c : counters) c->SetEnabled(false);
  for (Environment_Info* c : infos) c->SetEnabled(false);
}

// Tops every producer up to its ceiling and every customer manager up to its 12 at once,
// through their own spawning (what their timers would reach after a minute of play).
void FillPopulation(World& world) {
  for (Animal_Production_Manager* pm : AllOf<Animal_Production_Manager>(world))
    for (int guard = 0; pm->isActiveAndEnabled() && pm->AnimalCount() < pm->_TotalAnimalCount && guard < 64;
         ++guard)
      pm->Spawn_Animal();
  for (Customer_Manager* cm : AllOf<Customer_Manager>(world)) {
    if (!cm->isActiveAndEnabled()) continue;
    cm->ActivateCustomer();
    while (cm->_Count < cm->_Max && cm->BringCustomer(nullptr)) ++cm->_Count;
  }
}

// The copies' parks have no customers of their own (see the top of this file), so their cages
// would stay full while the scene's customers empty the scene's. Each copy's cage gives up pets
// until it holds as many as the scene's cage of the same species: every copy then carries the
// scene's population of pets, not a multiple of it.
void MatchCopiesPets(World& world, const std::vector<GameObject*>& copies) {
  std::vector<Animal_Capture_Place_Handler*> copyCages;
  for (GameObject* park : copies)
    park->GetComponentsInChildren<Animal_Capture_Place_Handler>(copyCages, true);
  for (Animal_Capture_Place_Handler* own : AllOf<Animal_Capture_Place_Handler>(world)) {
    if (std::find(copyCages.begin(), copyCages.end(), own) != copyCages.end()) continue;
    for (Animal_Capture_Place_Handler* copy : copyCages) {
      if (copy->_AnimalData_ScriptableObject != own->_AnimalData_ScriptableObject || copy->_Id != own->_Id)
        continue;
      while (copy->Pets().size() > own->Pets().size())
        if (Animal_Pet_Handler* pet = copy->Get_Animal()) pet->ReleaseMe();
    }
  }
}

struct Census {
  int animals = 0, customers = 0, pets = 0, staff = 0;
};

Census Count(World& world) {
  Census c;
  for (Animal_Production_Manager* pm : AllOf<Animal_Production_Manager>(world))
    c.animals += pm->AnimalCount();
  for (SupportStaff_Communicator* s : AllOf<SupportStaff_Communicator>(world))
    c.staff += s->isActiveAndEnabled();
  for (Customer_Manager* cm : AllOf<Customer_Manager>(world)) c.customers += cm->_Count;
  for (Animal_Capture_Place_Handler* cage : AllOf<Animal_Capture_Place_Handler>(world))
    c.pets += static_cast<int>(cage->Pets().size());
  return c;
}

// --- Where the frame goes (--split) ----------------------------------------------------------

// Stopwatches placed between the engine's systems (UI 50, physics 100, navigation 200,
// tweens 300, animation 400): each notes the time when the frame loop reaches it.
enum Mark { kP49, kP51, kP101, kA49, kA199, kA201, kA399, kA401, kMarks };
Clock::time_point gMarks[kMarks];
bool gSplit = false;
bool gNoFloors = false;  // --no-floors: the frames alone (for a profiler)

template <int Order, Mark Physics, Mark After>
class Stopwatch : public EngineSystem {
 public:
  int order() const override { return Order; }
  void PhysicsStep(float) override {
    if (Physics != kMarks) gMarks[Physics] = Clock::now();
  }
  void AfterUpdate(float) override {
    if (After != kMarks) gMarks[After] = Clock::now();
  }
};

void PlaceStopwatches(World& world) {
  world.Service<Stopwatch<49, kP49, kA49>>();
  world.Service<Stopwatch<51, kP51, kMarks>>();
  world.Service<Stopwatch<101, kP101, kMarks>>();
  world.Service<Stopwatch<199, kMarks, kA199>>();
  world.Service<Stopwatch<201, kMarks, kA201>>();
  world.Service<Stopwatch<399, kMarks, kA399>>();
  world.Service<Stopwatch<401, kMarks, kA401>>();
}

// Summed microseconds: UI, physics, per-frame calls, navigation, tweens, animation, the rest.
struct Split {
  double part[7] = {0, 0, 0, 0, 0, 0, 0};
  void Add(Clock::time_point start, Clock::time_point end) {
    part[0] += Us(gMarks[kP49], gMarks[kP51]);
    part[1] += Us(gMarks[kP51], gMarks[kP101]);
    part[2] += Us(gMarks[kP101], gMarks[kA49]);
    part[3] += Us(gMarks[kA199], gMarks[kA201]);
    part[4] += Us(gMarks[kA201], gMarks[kA399]);
    part[5] += Us(gMarks[kA399], gMarks[kA401]);
    part[6] += Us(start, gMarks[kP49]) + Us(gMarks[kA401], end) + Us(gMarks[kA49], gMarks[kA199]);
  }
};
Split gSplitSum;

// --- Library floors ------------------------------------------------------------------------

struct Stats {
  double median = 0, p99 = 0;
};

Stats Summarise(std::vector<double> us) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

// DetourCrowd alone: a crowd on the running mesh holding a copy of every running agent (its
// parameters, position and target) with the running crowd's avoidance settings and filters;
// an agent that arrives is sent to a random point within 20 m, between the timed updates.
double CrowdFloor(World& world, int frames) {
  NavigationSystem& nav = world.Service<NavigationSystem>();
  dtCrowd* live = const_cast<dtCrowd*>(nav.detourCrowd());  // read only; some getters lack const
  dtNavMesh* mesh = const_cast<dtNavMesh*>(nav.detourMesh());
  if (!live || !mesh) return 0;
  std::vector<const dtCrowdAgent*> agents;
  float maxRadius = 0.1f;
  for (int i = 0; i < live->getAgentCount(); ++i)
    if (const dtCrowdAgent* ag = live->getAgent(i); ag && ag->active) {
      agents.push_back(ag);
      maxRadius = std::max(maxRadius, ag->params.radius);
    }
  if (agents.empty()) return 0;
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 4096);
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(static_cast<int>(agents.size()), maxRadius, mesh);
  for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
    crowd->setObstacleAvoidanceParams(i, live->getObstacleAvoidanceParams(i));
  for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i) *crowd->getEditableFilter(i) = *live->getFilter(i);
  const dtQueryFilter& filter = *live->getFilter(0);
  const float* ext = live->getQueryHalfExtents();
  static std::mt19937 rng(77);
  auto unit = []() { return std::uniform_real_distribution<float>(0.0f, 0.99999f)(rng); };
  auto retarget = [&](int i, const float* from) {
    dtPolyRef start = 0, got = 0;
    float nearest[3], pt[3];
    query->findNearestPoly(from, ext, &filter, &start, nearest);
    if (start &&
        dtStatusSucceed(query->findRandomPointAroundCircle(start, nearest, 20.0f, &filter, unit, &got, pt)))
      crowd->requestMoveTarget(i, got, pt);
  };
  for (size_t i = 0; i < agents.size(); ++i) {
    const dtCrowdAgent* ag = agents[i];
    const int idx = crowd->addAgent(ag->npos, &ag->params);
    if (idx < 0) continue;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef)
      crowd->requestMoveTarget(idx, ag->targetRef, ag->targetPos);
    else
      retarget(idx, ag->npos);
  }
  std::vector<double> us;
  const int n = crowd->getAgentCount();
  for (int f = 0; f < 120 + frames; ++f) {
    for (int i = 0; i < n; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      if (!ag->active) continue;
      if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || dtVdist2DSqr(ag->npos, ag->targetPos) < 0.25f)
        retarget(i, ag->npos);
    }
    const auto t0 = Clock::now();
    crowd->update(kFrame, nullptr);
    if (f >= 120) us.push_back(Us(t0, Clock::now()));
  }
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  return Summarise(us).median;
}

// Bullet alone: a copy of every collision object of the running world (same shapes, poses,
// groups and masks, the same pair rule: a trigger on at least one side, two different objects),
// the objects of walkers moving each frame, stepped with Bullet's own collision detection.
struct FloorPairRule : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int trig = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!(o0->getCollisionFlags() & trig) && !(o1->getCollisionFlags() & trig)) return false;
    return o0->getUserPointer() != o1->getUserPointer();
  }
};

double CollisionFloor(World& world, int frames) {
  btCollisionWorld* live = world.Service<PhysicsWorld>().collisionWorld();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  bt32BitAxisSweep3 broadphase(btVector3(-5000, -1000, -5000), btVector3(5000, 1000, 5000), 20000);
  FloorPairRule rule;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&rule);
  btCollisionWorld floor(&dispatcher, &broadphase, &config);
  floor.setForceUpdateAllAabbs(false);
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  struct Mover {
    btCollisionObject* obj;
    btTransform base;
    float phase;
  };
  std::vector<Mover> movers;
  const btCollisionObjectArray& all = live->getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    const btCollisionObject* src = all[i];
    const auto* c = static_cast<const Component*>(src->getUserPointer());
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(const_cast<btCollisionShape*>(src->getCollisionShape()));
    o->setWorldTransform(src->getWorldTransform());
    // The owning object stands in for the user pointer: colliders of one object never pair.
    o->setUserPointer(c ? c->gameObject() : nullptr);
    bool moves = false;
    for (const Transform* t = c ? c->transform() : nullptr; t && !moves; t = t->parent())
      moves = t->gameObject()->GetComponent<NavMesh_Agent>() != nullptr;
    int flags = src->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!moves) flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setActivationState(DISABLE_DEACTIVATION);
    const btBroadphaseProxy* proxy = src->getBroadphaseHandle();
    floor.addCollisionObject(o.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    if (moves) movers.push_back({o.get(), src->getWorldTransform(), static_cast<float>(i)});
    objects.push_back(std::move(o));
  }
  std::vector<double> us;
  for (int f = 0; f < 60 + frames; ++f) {
    const float t = static_cast<float>(f) * kFrame;
    const auto t0 = Clock::now();
    for (Mover& m : movers) {
      btTransform x = m.base;
      x.setOrigin(x.getOrigin() + btVector3(std::sin(t + m.phase), 0, std::cos(t + m.phase)));
      m.obj->setWorldTransform(x);
    }
    floor.performDiscreteCollisionDetection();
    if (f >= 60) us.push_back(Us(t0, Clock::now()));
  }
  for (auto& o : objects) floor.removeCollisionObject(o.get());
  return Summarise(us).median;
}

// An otherwise empty world holding `count` idle objects (trees of ten): what a frame costs
// when nothing happens, which must not depend on how many objects stand around.
double EmptyFrame(int count) {
  World world;
  for (int i = 0; i < count; i += 10) {
    GameObject* root = world.CreateObject("Idle");
    for (int j = 1; j < 10; ++j) world.CreateObject("Part", root->transform());
  }
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  std::vector<double> us;
  for (int i = 0; i < 3000; ++i) {
    const auto t0 = Clock::now();
    world.Step(kFrame);
    us.push_back(Us(t0, Clock::now()));
  }
  return Summarise(us).median;
}

// --- One row -------------------------------------------------------------------------------

struct Row {
  int k = 0;
  size_t objects = 0;
  int colliders = 0, pairs = 0;
  size_t agents = 0;
  Stats frame;
  double allocsPerFrame = 0, steadyAllocsPerFrame = 0;
  long otherThreadAllocs = 0;
  int allocatingFrames = 0, eventFrames = 0, frames = 0;
  double crowdFloor = 0, collisionFloor = 0;
  double split[7] = {0, 0, 0, 0, 0, 0, 0};
  Census census;
};

// The measured frames, on their own so a profiler can collect them alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrames*').
// Allocation counts of the timed frames, made on the frame's thread (the store's checkpointer
// and the analytics file's writer run on threads of their own and are counted apart). A frame
// "with an event" saved something (the store committed) or made a new object (a pool grew);
// every other frame is a steady one.
struct AllocationTally {
  long all = 0, steady = 0, otherThreads = 0;
  int allocatingFrames = 0, eventFrames = 0;
};

__attribute__((noinline)) void TimedFrames(Session& session, int frames, std::vector<double>& us, long& pairs,
                                           AllocationTally& tally) {
  World& world = session.world();
  SettingsStore* store = SettingsStore::Current();
  for (int i = 0; i < frames; ++i) {
    const long news = BenchThreadAllocations();
    const long everywhere = BenchAllocations();
    const uint64_t commits = store ? store->commitCount() : 0;
    const size_t objects = world.objects().size();
    const auto t0 = Clock::now();
    Input::BeginFrame();
    session.StepFrame(kFrame);
    const auto t1 = Clock::now();
    us.push_back(Us(t0, t1));
    if (gSplit) gSplitSum.Add(t0, t1);
    pairs += world.Service<PhysicsWorld>().stats().broadphasePairs;
    const long made = BenchThreadAllocations() - news;
    tally.otherThreads += BenchAllocations() - everywhere - made;
    const bool event = (store && store->commitCount() != commits) || world.objects().size() > objects;
    tally.all += made;
    tally.allocatingFrames += made > 0;
    tally.eventFrames += event;
    if (!event) tally.steady += made;
    if (gTraceAllocs && made > 0) std::fprintf(stderr, "=== frame %d %s\n", i, event ? "event" : "steady");
  }
}

Row Measure(int copies, int warm, int frames) {
  Row row;
  row.k = copies;
  const std::string& save = SavePath();
  if (copies == 0)
    RemoveSave(save);
  else if (!WriteOpenedParkSave(save))
    Fail("could not prepare the opened park's save");
  Session session(BenchOptions(save));
  if (session.Start() != 0) Fail("the gameplay scene did not start");
  World& world = session.world();
  // The mesh with the copies is a benchmark's: keep it out of the content and the user cache.
  world.Service<NavigationSystem>().SetCacheDirectory("/tmp");
  if (copies == 0) {
    for (Animal_Production_Manager* pm : AllOf<Animal_Production_Manager>(world)) pm->SetEnabled(false);
    for (Customer_Manager* cm : AllOf<Customer_Manager>(world)) cm->SetEnabled(false);
  }
  AssetDatabase& db = world.Service<AssetDatabase>();
  GameObject* wild = db.LoadPrefab("Prefabs/Wild/Wild_Area.prefab.json");
  GameObject* park = db.LoadPrefab("Prefabs/Park/Park.prefab.json");
  std::vector<GameObject*> parks;
  for (int c = 1; c < copies; ++c) {
    Instantiate(wild, CopyOffset(c), Quat(1, 0, 0, 0));
    GameObject* copy = Instantiate(park, CopyOffset(c), Quat(1, 0, 0, 0));
    SwitchOffHubServers(copy);
    parks.push_back(copy);
  }
  // A little over a second for the copies to start, the saved pets to take their places and
  // each producer's first animal (due after 1 s) to come; then the rest of everyone.
  for (int i = 0; i < 75; ++i) {
    Input::BeginFrame();
    session.StepFrame(kFrame);
  }
  if (copies > 0) FillPopulation(world);
  if (gSplit) PlaceStopwatches(world);
  gSplitSum = Split();
  for (int i = 0; i < warm; ++i) {
    Input::BeginFrame();
    session.StepFrame(kFrame);
  }
  MatchCopiesPets(world, parks);
  // A few seconds for the released pets to settle back in their pool.
  for (int i = 0; i < 300; ++i) {
    Input::BeginFrame();
    session.StepFrame(kFrame);
  }
  row.census = Count(world);
  std::vector<double> us;
  us.reserve(static_cast<size_t>(frames));
  long pairs = 0;
  AllocationTally tally;
  gTraceAllocs = std::getenv("WK_BENCH_ALLOC_TRACE") != nullptr;
  SetBenchAllocationHook(gTraceAllocs ? TraceAllocation : nullptr);
  TimedFrames(session, frames, us, pairs, tally);
  gTraceAllocs = false;
  SetBenchAllocationHook(nullptr);
  row.allocsPerFrame = static_cast<double>(tally.all) / frames;
  row.steadyAllocsPerFrame = static_cast<double>(tally.steady) / std::max(1, frames - tally.eventFrames);
  row.allocatingFrames = tally.allocatingFrames;
  row.otherThreadAllocs = tally.otherThreads;
  row.eventFrames = tally.eventFrames;
  row.frames = frames;
  for (int i = 0; i < 7; ++i) row.split[i] = gSplitSum.part[i] / frames;
  row.frame = Summarise(us);
  row.objects = world.objects().size();
  row.colliders = world.Service<PhysicsWorld>().stats().colliders;
  row.pairs = static_cast<int>(pairs / frames);
  row.agents = world.Service<NavigationSystem>().agents().size();
  if (!gNoFloors) {
    row.collisionFloor = CollisionFloor(world, std::min(frames, 600));
    row.crowdFloor = CrowdFloor(world, std::min(frames, 600));
  }
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  int onlyK = -1, frames = -1;
  // A minute of play first: the customers have come and gone once, the pools have grown to
  // what the population needs and the boards the bot visits are built.
  int warm = 3600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    if (std::strcmp(argv[i], "--split") == 0) gSplit = true;
    if (std::strcmp(argv[i], "--no-floors") == 0) gNoFloors = true;
    if (std::strcmp(argv[i], "--k") == 0 && i + 1 < argc) onlyK = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--warm") == 0 && i + 1 < argc) warm = std::atoi(argv[++i]);
  }
  Log::SetQuiet(true);
  std::vector<Row> rows;
  for (int k : {0, 1, 4, 16})
    if (onlyK < 0 || k == onlyK)
      rows.push_back(Measure(k, warm, frames > 0 ? frames : (k >= 16 ? 600 : 1800)));
  RemoveSave(SavePath());
  if (json) {
    for (const Row& r : rows)
      std::printf(
          "{\"k\": %d, \"objects\": %zu, \"colliders\": %d, \"pairs\": %d, \"agents\": %zu, \"median_us\": "
          "%.1f, "
          "\"animals\": %d, \"customers\": %d, \"pets\": %d, \"p99_us\": %.1f, \"allocs_per_frame\": %.2f, "
          "\"steady_allocs_per_frame\": %.3f, \"allocating_frames\": %d, \"event_frames\": %d, \"frames\": "
          "%d, \"floors_us\": %.1f, \"crowd_floor_us\": %.1f, "
          "\"collision_floor_us\": %.1f}\n",
          r.k, r.objects, r.colliders, r.pairs, r.agents, r.frame.median, r.census.animals,
          r.census.customers, r.census.pets, r.frame.p99, r.allocsPerFrame, r.steadyAllocsPerFrame,
          r.allocatingFrames, r.eventFrames, r.frames, r.crowdFloor + r.collisionFloor, r.crowdFloor,
          r.collisionFloor);
    return 0;
  }
  std::printf(
      "GamePlay scene at full population, bot playing: K = 1 the scene's own, K > 1 plus K - 1 copies of "
      "the wild area and the park; one core, microseconds\n");
  std::printf("%3s %8s %9s %6s %6s %9s %9s %8s %9s %9s %9s %8s %8s\n", "K", "objects", "colliders", "pairs",
              "agents", "median", "p99", "allocs", "crowd fl", "coll fl", "floors", "x floor", "x K=1");
  double k1 = 0;
  for (const Row& r : rows)
    if (r.k == 1) k1 = r.frame.median;
  for (const Row& r : rows) {
    const double floors = r.crowdFloor + r.collisionFloor;
    std::printf("%3d %8zu %9d %6d %6zu %9.1f %9.1f %8.2f %9.1f %9.1f %9.1f %8.2f %8.2f\n", r.k, r.objects,
                r.colliders, r.pairs, r.agents, r.frame.median, r.frame.p99, r.allocsPerFrame, r.crowdFloor,
                r.collisionFloor, floors, floors > 0 ? r.frame.median / floors : 0.0,
                k1 > 0 ? r.frame.median / k1 : 0.0);
  }
  std::printf(
      "\nallocations on the frame's thread: frames timed, with an event (a save or a new object), "
      "allocating;\n"
      "per steady frame; and made meanwhile on other threads (store checkpointer, analytics writer)\n");
  for (const Row& r : rows)
    std::printf("%3d %6d %6d %6d %8.3f %6ld\n", r.k, r.frames, r.eventFrames, r.allocatingFrames,
                r.steadyAllocsPerFrame, r.otherThreadAllocs);
  std::printf("\npopulation (animals, customers, pets in cages, support staff):");
  for (const Row& r : rows)
    std::printf("  K=%d %d/%d/%d/%d", r.k, r.census.animals, r.census.customers, r.census.pets,
                r.census.staff);
  std::printf("\n");
  std::printf("\nempty world frame, median microseconds:");
  for (int n : {2000, 34000}) std::printf("  %d objects %.2f", n, EmptyFrame(n));
  std::printf("\n");
  if (gSplit) {
    std::printf("\nmean frame split, microseconds\n%3s %8s %8s %8s %8s %8s %8s %8s\n", "K", "UI", "physics",
                "updates", "nav", "tweens", "animate", "rest");
    for (const Row& r : rows)
      std::printf("%3d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", r.k, r.split[0], r.split[1], r.split[2],
                  r.split[3], r.split[4], r.split[5], r.split[6]);
  }
  return 0;
}
