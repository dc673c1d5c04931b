// The object lifecycle as game classes rely on it.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "TestUtil.h"

namespace {

// Each Probe in the world appends its label, a dot and the hook's name here, so the list shows the
// order of calls across objects. Tests clear it after their setup, then compare the whole list or
// count a single entry.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  void Awake() override { g_calls.push_back(label + ".Awake"); }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
  void Ping() { g_calls.push_back(label + ".Ping"); }
  // On an active object Awake and OnEnable run inside AddComponent, before a test can set the
  // label, so those two are logged as "p." whatever the label becomes later.
  std::string label = "p";
  Probe* other = nullptr;
  GameObject* target = nullptr;
};

// No per-frame hooks: the world must not call it each frame.
class Quiet : public Component {};

}  // namespace

WK_REGISTER(Probe, Component) {
  t.Field("label", &Probe::label);
  t.Field("other", &Probe::other);
  t.Field("target", &Probe::target);
  // Invoke looks the operation up by this string, so it must match the one the delayed call test
  // passes.
  t.Operation("Ping", &Probe::Ping);
}

class LifecycleTest : public ::testing::Test {
 protected:
  // g_calls is global and outlives the fixture, while each test gets a new World; without the
  // clear a test would see entries left by the one before it.
  void SetUp() override { g_calls.clear(); }
  World world;
};

TEST_F(LifecycleTest, OrderFromCreationThroughDestruction) {
  GameObject* obj = world.CreateObject("a");
  obj->AddComponent<Probe>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
  g_calls.clear();
  // Destroy only marks the object here: it still gets Update and LateUpdate in the next Step, then
  // OnDisable before OnDestroy. Start is not repeated, as it ran in the first Step.
  world.Destroy(obj);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifecycleTest, InactiveParentDelaysAwakeUntilActivated) {
  GameObject* parent = world.CreateObject("parent");
  // The parent must be inactive before the probe is added, or AddComponent would run Awake at
  // once.
  parent->SetActive(false);
  GameObject* child = world.CreateObject("child", parent->transform());
  child->AddComponent<Probe>();
  world.Step(1 / 60.f);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // Activation calls the hooks directly, with no Step needed, and reaches down to the child's
  // components.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake once; enable/disable each time; Start once at the next frame.
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                               "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesAndStartsWhenEnabled) {
  GameObject* obj = world.CreateObject("a");
  Probe* p = obj->AddComponent<Probe>();
  // Disabled before the first frame, so Start is still owed and comes in the first frame after
  // enabling, ahead of Update.
  p->SetEnabled(false);
  g_calls.clear();
  StepFrames(world, 3);
  EXPECT_TRUE(g_calls.empty());
  p->SetEnabled(true);
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrame) {
  struct Enabler : Component {
    Probe* target = nullptr;
    void Update() override {
      // OnEnable runs inside this call, but Start, Update and LateUpdate all wait for the next
      // Step, even though this frame's late updates are still to come. The enabled() check makes
      // later frames leave the probe alone.
      if (target && !target->enabled()) target->SetEnabled(true);
    }
  };
  GameObject* obj = world.CreateObject("a");
  auto* e = obj->AddComponent<Enabler>();
  Probe* p = obj->AddComponent<Probe>();
  p->SetEnabled(false);
  e->target = p;
  g_calls.clear();
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable"}));
  g_calls.clear();
  world.Step(1 / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentObjectsOnly) {
  world.SetSceneLoader([](World& w, const std::string& name) { w.CreateObject(name + "_root"); });
  world.LoadSceneNow("One");
  GameObject* keep = world.CreateObject("keep");
  Probe* kept = keep->AddComponent<Probe>();
  kept->label = "keep";
  world.DontDestroyOnLoad(keep);
  GameObject* gone = world.CreateObject("gone");
  gone->AddComponent<Probe>()->label = "gone";
  g_calls.clear();
  // This only asks for the change; the Step below carries it out, destroying the old scene's
  // objects and running the loader, which makes "Two_root".
  world.LoadScene("Two");
  world.Step(1 / 60.f);
  EXPECT_EQ(world.sceneName(), "Two");
  EXPECT_NE(world.Find("keep"), nullptr);
  EXPECT_EQ(world.Find("gone"), nullptr);
  EXPECT_EQ(world.Find("One_root"), nullptr);
  EXPECT_NE(world.Find("Two_root"), nullptr);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "gone.OnDestroy"), g_calls.end());
  // A persistent object is not switched off and on again by the change, so it must log no
  // OnDisable.
  EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "keep.OnDisable"), g_calls.end());
}

