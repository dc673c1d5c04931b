// The navigation mesh itself: when it is built, its cache in the user's cache folder, authored
// settings, and the queries walkers use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Engine/Reflect/Content.h"
#include "NavArena.h"
#include "TestUtil.h"

namespace {

std::string FreshDir(const char* name) {
  const std::string dir = ScratchPath(name);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  EXPECT_FALSE(ec) << ec.message();
  return dir;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The "Pen" scene, made in code: ground, one obstacle at `boxX`, optional settings.
struct PenScene {
  float boxX = 0;
  float agentRadius = 0.5f;
  void Load(NavArena& arena, const std::string& cacheDir) {
    arena.nav.SetCacheDirectory(cacheDir);
    arena.world.SetSceneLoader([this, &arena](World&, const std::string&) {
      arena.Ground();
      arena.Box(boxX, 0, 2, 10);
      auto* s = arena.world.CreateObject("Navigation")->AddComponent<NavMesh_Settings>();
      s->agentRadius = agentRadius;
    });
    arena.world.LoadSceneNow("Pen");
  }
};

TEST(NavMesh, BuildsOnTheFirstFrameAfterTheSceneLoads) {
  NavArena arena;
  PenScene scene;
  scene.Load(arena, "");
  EXPECT_FALSE(arena.nav.hasMesh());
  arena.world.Step(NavArena::kDt);
  EXPECT_TRUE(arena.nav.hasMesh());
  EXPECT_FALSE(arena.nav.DebugTriangles().empty());
  EXPECT_EQ(arena.nav.DebugTriangles().size() % 3, 0u);
}

TEST(NavMesh, CacheIsReusedWhileInputsStayAndRebuiltWhenTheyChange) {
  const std::string dir = FreshDir("navcache");
  const std::string file = dir + "/Pen.navmesh.bin";
  std::vector<Vec3> firstMesh;
  {
    NavArena arena;
    PenScene scene;
    scene.Load(arena, dir);
    ASSERT_TRUE(arena.nav.Build());
    EXPECT_EQ(arena.nav.meshSource(), NavigationSystem::MeshSource::Built);
    EXPECT_EQ(arena.nav.CachePath(), file);
    firstMesh = arena.nav.DebugTriangles();
  }
  ASSERT_FALSE(ReadFileBytes(file).empty());

  struct Case {
    const char* what;
    PenScene scene;
    NavigationSystem::MeshSource expected;
  };
  const Case cases[] = {
      {"unchanged", PenScene{0, 0.5f}, NavigationSystem::MeshSource::Cache},
      {"obstacle moved", PenScene{6, 0.5f}, NavigationSystem::MeshSource::Built},
      {"back where it was", PenScene{0, 0.5f}, NavigationSystem::MeshSource::Built},
      {"and again unchanged", PenScene{0, 0.5f}, NavigationSystem::MeshSource::Cache},
      {"agent radius changed", PenScene{0, 1.0f}, NavigationSystem::MeshSource::Built},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavArena arena;
    PenScene scene = c.scene;
    scene.Load(arena, dir);
    ASSERT_TRUE(arena.nav.Build());
    EXPECT_EQ(arena.nav.meshSource(), c.expected);
    NavMeshHit hit;
    // The obstacle's centre is never walkable; where it stood before is walkable once it moved.
    EXPECT_FALSE(arena.nav.SamplePosition(Vec3(scene.boxX, 0, 0), 0.2f, hit));
    EXPECT_EQ(arena.nav.SamplePosition(Vec3(0, 0, 0), 0.2f, hit), scene.boxX != 0);
    if (c.expected == NavigationSystem::MeshSource::Cache) {
      EXPECT_EQ(arena.nav.DebugTriangles(), firstMesh);
    }
  }
}

TEST(NavMesh, DefaultCacheLivesInTheUserCacheFolderAndNeverInTheContent) {
  // The content folder of an installed game is read-only: the mesh goes to the user's cache,
  // found the way the XDG rules say, and with no cache folder known it is simply rebuilt.
  const std::string content = FreshDir("navcontent");
  ASSERT_TRUE(std::filesystem::create_directories(content + "/Scenes"));
  const std::string xdg = FreshDir("navxdg"), home = FreshDir("navhome");
  struct Case {
    const char* what;
    const char* xdg;  // null: unset
    const char* home;
    std::string expected;  // the cache file, or empty for none
  };
  const Case cases[] = {
      {"XDG_CACHE_HOME names the folder", xdg.c_str(), home.c_str(), xdg + "/wildkeeper/Pen.navmesh.bin"},
      {"a relative XDG_CACHE_HOME is ignored", "relative/cache", home.c_str(),
       home + "/.cache/wildkeeper/Pen.navmesh.bin"},
      {"without XDG_CACHE_HOME, under HOME", nullptr, home.c_str(),
       home + "/.cache/wildkeeper/Pen.navmesh.bin"},
      {"neither known: no cache", nullptr, nullptr, ""},
  };
  const std::string savedXdg = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("XDG_CACHE_HOME", c.xdg);
    set("HOME", c.home);
    if (!c.expected.empty()) std::remove(c.expected.c_str());
    EXPECT_EQ(NavigationSystem::UserCacheDirectory().empty(), c.expected.empty());
    for (const auto source : {NavigationSystem::MeshSource::Built, NavigationSystem::MeshSource::Cache}) {
      NavArena arena;
      arena.world.Service<AssetDatabase>().SetRoot(content);
      PenScene().Load(arena, "");
      ASSERT_TRUE(arena.nav.Build());
      EXPECT_EQ(arena.nav.CachePath(), c.expected);
      EXPECT_EQ(arena.nav.meshSource(), c.expected.empty() ? NavigationSystem::MeshSource::Built : source);
    }
    if (!c.expected.empty()) {
      EXPECT_FALSE(ReadFileBytes(c.expected).empty());
    }
    EXPECT_TRUE(ReadFileBytes(content + "/Scenes/Pen.navmesh.bin").empty())
        << "nothing written into the content";
  }
  set("XDG_CACHE_HOME", savedXdg.empty() ? nullptr : savedXdg.c_str());
  set("HOME", savedHome.empty() ? nullptr : savedHome.c_str());
}

TEST(NavMesh, DamagedCacheIsRebuiltAndRewritten) {
  const std::string dir = FreshDir("navdamage");
  const std::string file = dir + "/Pen.navmesh.bin";
  {
    NavArena arena;
    PenScene().Load(arena, dir);
    ASSERT_TRUE(arena.nav.Build());
  }
  const std::string good = ReadFileBytes(file);
  ASSERT_GT(good.size(), 64u);

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x5a;
  std::string badHeader = good;
  badHeader[0] = 'X';
  std::string hugeSize = good;
  for (int i = 24; i < 32; ++i) hugeSize[static_cast<size_t>(i)] = '\x7f';
  std::string longer = good;
  longer.push_back('!');
  const Case cases[] = {
      {"empty", {}},
      {"cut short", good.substr(0, good.size() / 3)},
      {"header only", good.substr(0, 40)},
      {"a byte flipped in the mesh", flipped},
      {"wrong magic", badHeader},
      {"absurd data size", hugeSize},
      {"trailing garbage", longer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, c.bytes);
    NavArena arena;
    PenScene().Load(arena, dir);
    ASSERT_TRUE(arena.nav.Build());
    EXPECT_EQ(arena.nav.meshSource(), NavigationSystem::MeshSource::Built);
    EXPECT_EQ(ReadFileBytes(file), good);  // the same build, written back whole
  }
}

TEST(NavMesh, AuthoredSceneDataDrivesTheBuild) {
  NavArena arena;
  const Json doc = Json::parse(R"({"objects": [
    {"id": "nav", "name": "Navigation", "components": [
      {"type": "NavMesh_Settings", "cellSize": 0.25, "agentRadius": 1.5, "partition": "Monotone",
       "destinationSearchRadius": 2}]},
    {"id": "ground", "name": "Ground", "position": [0, 0, 0], "components": [
      {"type": "NavMesh_Surface", "size": [30, 1, 30], "centre": [0, -0.5, 0]}]},
    {"id": "rock", "name": "Rock", "position": [0, 0, 0], "rotation": [0, 45, 0], "components": [
      {"type": "NavMesh_Obstacle", "size": [4, 2, 4], "centre": [0, 1, 0]}]},
    {"id": "deer", "name": "Deer", "position": [-8, 0, 0], "components": [
      {"type": "NavMesh_Agent", "speed": 5, "acceleration": 12, "radius": 0.6}]}
  ]})");
  arena.world.Service<AssetDatabase>().BuildScene(arena.world, "Scenes/Authored.scene.json", doc);
  arena.world.Step(NavArena::kDt);
  ASSERT_TRUE(arena.nav.hasMesh());
  NavMeshHit hit;
  // The rock turned 45 degrees: its corner points along +X, 2.83 m out, plus 1.5 m clearance.
  EXPECT_FALSE(arena.nav.SamplePosition(Vec3(3.9f, 0, 0), 0.05f, hit));
  EXPECT_TRUE(arena.nav.SamplePosition(Vec3(3.0f, 0, 3.0f), 0.05f, hit));
  // The ground edge keeps the agent radius too (and Recast drops the one-cell ledge rim).
  EXPECT_FALSE(arena.nav.SamplePosition(Vec3(13.6f, 0, 0), 0.05f, hit));
  EXPECT_TRUE(arena.nav.SamplePosition(Vec3(12.9f, 0, 0), 0.05f, hit));

  NavMesh_Agent* deer = arena.world.Find("Deer")->GetComponent<NavMesh_Agent>();
  ASSERT_NE(deer, nullptr);
  EXPECT_EQ(deer->speed, 5.0f);
  EXPECT_TRUE(deer->isOnNavMesh());
  // Destinations are looked for within the authored 2 m only.
  EXPECT_FALSE(deer->SetDestination(Vec3(17.0f, 0, 0)));
  EXPECT_TRUE(deer->SetDestination(Vec3(8, 0, 0)));
}

