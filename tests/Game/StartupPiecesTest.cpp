// Small start-up pieces: authored call lists, the retry control, the frame-rate display,
// delayed pool release, the trigger relay and the damage upgrade.
#include <gtest/gtest.h>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Fps.h"
#include "GamePlay/Character/Player/Player_Upgrade_Transponder_Manager.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Pool_Release_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "OnEnableDisable.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {
// Builds small worlds by hand, adds the components under test and moves time on with Step or
// StepFrames, so that expected moments can be counted in frames. Two helpers record what reaches
// them: Counter_Target is a registered component called by operation name from an authored list,
// and Relay_Listener is a plain object that subscribes to events and keeps their order. The damage
// rule is a static function and is tested without a world.
struct Counter_Target : Component {
  int pings = 0;
  void Ping() { ++pings; }
};
struct Relay_Listener {
  std::vector<std::string> seen;
  void Enter(GameObject* o) { seen.push_back("enter " + o->name()); }
  void Exit(GameObject* o) { seen.push_back("exit " + o->name()); }
};
}  // namespace
// Registration is what lets FindOperation("Ping") on the component's type find the method.
WK_REGISTER(Counter_Target, Component) { t.Operation("Ping", &Counter_Target::Ping); }

TEST(StartupPiecesTest, OnEnableDisableFiresItsListsEachTime) {
  World world;
  GameObject* flag = world.CreateObject("Flag");
  auto* target = world.CreateObject("Target")->AddComponent<Counter_Target>();
  GameObject* obj = world.CreateObject("Switch");
  // Switched off before the component is added, so the lists can be filled before the first
  // enable.
  obj->SetActive(false);
  auto* c = obj->AddComponent<OnEnableDisable>();
  // The two entries show both kinds of target: a component with its operation already looked up,
  // and a game object with no operation, where "SetActive" receives the stored false.
  c->OnEnableAction.entries.push_back({target, nullptr, "Ping", false, target->type()->FindOperation("Ping")});
  c->OnDisableAction.entries.push_back({nullptr, flag, "SetActive", false, nullptr});
  obj->SetActive(true);
  EXPECT_EQ(target->pings, 1);
  EXPECT_TRUE(flag->activeSelf());
  obj->SetActive(false);
  EXPECT_FALSE(flag->activeSelf());
  obj->SetActive(true);
  EXPECT_EQ(target->pings, 2);
}

TEST(StartupPiecesTest, RetryReloadsTheGameplayScene) {
  World world;
  int loads = 0;
  // Stands in for the content loader: it counts the loads and creates just the manager, so a
  // second load means the retry went through.
  world.SetSceneLoader([&](World& w, const std::string& name) {
    ++loads;
    EXPECT_EQ(name, "GamePlay");
    w.CreateObject("GamePlay_Manager")->AddComponent<GamePlay_Manager>();
  });
  world.LoadSceneNow("GamePlay");
  GamePlay_Manager* first = world.Find("GamePlay_Manager")->GetComponent<GamePlay_Manager>();
  first->RetryButton();
  EXPECT_EQ(loads, 1) << "the reload waits for the end of the frame";
  world.Step(1 / 60.f);
  EXPECT_EQ(loads, 2);
  // The old manager must have taken its handler away when its scene went; had it stayed, the count
  // would be 2.
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_Object.HandlerCount(), 1u) << "only the new manager serves";
}

TEST(StartupPiecesTest, FpsShowsTheRoundedFrameRate) {
  World world;
  auto* fps = world.CreateObject("Fps")->AddComponent<Fps>();
  StepFrames(world, 20, 1.0f / 60.0f);
  EXPECT_NEAR(fps->count, 60.0f, 0.01f);
  EXPECT_STREQ(fps->label(), "FPS: 60");
  // Twenty frames last about 0.47 s, longer than the 0.1 s between samples, so the label has been
  // refreshed at the new rate.
  StepFrames(world, 20, 1.0f / 42.5f);  // 42.5 rounds to the even 42
  EXPECT_STREQ(fps->label(), "FPS: 42");
}

