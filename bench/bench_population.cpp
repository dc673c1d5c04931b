// Frame cost of the gameplay scene while the autoplay bot plays, with K copies of the full
// population added (K = 0, 1, 4, 16): per copy 56 wild animals (model, animator, navigation
// agent, solid body and two sensing triggers), 12 customers (model, animator, agent, trigger)
// and 12 pets (model, animator). Every copy roams its own 80 x 80 m patch of an added ground,
// so the density, and with it the work per walker, stays the same as K grows.
//
// Beside each row stand the library floors for the same counts, measured in the same run:
// DetourCrowd stepping the same agents on the same mesh alone, and Bullet's collision step
// over the same collision objects alone (the walkers' objects moving every frame).
//
//   bench_population           a table
//   bench_population --json    one JSON object per line and K
//   --k N, --frames N          one K only, N timed frames (for a profiler; see TimedFrames)
//   --split                    also the mean frame split by engine system
//
// Manual timing: the packaged benchmark library is a debug build.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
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
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Navigation/NavMesh_Surface.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/BulletSupport.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Render/Model.h"
#include "Engine/Render/ModelRenderer.h"

// Every heap allocation of this program is counted, to show what a frame allocates.
static std::atomic<long> gNews{0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gNews.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAnimals = 56, kCustomers = 12, kPets = 12;
constexpr float kPatch = 80.0f;          // side of one copy's patch, metres
constexpr float kPatchOriginX = 120.0f;  // east of the scene's own ground
constexpr int kPatchColumns = 4;
constexpr float kFrame = 1.0f / 60.0f;

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

Vec3 PatchCentre(int copy) {
  return Vec3(kPatchOriginX + (static_cast<float>(copy % kPatchColumns) + 0.5f) * kPatch, 0,
              (static_cast<float>(copy / kPatchColumns) + 0.5f) * kPatch);
}

// Keeps a walker on the move inside its patch and tells its animator how fast it goes, as the
// walkers' own code will.
class Bench_Roamer : public Component {
 public:
  NavMesh_Agent* agent = nullptr;
  Animator* animator = nullptr;
  NavigationSystem* nav = nullptr;
  Vec3 centre{0, 0, 0};
  float radius = 35.0f;
  uint32_t speedParam = 0;
  float idleValue = 0, walkValue = 1;

  void Update() override {
    if (!agent || !nav) return;
    // Arrival as the animals test it: flat distance to the goal.
    const Vec3 d = transform()->position() - goal_;
    if (!agent->pathPending() && (!agent->hasPath() || d.x * d.x + d.z * d.z < 1.0f)) {
      if (nav->RandomPointInRadius(centre, radius, goal_)) agent->SetDestination(goal_);
    }
    if (animator) {
      const Vec3 v = agent->velocity();
      animator->SetFloat(speedParam, v.x * v.x + v.z * v.z > 0.01f ? walkValue : idleValue);
    }
  }

 private:
  Vec3 goal_{0, 0, 0};
};

struct Kit {
  Model* animalModels[4];
  Model* customerModels[3];
  AnimatorController* wild;
  AnimatorController* pet;
  AnimatorController* biped;
  int layerAnimal, layerCustomer, layerPet, layerGround;
};

Kit LoadKit(World& world) {
  AssetDatabase& db = world.Service<AssetDatabase>();
  Kit k{};
  const char* animals[4] = {"Deer", "Rabbit", "Elephant", "Tiger"};
  for (int i = 0; i < 4; ++i)
    k.animalModels[i] = db.Load<Model>(std::string("Models/") + animals[i] + ".model.json");
  const char* customers[3] = {"Customer_A", "Customer_B", "Customer_C"};
  for (int i = 0; i < 3; ++i)
    k.customerModels[i] = db.Load<Model>(std::string("Models/") + customers[i] + ".model.json");
  k.wild = db.Load<AnimatorController>("Controllers/Animal_Wild.controller.json");
  k.pet = db.Load<AnimatorController>("Controllers/Animal_Pet.controller.json");
  k.biped = db.Load<AnimatorController>("Controllers/Park_Biped.controller.json");
  k.layerAnimal = db.LayerFromName("Animal");
  k.layerCustomer = db.LayerFromName("Customer");
  k.layerPet = db.LayerFromName("Pet");
  k.layerGround = db.LayerFromName("Ground");
  return k;
}

// One object of the population, built unbuilt and started at the end, as a prefab copy is.
GameObject* MakeBody(World& world, const char* name, int layer, const Vec3& at, Model* model,
                     AnimatorController* controller) {
  GameObject* o = world.CreateUnbuilt(name);
  o->SetLayer(layer);
  o->transform()->SetPosition(at);
  o->AddComponent<ModelRenderer>()->model = model;
  o->AddComponent<Animator>()->controller = controller;
  return o;
}

void AddWalker(World& world, GameObject* o, const Vec3& centre, float speed, uint32_t param, float idle,
               float walk) {
  NavigationSystem& nav = world.Service<NavigationSystem>();
  auto* agent = o->AddComponent<NavMesh_Agent>();
  agent->speed = speed;
  agent->radius = 0.5f;
  agent->stoppingDistance = 0.2f;
  auto* r = o->AddComponent<Bench_Roamer>();
  r->agent = agent;
  r->animator = o->GetComponent<Animator>();
  r->nav = &nav;
  r->centre = centre;
  r->radius = 0.45f * kPatch;
  r->speedParam = param;
  r->idleValue = idle;
  r->walkValue = walk;
}

GameObject* AddTrigger(World& world, GameObject* parent, const char* name, float radius) {
  GameObject* s = world.CreateUnbuilt(name, parent->transform());
  s->SetLayer(parent->layer());
  s->transform()->SetLocalPosition(Vec3(0, 0.5f, 0));
  auto* sphere = s->AddComponent<SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = true;
  return s;
}

// Adds K copies of the population, their patches' ground (a walkable navigation surface and
// a solid box on the Ground layer, as the scene's ground is) and returns the agents' start points.
std::vector<Vec3> AddPopulation(World& world, int copies) {
  std::vector<Vec3> starts;
  if (copies == 0) return starts;
  const Kit kit = LoadKit(world);
  const int rows = (copies + kPatchColumns - 1) / kPatchColumns;
  const int cols = std::min(copies, kPatchColumns);
  const Vec3 size(static_cast<float>(cols) * kPatch, 1, static_cast<float>(rows) * kPatch);
  GameObject* ground = world.CreateUnbuilt("Population_Ground");
  ground->SetLayer(kit.layerGround);
  ground->transform()->SetPosition(Vec3(kPatchOriginX + 0.5f * size.x, -0.5f, 0.5f * size.z));
  ground->AddComponent<BoxCollider>()->size = size;
  auto* surface = ground->AddComponent<NavMesh_Surface>();
  surface->size = size;
  surface->centre = Vec3(0);
  world.FinishBuild(ground);

  const uint32_t walkable = Animator::StringToHash("Walkable");
  const uint32_t blend = Animator::StringToHash("Blend");
  std::mt19937 rng(5150);
  std::uniform_real_distribution<float> spread(-0.45f * kPatch, 0.45f * kPatch);
  for (int k = 0; k < copies; ++k) {
    const Vec3 c = PatchCentre(k);
    for (int i = 0; i < kAnimals; ++i) {
      const Vec3 at = c + Vec3(spread(rng), 0, spread(rng));
      GameObject* a = MakeBody(world, "Animal", kit.layerAnimal, at, kit.animalModels[i % 4], kit.wild);
      auto* body = a->AddComponent<CapsuleCollider>();
      body->radius = 0.5f;
      body->height = 1.6f;
      body->direction = 2;
      body->center = Vec3(0, 0.8f, 0);
      AddWalker(world, a, c, 3.0f, walkable, 1.0f, 4.0f);
      AddTrigger(world, a, "Sense", 6.0f);
      AddTrigger(world, a, "Reach", 1.5f);
      world.FinishBuild(a);
      starts.push_back(at);
    }
    for (int i = 0; i < kCustomers; ++i) {
      const Vec3 at = c + Vec3(spread(rng), 0, spread(rng));
      GameObject* p =
          MakeBody(world, "Customer", kit.layerCustomer, at, kit.customerModels[i % 3], kit.biped);
      auto* body = p->AddComponent<CapsuleCollider>();
      body->radius = 0.4f;
      body->height = 1.8f;
      body->center = Vec3(0, 0.9f, 0);
      body->isTrigger = true;
      AddWalker(world, p, c, 2.0f, blend, 0.0f, 1.0f);
      world.FinishBuild(p);
      starts.push_back(at);
    }
    for (int i = 0; i < kPets; ++i) {
      const Vec3 at = c + Vec3(-30.0f + 5.0f * static_cast<float>(i), 0, -35.0f);
      world.FinishBuild(MakeBody(world, "Pet", kit.layerPet, at, kit.animalModels[i % 4], kit.pet));
    }
  }
  return starts;
}

// --- Where the frame goes (--split) ----------------------------------------------------------

// Stopwatches placed between the engine's systems (UI 50, physics 100, navigation 200,
// tweens 300, animation 400): each notes the time when the frame loop reaches it.
enum Mark { kP49, kP51, kP101, kA49, kA199, kA201, kA399, kA401, kMarks };
Clock::time_point gMarks[kMarks];
bool gSplit = false;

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

// DetourCrowd alone: the same mesh, agent parameters and roaming as the walkers above.
double CrowdFloor(int copies, const std::vector<Vec3>& starts, int frames) {
  if (starts.empty()) return 0;
  const int rows = (copies + kPatchColumns - 1) / kPatchColumns;
  const int cols = std::min(copies, kPatchColumns);
  NavMeshBox box;
  box.size = Vec3(static_cast<float>(cols) * kPatch, 1, static_cast<float>(rows) * kPatch);
  box.localToWorld =
      glm::translate(Mat4(1.0f), Vec3(kPatchOriginX + 0.5f * box.size.x, 0, 0.5f * box.size.z));
  box.centre = Vec3(0, -0.5f, 0);
  std::vector<unsigned char> data;
  std::string error;
  if (!NavMeshBuilder::Build(NavMeshBuildSettings(), {box}, {}, data, error)) return 0;
  dtNavMesh* mesh = dtAllocNavMesh();
  auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  std::memcpy(owned, data.data(), data.size());
  mesh->init(owned, static_cast<int>(data.size()), DT_TILE_FREE_DATA);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh, 4096);
  dtCrowd* crowd = dtAllocCrowd();
  const int n = static_cast<int>(starts.size());
  crowd->init(n, 2.0f, mesh);
  dtObstacleAvoidanceParams op;
  std::memcpy(&op, crowd->getObstacleAvoidanceParams(0), sizeof op);
  const unsigned char levels[4][3] = {{5, 1, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    op.velBias = 0.5f;
    op.adaptiveDivs = levels[i][0];
    op.adaptiveRings = levels[i][1];
    op.adaptiveDepth = levels[i][2];
    crowd->setObstacleAvoidanceParams(i, &op);
  }
  dtQueryFilter filter;
  static std::mt19937 rng(77);
  auto unit = []() { return std::uniform_real_distribution<float>(0.0f, 0.99999f)(rng); };
  const float ext[3] = {2, 4, 2};
  auto retarget = [&](int i, const Vec3& centre) {
    dtPolyRef start = 0, got = 0;
    float nearest[3], pt[3];
    query->findNearestPoly(&centre.x, ext, &filter, &start, nearest);
    if (start && dtStatusSucceed(query->findRandomPointAroundCircle(start, nearest, 0.45f * kPatch, &filter,
                                                                    unit, &got, pt)))
      crowd->requestMoveTarget(i, got, pt);
  };
  std::vector<Vec3> centres;
  const int perCopy = kAnimals + kCustomers;
  for (int i = 0; i < n; ++i) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = (i % perCopy) < kAnimals ? 3.0f : 2.0f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 1;
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&starts[static_cast<size_t>(i)].x, ext, &filter, &ref, nearest);
    crowd->addAgent(nearest, &p);
    centres.push_back(PatchCentre(i / perCopy));
    retarget(i, centres.back());
  }
  std::vector<double> us;
  for (int f = 0; f < 120 + frames; ++f) {
    for (int i = 0; i < n; ++i) {
      const dtCrowdAgent* ag = crowd->getAgent(i);
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist2DSqr(ag->npos, ag->targetPos) < 0.25f)
        retarget(i, centres[static_cast<size_t>(i)]);
    }
    const auto t0 = Clock::now();
    crowd->update(kFrame, nullptr);
    if (f >= 120) us.push_back(Us(t0, Clock::now()));
  }
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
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
  double allocsPerFrame = 0;
  double crowdFloor = 0, collisionFloor = 0;
  double split[7] = {0, 0, 0, 0, 0, 0, 0};
};