TEST(NavMesh, NoGroundMeansNoMeshAndAgentsWait) {
  NavArena arena;
  NavMesh_Agent* agent = arena.Agent(Vec3(0, 0, 0));
  arena.world.Step(NavArena::kDt);
  EXPECT_FALSE(arena.nav.hasMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(5, 0, 0)));
  EXPECT_FALSE(agent->isOnNavMesh());
  // Ground added later: the mesh is made and the waiting agent joins it.
  arena.Ground();
  arena.world.Step(NavArena::kDt);
  EXPECT_TRUE(arena.nav.hasMesh());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination(Vec3(5, 0, 0)));
}

TEST(NavMesh, SamplePositionFindsTheNearestMeshPointWithinReach) {
  NavArena arena;
  arena.Ground();
  arena.Box(0, 0, 4, 4);
  struct Case {
    Vec3 query;
    float reach;
    bool found;
    Vec3 expected;
  };
  const Case cases[] = {
      {Vec3(8, 1.0f, 8), 2, true, Vec3(8, 0, 8)},     // above the floor
      {Vec3(0, 0, 0), 1, false, Vec3()},              // in the middle of the box
      {Vec3(0.5f, 0, 0), 4, true, Vec3(2.5f, 0, 0)},  // nearest free floor beside it
      {Vec3(30, 0, 0), 5, false, Vec3()},             // off the ground, out of reach
      {Vec3(22, 0, 3), 5, true, Vec3(19.5f, 0, 3)},   // off the ground, edge within reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.query.x << "," << c.query.y << "," << c.query.z << " r " << c.reach);
    NavMeshHit hit;
    EXPECT_EQ(arena.nav.SamplePosition(c.query, c.reach, hit), c.found);
    if (!c.found) continue;
    // Nearest: on the face the query is closest to, within a cell or two of the expected point.
    EXPECT_LT(glm::length(hit.position - c.expected), 0.7f);
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.query), 1e-4f);
  }
}