TEST(StartupPiecesTest, FpsWaitsATenthOfASecondAfterAStall) {
  World world;
  auto* fps = world.CreateObject("Fps")->AddComponent<Fps>();
  StepFrames(world, 20, 1.0f / 60.0f);
  StepFrames(world, 1, 2.0f);  // a two-second frame: sampled when it ends
  // One frame in two seconds is 0.5 frames a second.
  EXPECT_NEAR(fps->count, 0.5f, 1e-4f);
  // The next sample is 0.1 s of real time later, not on every frame until the missed ones catch up.
  StepFrames(world, 3, 0.03f);
  // Three frames of 0.03 s make 0.09 s, just short of 0.1 s, so the old value still stands.
  EXPECT_NEAR(fps->count, 0.5f, 1e-4f);
  // The fourth frame reaches 0.12 s and samples 1 / 0.03, about 33.3.
  StepFrames(world, 1, 0.03f);
  EXPECT_NEAR(fps->count, 1 / 0.03f, 0.01f);
  // Counted from that sample: 0.045 s frames see the next one on the third frame, not sooner.
  StepFrames(world, 2, 0.045f);
  EXPECT_NEAR(fps->count, 1 / 0.03f, 0.01f);
  // Two frames made 0.09 s; the third reaches 0.135 s and samples 1 / 0.045, about 22.2.
  StepFrames(world, 1, 0.045f);
  EXPECT_NEAR(fps->count, 1 / 0.045f, 0.01f);
}

TEST(StartupPiecesTest, PoolReleaseHandlerWaitsWhileDisabled) {
  World world;
  GameObject* tmpl = world.CreateObject("Icon");
  tmpl->AddComponent<Pool_Release_Handler>();
  auto* pool = world.CreateObject("Pool")->AddComponent<Pooling_Objects_Manager>();
  pool->Prefab = tmpl;
  GameObject* icon = pool->GetObject();
  icon->SetActive(true);
  auto* release = icon->GetComponent<Pool_Release_Handler>();
  release->Initialization(pool, 1.35f);
  // 1.35 s is 81 frames, so 80 frames stop just short of it; the two frames after that leave room
  // for float rounding.
  StepFrames(world, 80);  // 1.33 s
  EXPECT_TRUE(icon->activeSelf());
  StepFrames(world, 2);
  EXPECT_FALSE(icon->activeSelf()) << "released 1.35 s later";
  // The pool hands out the released object again and does not create another.
  EXPECT_EQ(pool->GetObject(), icon);

  icon->SetActive(true);
  release->Initialization(pool, 1.35f);
  // Half a second passes here, leaving 0.85 s, or 51 frames. The 120 disabled frames would be more
  // than enough to finish it; the 53 frames after enabling cover the rest with two to spare.
  StepFrames(world, 30);
  release->SetEnabled(false);
  StepFrames(world, 120);
  EXPECT_TRUE(icon->activeSelf()) << "a disabled handler does not count down";
  release->SetEnabled(true);
  StepFrames(world, 53);
  EXPECT_FALSE(icon->activeSelf());
}

TEST(StartupPiecesTest, TriggerRelayForwardsRealContactsToItsListeners) {
  World world;
  GameObject* zone = world.CreateObject("Zone");
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  auto* relay = zone->AddComponent<Generic_Trigger_Enter>();
  GameObject* walker = world.CreateObject("Walker");
  // Starts well away from the zone, so that the move to the origin is a real entry.
  walker->transform()->SetPosition(Vec3(10, 0, 0));
  walker->AddComponent<SphereCollider>()->radius = 0.3f;
  world.Step(1 / 60.f);
  walker->transform()->SetPosition(Vec3(0, 0, 0));
  world.Step(1 / 60.f);  // entered with nobody listening: nothing happens
  Relay_Listener listener;
  relay->Trigger_Enter_Event.Add(&listener, &Relay_Listener::Enter);
  relay->Trigger_Exit_Event.Add(&listener, &Relay_Listener::Exit);
  walker->transform()->SetPosition(Vec3(10, 0, 0));
  world.Step(1 / 60.f);
  walker->transform()->SetPosition(Vec3(0, 0, 0));
  world.Step(1 / 60.f);
  // Switching the walker off inside the zone must report the exit at once, as no Step follows.
  walker->SetActive(false);
  // The first entry came before the listener was added, so the record begins with an exit.
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"exit Walker", "enter Walker", "exit Walker"}));
}

TEST(StartupPiecesTest, DamageUpgradeRoundsHalvesToEven) {
  struct Case {
    int level, steps, damage;
  };
  // The cases fit 1 + 3 * level / steps, rounded. Level 1 of 4 gives 1.75, so 2; level 2 of 4
  // gives 2.5, which goes to the even 2; level 3 of 4 gives 3.25, so 3. Level 9 is held at the top
  // value 4, and zero steps give 1 with no division.
  for (const Case& c : {Case{0, 4, 1}, Case{1, 4, 2}, Case{2, 4, 2}, Case{3, 4, 3}, Case{4, 4, 4}, Case{9, 4, 4},
                        Case{3, 0, 1}, Case{1, 2, 2}})
    EXPECT_EQ(Player_Upgrade_Transponder_Manager::DamageFor(c.level, c.steps), c.damage)
        << c.level << " of " << c.steps;
}
