// The event hub: registration by (component, operation) and dispatch over a fixed list.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

// Serves PlayerRunMovement while enabled, as the props and locks do.
class Run_Listener : public Component {
 public:
  // Add and Remove must name the same pair of object and method, which is how the hub finds the
  // entry to drop.
  void OnEnable() override { Static_Events::Game_Play_Events.PlayerRunMovement.Add(this, &Run_Listener::Run); }
  void OnDisable() override { Static_Events::Game_Play_Events.PlayerRunMovement.Remove(this, &Run_Listener::Run); }
  void Run(float value) {
    ++calls;
    last = value;
  }
  int calls = 0;
  float last = 0;
};

// Disables another listener from inside an Unlocked dispatch.
class Unlock_Listener : public Component {
 public:
  void OnEnable() override { Static_Events::Locked.Unlocked.Add(this, &Unlock_Listener::Unlocked); }
  void OnDisable() override { Static_Events::Locked.Unlocked.Remove(this, &Unlock_Listener::Unlocked); }
  // Changes the hub while it is dispatching: disabling the victim runs its OnDisable and so its
  // Remove, and enabling the recruit runs its Add.
  void Unlocked(GameObject*) {
    ++calls;
    if (victim) victim->SetEnabled(false);
    if (recruit) recruit->SetEnabled(true);
  }
  Unlock_Listener* victim = nullptr;
  Unlock_Listener* recruit = nullptr;
  int calls = 0;
};

class Cash_Stub : public Component {
 public:
  void OnEnable() override { Static_Events::Currency.Cash.AddCash.Add(this, &Cash_Stub::AddCurrency); }
  void OnDisable() override { Static_Events::Currency.Cash.AddCash.Remove(this, &Cash_Stub::AddCurrency); }
  void AddCurrency(double v) { total += v; }
  double total = 0;
};

}  // namespace

TEST(EventHubTest, MembersWithoutHandlersDoNothingOrReturnNone) {
  // The hub is not part of a World, so it can be called before one exists. These checks need
  // earlier tests to have left no handlers behind.
  Static_Events::Currency.Cash.AddCash(25.0);
  EXPECT_EQ(Static_Events::Currency.Cash.GetCash(), nullptr);
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_CloneParent(), nullptr);
  EXPECT_FALSE(Static_Events::Tutorial.GetMax());
  World world;
  auto* cash = world.CreateObject("cash")->AddComponent<Cash_Stub>();
  Static_Events::Currency.Cash.AddCash(5.0);
  cash->SetEnabled(false);
  Static_Events::Currency.Cash.AddCash(7.0);
  // The 25 sent before the handler existed and the 7 sent after it was disabled are both lost,
  // which leaves 5.
  EXPECT_EQ(cash->total, 5.0) << "a disabled manager serves nothing";
}

TEST(EventHubTest, EveryEnabledInstanceReceivesEachCallOnce) {
  World world;
  std::vector<Run_Listener*> props;
  for (int i = 0; i < 5; ++i) props.push_back(world.CreateObject("prop")->AddComponent<Run_Listener>());
  props[4]->SetEnabled(false);
  props[0]->SetEnabled(false);  // enabled, disabled and enabled again: still once per call
  props[0]->SetEnabled(true);
  Static_Events::Game_Play_Events.PlayerRunMovement(0.5f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(props[i]->calls, 1) << i;
  EXPECT_EQ(props[4]->calls, 0);
  EXPECT_FLOAT_EQ(props[1]->last, 0.5f);
  for (auto* p : props) p->SetEnabled(false);
  EXPECT_EQ(Static_Events::Game_Play_Events.PlayerRunMovement.HandlerCount(), 0u);
}

TEST(EventHubTest, DispatchRunsOverTheListAsItStoodWhenTheCallBegan) {
  World world;
  // Created first so that it is registered ahead of the other two and its changes come before
  // their turn.
  auto* first = world.CreateObject("a")->AddComponent<Unlock_Listener>();
  auto* second = world.CreateObject("b")->AddComponent<Unlock_Listener>();
  auto* late = world.CreateObject("c")->AddComponent<Unlock_Listener>();
  late->SetEnabled(false);
  first->victim = second;  // removed mid-call: still called in this dispatch
  first->recruit = late;   // added mid-call: called from the next dispatch
  Static_Events::Locked.Unlocked(nullptr);
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(late->calls, 0);
  // Cleared so that the next call changes nothing. The second listener, now off the list, stays at
  // 1, and the late one, now on it, reaches 1.
  first->victim = nullptr;
  first->recruit = nullptr;
  Static_Events::Locked.Unlocked(nullptr);
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(late->calls, 1);
  first->SetEnabled(false);
  late->SetEnabled(false);
}

TEST(EventHubTest, GetterReturnsTheLastRegisteredValueAndRemoveTakesTheNewestPair) {
  // A plain struct is enough here: a handler needs an object and a matching method, not a
  // Component.
  struct Provider {
    GameObject* obj;
    GameObject* Get() { return obj; }
  };
  World world;
  Provider a{world.CreateObject("a")}, b{world.CreateObject("b")};
  auto& member = Static_Events::Game_Play_Events.Get_Object;
  member.Add(&a, &Provider::Get);
  member.Add(&b, &Provider::Get);
  EXPECT_EQ(member(), b.obj);
  // Dropping the newer provider brings back the older one's value, so the hub keeps both while
  // they are registered.
  member.Remove(&b, &Provider::Get);
  EXPECT_EQ(member(), a.obj);
  member.Remove(&b, &Provider::Get);  // not present: nothing happens
  // The providers are locals, so they have to be off the hub before the test returns.
  member.Remove(&a, &Provider::Get);
  EXPECT_EQ(member(), nullptr);
}

TEST(EventHubTest, SceneReloadLeavesTheHubEmpty) {
  World world;
  // The loader ignores the name it is given and builds the same three props and one cash object
  // each time.
  world.SetSceneLoader([](World& w, const std::string&) {
    for (int i = 0; i < 3; ++i) w.CreateObject("prop")->AddComponent<Run_Listener>();
    w.CreateObject("cash")->AddComponent<Cash_Stub>();
  });
  world.LoadSceneNow("GamePlay");
  EXPECT_EQ(Static_Events::Game_Play_Events.PlayerRunMovement.HandlerCount(), 3u);
  // This load has taken effect by the end of the Step below, while LoadSceneNow is checked as soon
  // as it returns. The count is 3 rather than 6 because the old scene's listeners come off the hub
  // as they go.
  world.LoadScene("GamePlay");
  world.Step(1 / 60.f);
  EXPECT_EQ(Static_Events::Game_Play_Events.PlayerRunMovement.HandlerCount(), 3u) << "only the new scene's handlers";
  world.UnloadScene();
  EXPECT_EQ(Static_Events::Game_Play_Events.PlayerRunMovement.HandlerCount(), 0u);
  EXPECT_EQ(Static_Events::Currency.Cash.AddCash.HandlerCount(), 0u);
}
