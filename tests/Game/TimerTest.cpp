// The count-down base and the start-up components.
#include <gtest/gtest.h>

#include "Engine/Reflect/Content.h"
#include "GamePlay/GamePlay_Manager.h"
#include "GamePlay/Timer_Update.h"
#include "GameSetting_ScriptableObject.h"
#include "Logs.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {
// Runs count-down timers in whole frames and checks when their completion fires, then covers the
// start of the gameplay manager and the silent debug printer. A timer is completed either through
// a callback given to Configure or, as in this class, by overriding Timer_Complete. The override
// records the time and the busy flag, and can set the timer again from inside the completion.
class Repeating : public Timer_Update {
 public:
  void Timer_Complete() override {
    fired.push_back(Time::time());
    busyInside = IsBusy();
    if (repeat) SetTimer(1.5f);
  }
  std::vector<float> fired;
  bool repeat = false;
  // Starts true, so that a false at the end can only have been written by a completion.
  bool busyInside = true;
};
}  // namespace

TEST(TimerTest, CountDownEdgeCases) {
  World world;
  auto* t = world.CreateObject("t")->AddComponent<Timer_Update>();
  int fired = 0;
  t->Configure([&] { ++fired; });
  StepFrames(world, 10);
  EXPECT_EQ(fired, 0) << "Configure does not start the timer";

  t->SetTimer(0);
  world.Step(1 / 60.f);
  EXPECT_EQ(fired, 1) << "a zero timer fires at the next pass";
  EXPECT_FALSE(t->IsBusy());

  t->SetTimer(0.01f);
  // About 0.49 s past the end, yet one completion; the five frames after it must add none.
  world.Step(0.5f);  // a frame longer than the time left fires once
  StepFrames(world, 5);
  EXPECT_EQ(fired, 2);
  EXPECT_LT(t->_Timer, 0.0f) << "not clamped at zero";

  t->SetTimer(1.0f);
  StepFrames(world, 30);
  t->StopTimer();
  StepFrames(world, 60);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(t->IsBusy());
  EXPECT_EQ(t->_Timer, 0.0f);

  t->SetTimer(1.0f);
  StepFrames(world, 30);
  // Half of the second has run. The 120 frozen frames must not use up the rest, and the 31 after
  // enabling cover the remaining 30 with one to spare.
  t->SetEnabled(false);  // disabling freezes the count-down without clearing it
  StepFrames(world, 120);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(t->IsBusy());
  t->SetEnabled(true);
  StepFrames(world, 31);
  EXPECT_EQ(fired, 3);
}

TEST(TimerTest, CompletionThatRearmsRepeatsEveryInterval) {
  World world;
  auto* t = world.CreateObject("t")->AddComponent<Repeating>();
  t->repeat = true;
  t->SetTimer(1.5f);
  // 370 frames are about 6.17 s: room for completions near 1.5, 3, 4.5 and 6 s, but not for a
  // fifth at 7.5 s.
  StepFrames(world, 60 * 6 + 10);
  ASSERT_EQ(t->fired.size(), 4u);
  // Each period is 1.5 s rounded up to whole frames.
  for (size_t i = 0; i < t->fired.size(); ++i) EXPECT_NEAR(t->fired[i], 1.5f * (i + 1), (i + 1) / 60.0f + 1e-3f);
  EXPECT_FALSE(t->busyInside) << "the flag is cleared before the completion runs";
}

TEST(TimerTest, GameplayStartEnablesInputAndServesItsGetters) {
  World world;
  GameSetting_ScriptableObject setting;
  setting.Stop_Input = true;  // the keeper was hurt at the moment of a reload
  GameObject* clones = world.CreateObject("Clones");
  GameObject* obj = world.CreateObject("GamePlay_Manager");
  auto* m = obj->AddComponent<GamePlay_Manager>();
  m->_GameSetting = &setting;
  m->_CloneParent = clones;
  // The getters answer before the first frame; enabling input and setting the frame rate are
  // checked only after the Step below.
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_CloneParent(), clones);
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_Object(), obj);
  world.Step(1 / 60.f);
  EXPECT_FALSE(setting.Stop_Input);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  m->SetEnabled(false);
  // Disabling the manager is enough to withdraw its getters; the object still exists.
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_CloneParent(), nullptr);
}

TEST(TimerTest, DebugPrinterShowsNothing) {
  World world;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Logs::Print("No Cage Available");
  Logs::Print("Error -------Null", Color(1, 0, 0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(world.objects().empty());
}