TEST(NavMesh, RaycastStopsAtObstaclesAndMeshEdges) {
  NavArena arena;
  arena.Ground();
  arena.Box(0, 0, 2, 10);
  struct Case {
    Vec3 from, to;
    bool blocked;
    float stopX;  // where a blocked ray ends
  };
  const Case cases[] = {
      {Vec3(-8, 0, 0), Vec3(8, 0, 0), true, -1.5f},    // into the obstacle (1 m half width + radius)
      {Vec3(-8, 0, 8), Vec3(8, 0, 8), false, 0},       // past its end
      {Vec3(5, 0, -3), Vec3(30, 0, -3), true, 19.2f},  // over the ground's edge (radius + ledge cell)
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(arena.nav.Raycast(c.from, c.to, hit), c.blocked);
    EXPECT_EQ(hit.hit, c.blocked);
    if (c.blocked) {
      EXPECT_NEAR(hit.position.x, c.stopX, 0.35f);
      EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
      EXPECT_GT(std::fabs(hit.normal.x), 0.9f);
    }
  }
}

TEST(NavMesh, RandomPointsLieOnTheMeshWithinTheRadius) {
  NavArena arena;
  arena.Ground();
  NavMesh_Obstacle* box = arena.Box(2, 0, 3, 3);
  const Vec3 centre(0, 0, 0);
  float spreadX = 0, spreadZ = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 p;
    ASSERT_TRUE(arena.nav.RandomPointInRadius(centre, 6, p));
    EXPECT_LE(Flat(p, centre), 6.0f);
    EXPECT_FALSE(InsideFootprint(box, p));
    NavMeshHit hit;
    EXPECT_TRUE(arena.nav.SamplePosition(p, 0.05f, hit));
    spreadX = std::max(spreadX, std::fabs(p.x));
    spreadZ = std::max(spreadZ, std::fabs(p.z));
  }
  EXPECT_GT(spreadX, 4.0f);  // not all heaped near the centre
  EXPECT_GT(spreadZ, 4.0f);
}

TEST(NavMesh, FindPathGoesRoundObstaclesAndReportsUnreachableGoals) {
  NavArena arena;
  arena.Ground();
  arena.Box(0, 0, 2, 16);
  Vec3 corners[32];
  NavMeshPathStatus status;
  const int n = arena.nav.FindPath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners, 32, &status);
  EXPECT_EQ(status, NavMeshPathStatus::Valid);
  ASSERT_GE(n, 3);
  for (int i = 1; i < n - 1; ++i) EXPECT_GT(std::fabs(corners[i].z), 8.0f);  // past an end of the wall

  // A pen with no way in.
  arena.Box(10, 5, 11, 1), arena.Box(10, 15, 11, 1), arena.Box(5, 10, 1, 11), arena.Box(15, 10, 1, 11);
  arena.nav.Build();
  arena.nav.FindPath(Vec3(-6, 0, 0), Vec3(10, 0, 10), corners, 32, &status);
  EXPECT_EQ(status, NavMeshPathStatus::Partial);
}

}  // namespace