TEST_F(LifecycleTest, DelayedCallRunsByNameAfterItsDelay) {
  GameObject* obj = world.CreateObject("a");
  Probe* p = obj->AddComponent<Probe>();
  p->Invoke("Ping", 0.5f);
  g_calls.clear();
  // At 60 frames a second 0.5 s is 30 frames. 29 frames (0.483 s) must be too early and 31 (0.517
  // s) enough; frame 30 itself is not checked, since rounding could tip it either way. The last 60
  // frames show that the call does not repeat.
  StepFrames(world, 29);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Ping"), 0);
  StepFrames(world, 2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Ping"), 1);
  StepFrames(world, 60);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.Ping"), 1);
}

TEST_F(LifecycleTest, TimeScaleAndFixedSteps) {
  struct Fixed : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  GameObject* obj = world.CreateObject("a");
  auto* f = obj->AddComponent<Fixed>();
  StepFrames(world, 60);  // one second at 0.02 s steps
  EXPECT_NEAR(f->steps, 50, 1);
  // Scaled time stands still, so no fixed step comes due, while realtime runs on: 120 frames make
  // about 2 s, and 1.9 leaves room for rounding.
  world.time().timeScale = 0.0f;
  const double before = world.time().time;
  StepFrames(world, 60);
  EXPECT_EQ(world.time().time, before);
  EXPECT_NEAR(f->steps, 50, 1);
  EXPECT_GT(world.time().realtime, 1.9);
}

TEST_F(LifecycleTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = world.CreateObject("outside");
  GameObject* tmpl = world.CreateObject("template");
  GameObject* child = world.CreateObject("child", tmpl->transform());
  Probe* root = tmpl->AddComponent<Probe>();
  Probe* inner = child->AddComponent<Probe>();
  root->label = "root";
  inner->label = "inner";
  root->other = inner;      // inside the tree: must point at the copy
  root->target = outside;   // outside: kept
  inner->target = tmpl;     // inside: the copy's root
  child->transform()->SetLocalPosition(Vec3(1, 2, 3));

  GameObject* copy = Instantiate(tmpl);
  Probe* copyRoot = copy->GetComponent<Probe>();
  ASSERT_NE(copyRoot, nullptr);
  // Stops the test here if the child was not copied, as GetChild(0) below relies on it.
  ASSERT_EQ(copy->transform()->childCount(), 1);
  Probe* copyInner = copy->transform()->GetChild(0)->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(copyRoot->other, copyInner);
  EXPECT_EQ(copyRoot->target, outside);
  EXPECT_EQ(copyInner->target, copy);
  EXPECT_EQ(copyRoot->label, "root");
  EXPECT_EQ(copy->transform()->GetChild(0)->localPosition(), Vec3(1, 2, 3));
}

TEST_F(LifecycleTest, CopyOfInactiveTemplateIsCreatedOnlyWhenActivated) {
  GameObject* tmpl = world.CreateObject("template");
  tmpl->AddComponent<Probe>();
  // The template's probe has already had its Awake; the copy starts inactive and still gets an
  // Awake of its own once activated.
  tmpl->SetActive(false);
  g_calls.clear();
  GameObject* copy = Instantiate(tmpl);
  world.Step(1 / 60.f);
  EXPECT_TRUE(g_calls.empty());
  copy->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, QuietComponentsCostNoFrameCall) {
  GameObject* obj = world.CreateObject("a");
  obj->AddComponent<Quiet>();
  EXPECT_EQ(HookMaskOf<Quiet>(), 0u);
  // The mask holds per-frame hooks only: Probe also overrides Awake, Start and others, and they
  // add no bits.
  EXPECT_EQ(HookMaskOf<Probe>(), kHookUpdate | kHookLateUpdate);
}

TEST_F(LifecycleTest, DestroyedTreesAreFreedAtTheEndOfTheirFrameAndOthersKeepTheirOrder) {
  // Rounds of destruction over a crowd of objects: a whole tree, a child alone, an object
  // destroyed twice, and a quiet frame between; survivors keep creation order and stay findable.
  std::vector<GameObject*> made;
  for (int i = 0; i < 40; ++i) made.push_back(world.CreateObject("o" + std::to_string(i)));
  GameObject* tree = made[3];
  GameObject* branch = world.CreateObject("branch", tree->transform());
  GameObject* leaf = world.CreateObject("leaf", branch->transform());
  leaf->AddComponent<Probe>()->label = "leaf";
  GameObject* kept = made[10];
  GameObject* lonely = world.CreateObject("lonely", kept->transform());
  lonely->AddComponent<Probe>()->label = "lonely";
  world.Step(1 / 60.f);
  g_calls.clear();

  world.Destroy(tree);
  world.Destroy(lonely);
  // The second Destroy in the same frame must not lead to a second OnDestroy, which the count
  // below checks.
  world.Destroy(lonely);
  world.Destroy(made[39]);
  world.Step(1 / 60.f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "leaf.OnDestroy"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "lonely.OnDestroy"), 1);
  // Of the 40 numbered objects o3 and o39 are gone, and the three added children went too: branch
  // and leaf with their tree, lonely by itself.
  EXPECT_EQ(world.objects().size(), 40u - 2u);
  EXPECT_EQ(kept->transform()->childCount(), 0) << "the destroyed child left its parent";
  EXPECT_EQ(world.Find("branch"), nullptr);
  EXPECT_EQ(world.Find("o10"), kept);

  world.Step(1 / 60.f);  // nothing destroyed this frame
  EXPECT_EQ(world.objects().size(), 38u);

  GameObject* late = world.CreateObject("late");
  world.Destroy(made[0]);
  world.Step(1 / 60.f);
  // 38 + late - o0 = 38. The check has to stop the test on failure, since front() and back() need
  // a list that is not empty.
  ASSERT_EQ(world.objects().size(), 38u);
  EXPECT_EQ(world.objects().front(), made[1]);
  EXPECT_EQ(world.objects().back(), late);
  // Rising ids mean creation order. Filling a gap by moving the last object into it would keep the
  // size right but fail here.
  for (size_t i = 1; i < world.objects().size(); ++i)
    EXPECT_LT(world.objects()[i - 1]->instanceId(), world.objects()[i]->instanceId());
}
