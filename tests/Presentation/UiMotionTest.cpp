// The UI motion helpers: staggered slides and growths, and the looping move, turn and pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Animation Scripts/AssignMultiplePosition.h"
#include "Animation Scripts/AssignMultipleScaleOnStart.h"
#include "Animation Scripts/LoopAnimationSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "TestUtil.h"

namespace {

// One step of game time, 100 to the second. The tests build a small world, fill in a motion
// component's fields, trigger it, then step the world by this amount and read positions and scales
// back from the transforms. Nothing moves between steps, so a check made before the first step
// sees only what the trigger itself did. Start times are allowed two steps of error.
constexpr float kDt = 0.01f;

// Game time at which each watched value first leaves where it was, stepping `seconds`.
template <class Read>
std::vector<float> StartTimes(World& world, int count, Read read, float seconds) {
  // Minus one means "has not moved", which also lets a caller check that a value was left alone.
  std::vector<float> started(static_cast<size_t>(count), -1.0f);
  std::vector<Vec3> at(static_cast<size_t>(count));
  // The baselines are read before the first step, so a component must already have put its objects
  // at their starts, or that placement would count as the motion beginning.
  for (int i = 0; i < count; ++i) at[static_cast<size_t>(i)] = read(i);
  const double t0 = world.time().time;
  for (int f = 0; f < static_cast<int>(std::lround(seconds / kDt)); ++f) {
    world.Step(kDt);
    for (int i = 0; i < count; ++i)
      if (started[static_cast<size_t>(i)] < 0 && glm::length(read(i) - at[static_cast<size_t>(i)]) > 1e-5f)
        started[static_cast<size_t>(i)] = static_cast<float>(world.time().time - t0);
  }
  return started;
}

TEST(UiMotion, SlidesStartOneAfterAnotherAndCloseBackToTheirStarts) {
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* menu = world.CreateObject("Menu", canvas->transform());
  // The menu stays inactive while the component is filled in, so the slide that enabling sets off
  // finds its lists and timings complete.
  menu->SetActive(false);
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i)
    items.push_back(world.CreateObject("Item", menu->transform())->AddComponent<RectTransform>());
  auto* slide = menu->AddComponent<AssignMultiplePosition>();
  slide->ObjToPosition = items;
  slide->PositionsStart = {{-500, 0, 0}, {-500, 100, 0}, {-500, 200, 0}};
  slide->PositionsEnd = {{0, 0, 0}, {0, 100, 0}, {0, 200, 0}};
  slide->speed = 0.5f;
  slide->DelayFactor = 0.1f;
  slide->initialDelay = 0.2f;
  slide->OnEnableBool = true;

  menu->SetActive(true);  // slides in by itself
  for (RectTransform* r : items) EXPECT_EQ(r->anchoredPosition.x, -500) << "placed at the start at once";
  const std::vector<float> started = StartTimes(
      world, 3, [&](int i) { return Vec3(items[static_cast<size_t>(i)]->anchoredPosition, 0); }, 1.5f);
  // Each item starts at initialDelay + index * DelayFactor, so item 2 starts at 0.2 + 2 * 0.1 =
  // 0.4 s.
  const float expected[] = {0.2f, 0.3f, 0.4f};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(started[static_cast<size_t>(i)], expected[i], 2 * kDt) << "item " << i;
  // Compared exactly: a finished slide must land on its end position, not just near it.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i]->anchoredPosition, Vec2(0, 100.0f * i));

  slide->CloseEverything();
  StepFrames(world, static_cast<int>(1.5f / kDt), kDt);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i]->anchoredPosition, Vec2(-500, 100.0f * i));

  // Disabled halfway through a slide: it stops where it is.
  slide->AssignPosition();
  // At 0.45 s item 0, which waits 0.2 s, is about 0.25 s into its 0.5 s slide, so it is strictly
  // between its two ends.
  StepFrames(world, static_cast<int>(0.45f / kDt), kDt);
  menu->SetActive(false);
  const Vec2 stopped = items[0]->anchoredPosition;
  EXPECT_GT(stopped.x, -500);
  EXPECT_LT(stopped.x, 0);
  // One more second is longer than the rest of the slide, so a slide that had survived the
  // disabling would show up as movement.
  StepFrames(world, 100, kDt);
  EXPECT_EQ(items[0]->anchoredPosition, stopped);
}