// The measured frames, on their own so a profiler can collect them alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrames*').
__attribute__((noinline)) void TimedFrames(Session& session, int frames, std::vector<double>& us,
                                           long& pairs) {
  World& world = session.world();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    Input::BeginFrame();
    session.StepFrame(kFrame);
    const auto t1 = Clock::now();
    us.push_back(Us(t0, t1));
    if (gSplit) gSplitSum.Add(t0, t1);
    pairs += world.Service<PhysicsWorld>().stats().broadphasePairs;
  }
}

Row Measure(int copies, int warm, int frames) {
  Row row;
  row.k = copies;
  const std::string save = "/tmp/wk_bench_population.db";
  std::remove(save.c_str());
  std::remove((save + "-wal").c_str());
  AppOptions o;
  o.headless = true;
  o.autoplay = true;
  o.scene = "GamePlay";
  o.savePath = save;
  o.seed = 11;
  Session session(o);
  if (session.Start() != 0) return row;
  World& world = session.world();
  // The mesh of the added ground is a benchmark's: keep it out of the content and the user cache.
  world.Service<NavigationSystem>().SetCacheDirectory("/tmp");
  const std::vector<Vec3> starts = AddPopulation(world, copies);
  if (gSplit) PlaceStopwatches(world);
  gSplitSum = Split();
  for (int i = 0; i < warm; ++i) {
    Input::BeginFrame();
    session.StepFrame(kFrame);
  }
  std::vector<double> us;
  us.reserve(static_cast<size_t>(frames));
  long pairs = 0;
  const long newsBefore = gNews.load();
  TimedFrames(session, frames, us, pairs);
  row.allocsPerFrame = static_cast<double>(gNews.load() - newsBefore) / frames;
  for (int i = 0; i < 7; ++i) row.split[i] = gSplitSum.part[i] / frames;
  row.frame = Summarise(us);
  row.objects = world.objects().size();
  row.colliders = world.Service<PhysicsWorld>().stats().colliders;
  row.pairs = static_cast<int>(pairs / frames);
  row.agents = world.Service<NavigationSystem>().agents().size();
  row.collisionFloor = CollisionFloor(world, std::min(frames, 600));
  row.crowdFloor = CrowdFloor(copies, starts, std::min(frames, 600));
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  int onlyK = -1, frames = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    if (std::strcmp(argv[i], "--split") == 0) gSplit = true;
    if (std::strcmp(argv[i], "--k") == 0 && i + 1 < argc) onlyK = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  Log::SetQuiet(true);
  std::vector<Row> rows;
  for (int k : {0, 1, 4, 16})
    if (onlyK < 0 || k == onlyK)
      rows.push_back(Measure(k, 300, frames > 0 ? frames : (k >= 16 ? 600 : 1800)));
  if (json) {
    for (const Row& r : rows)
      std::printf(
          "{\"k\": %d, \"objects\": %zu, \"colliders\": %d, \"pairs\": %d, \"agents\": %zu, \"median_us\": "
          "%.1f, "
          "\"p99_us\": %.1f, \"allocs_per_frame\": %.2f, \"floors_us\": %.1f, \"crowd_floor_us\": %.1f, "
          "\"collision_floor_us\": %.1f}\n",
          r.k, r.objects, r.colliders, r.pairs, r.agents, r.frame.median, r.frame.p99, r.allocsPerFrame,
          r.crowdFloor + r.collisionFloor, r.crowdFloor, r.collisionFloor);
    return 0;
  }
  std::printf(
      "GamePlay scene, bot playing, plus K x (56 animals, 12 customers, 12 pets); one core, microseconds\n");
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