TEST(UiMotion, GrowthsSkipInactiveObjectsWithoutTakingTheirTurn) {
  World world;
  GameObject* panel = world.CreateObject("Panel");
  std::vector<Transform*> icons;
  for (int i = 0; i < 3; ++i) icons.push_back(world.CreateObject("Icon", panel->transform())->transform());
  icons[1]->gameObject()->SetActive(false);
  // 0.7 is neither the start scale 0 nor the end scale 1, so any write to the inactive icon would
  // be noticed.
  icons[1]->SetLocalScale(Vec3(0.7f));
  auto* grow = panel->AddComponent<AssignMultipleScaleOnStart>();
  grow->ObjToScale = icons;
  grow->speed = 0.3f;
  grow->DelayFactor = 0.25f;
  grow->initialDelay = 0.1f;
  grow->SpeedType = Ease::OutBack;

  grow->AssignScales();
  // Active icons drop to zero in the call itself, before any delay has run.
  EXPECT_EQ(icons[0]->localScale(), Vec3(0));
  EXPECT_EQ(icons[2]->localScale(), Vec3(0));
  const std::vector<float> started = StartTimes(
      world, 3, [&](int i) { return icons[static_cast<size_t>(i)]->localScale(); }, 1.0f);
  EXPECT_NEAR(started[0], 0.1f, 2 * kDt);
  // Turns are counted over active icons only: 0.1 + 1 * 0.25 = 0.35 s. Counting by list index
  // would give 0.1 + 2 * 0.25 = 0.6 s.
  EXPECT_NEAR(started[2], 0.35f, 2 * kDt) << "the inactive icon took no turn";
  EXPECT_LT(started[1], 0) << "the inactive icon is left alone";
  EXPECT_EQ(icons[1]->localScale(), Vec3(0.7f));
  EXPECT_NEAR(glm::length(icons[2]->localScale() - Vec3(1)), 0, 1e-5f);

  // Skipping lands every active object on the end scale at once.
  grow->ScaleEnd = Vec3(2);
  grow->AssignScales();
  // A single step is still inside the 0.1 s initial delay, so the skip has to finish growths that
  // have not begun to move.
  world.Step(kDt);
  grow->SkipAnimation();
  world.Step(kDt);
  EXPECT_NEAR(glm::length(icons[0]->localScale() - Vec3(2)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(icons[2]->localScale() - Vec3(2)), 0, 1e-5f);
}

TEST(UiMotion, ALoopRestartsItsMoveOnEveryEnableAndRunsUntilStopped) {
  World world;
  GameObject* arrow = world.CreateObject("Arrow");
  arrow->SetActive(false);
  auto* loop = arrow->AddComponent<LoopAnimationSystem>();
  loop->enablePositionAnimation = true;
  loop->OriginalMovement = Vec3(0, 1, 0);
  // This is the far end of the move, not an offset from OriginalMovement: y runs between 1 and 2.
  loop->Movement = Vec3(0, 2, 0);
  loop->positionSpeed = 0.5f;
  loop->enableScaleAnimation = true;
  loop->Scale = Vec3(1.5f);
  loop->scaleSpeed = 2.0f;
  loop->ScaleLoopType = LoopType::Yoyo;
  Transform* t = arrow->transform();

  arrow->SetActive(true);
  EXPECT_EQ(t->position(), Vec3(0, 1, 0));
  StepFrames(world, static_cast<int>(0.7f / kDt), kDt);  // yo-yo: on its way back at 0.7 s
  // The way out takes 0.5 s, and the remaining 0.2 s covers 0.2 / 0.5 = 0.4 of the way back, so y
  // = 2 - 0.4 = 1.6.
  EXPECT_NEAR(t->position().y, 1.6f, 0.02f);
  // The pulse needs 2 s to reach 1.5, so at 0.7 s it is still growing. That leaves a scale
  // distinct from both ends to compare after the restart.
  const float pulse = t->localScale().x;
  EXPECT_GT(pulse, 1.0f);

  arrow->SetActive(false);
  arrow->SetActive(true);
  EXPECT_EQ(t->position(), Vec3(0, 1, 0)) << "the move restarts from its origin";
  EXPECT_NEAR(t->localScale().x, pulse, 1e-5f) << "the pulse restarts from where it was";
  world.Step(kDt);
  EXPECT_GT(t->localScale().x, pulse) << "and heads for its target again";

  // Two minutes is 240 legs of the move, far more than a small finite loop count would last.
  StepFrames(world, static_cast<int>(120 / kDt), kDt);
  EXPECT_TRUE(Tween::IsTweening(t)) << "endless by default";
  loop->StopAnimation();
  EXPECT_FALSE(Tween::IsTweening(t));
  // Read after the stop, so this checks that the arrow stays put from then on, not where the stop
  // leaves it.
  const Vec3 p = t->position();
  StepFrames(world, 10, kDt);
  EXPECT_EQ(t->position(), p);
}

}  // namespace
