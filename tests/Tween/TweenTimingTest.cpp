// Timings the game relies on: delays, easings, loops, time scale and delayed start values.
#include <vector>

#include "TweenFixture.h"

TEST_F(TweenTest, BackInShrinkWaitsForItsDelayThenOvershootsAndEndsAtZero) {
  Transform* t = NewTransform();
  int completed = 0;
  Tween::DOScale(t, 0.0f, 0.25f).SetDelay(0.3f).SetEase(Ease::InBack).OnComplete([&] { ++completed; });

  // Untouched for the whole delay (17 frames end before 0.3 s).
  for (int i = 0; i < 17; ++i) {
    world.Step(kFrame);
    ASSERT_EQ(t->localScale(), Vec3(1.0f)) << "frame " << i + 1;
  }
  // Back-in first pulls away from the end: the scale grows past 1 before it shrinks.
  float largest = 0.0f;
  for (int i = 17; i < 32; ++i) {
    world.Step(kFrame);
    largest = std::max(largest, t->localScale().x);
    EXPECT_EQ(completed, 0);
  }
  EXPECT_GT(largest, 1.0f);
  world.Step(kFrame);  // 33 frames: 0.55 s
  EXPECT_EQ(t->localScale(), Vec3(0.0f));
  EXPECT_EQ(completed, 1);
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TweenTest, YoyoPulseOfTwoLoopsPeaksMidwayAndEndsOnTheStartValue) {
  // A backpack pulse: to 1.5 over 0.25 s (15 frames), 2 yo-yo loops, after 0.3 s (18 frames).
  Transform* t = NewTransform();
  int completed = 0;
  Tween::DOScale(t, 1.5f, 0.25f)
      .SetEase(Ease::InOutQuad)
      .SetLoops(2, LoopType::Yoyo)
      .SetDelay(0.3f)
      .OnComplete([&] { ++completed; });

  Frames(18);
  EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
  float last = t->localScale().x;
  for (int i = 0; i < 15; ++i) {  // out
    world.Step(kFrame);
    EXPECT_GT(t->localScale().x, last);
    last = t->localScale().x;
  }
  EXPECT_NEAR(last, 1.5f, 1e-4f);
  EXPECT_EQ(t->localScale().x, t->localScale().z);
  for (int i = 0; i < 14; ++i) {  // and back
    world.Step(kFrame);
    EXPECT_LT(t->localScale().x, last);
    last = t->localScale().x;
    EXPECT_EQ(completed, 0);
  }
  world.Step(kFrame);  // 0.8 s
  EXPECT_EQ(t->localScale(), Vec3(1.0f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopTypesRepeatAsNamed) {
  struct Case {
    LoopType type;
    int loops;
    float atLoopEnd;  // local x just after the first loop ended
    float finalX;
  };
  const std::vector<Case> cases = {
      {LoopType::Restart, 2, 0.0f, 1.0f},
      {LoopType::Yoyo, 3, 1.0f, 1.0f},
      {LoopType::Incremental, 3, 1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    Transform* t = NewTransform();
    Tween::DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Frames(31);                           // one frame into the second loop
    const float oneFrame = 1.0f / 30.0f;  // linear 0..1 over 0.5 s moves this much per frame
    EXPECT_NEAR(t->localPosition().x, c.atLoopEnd + (c.type == LoopType::Yoyo ? -oneFrame : oneFrame), 1e-3f)
        << static_cast<int>(c.type);
    Run(0.5f * static_cast<float>(c.loops));
    EXPECT_EQ(t->localPosition().x, c.finalX) << static_cast<int>(c.type);
    EXPECT_FALSE(Tween::IsTweening(t));
  }
}

TEST_F(TweenTest, EndlessLoopsKeepRunning) {
  Transform* t = NewTransform();
  Tween::DOScale(t, 1.1f, 0.15f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  Run(30.0f);
  EXPECT_TRUE(Tween::IsTweening(t));
  EXPECT_GE(t->localScale().x, 1.0f);
  EXPECT_LE(t->localScale().x, 1.1f + 1e-5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndTimeScaleStretches) {
  Transform* t = NewTransform();
  Tween::DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  const float half = t->localPosition().x;
  EXPECT_NEAR(half, 0.5f, 1e-4f);
  Time::SetTimeScale(0.0f);
  Run(5.0f);
  EXPECT_EQ(t->localPosition().x, half);
  Time::SetTimeScale(0.5f);
  Run(0.5f);  // a quarter second of game time
  EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-4f);
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = NewTransform();
  Tween::DOLocalMoveX(t, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  t->SetLocalPosition(Vec3(6.0f, 2.0f, 0.0f));  // moved by something else during the delay
  Run(0.25f + 0.5f);
  EXPECT_NEAR(t->localPosition().x, 8.0f, 1e-3f);  // half way from 6, not from 0
  EXPECT_EQ(t->localPosition().y, 2.0f);           // the other axes are left alone
}

TEST_F(TweenTest, ChainedTweensByDelayPickUpWhereTheFirstEnded) {
  // A recoil: out over 0.125 s after 0.125 s, back over 0.125 s after 0.25 s, both linear.
  Transform* t = NewTransform();
  Tween::DOLocalRotate(t, Vec3(-10.0f, 0.0f, 0.0f), 0.125f).SetDelay(0.125f).SetEase(Ease::Linear);
  Tween::DOLocalRotate(t, Vec3(0.0f), 0.125f).SetDelay(0.25f).SetEase(Ease::Linear);
  auto pitch = [t] { return Math::DeltaAngle(0.0f, t->localEulerAngles().x); };
  Frames(7);  // 0.117 s: still waiting
  EXPECT_EQ(t->localRotation(), Quat(1, 0, 0, 0));
  Frames(8);  // 0.25 s: the first is done and the second starts from where it left the gun
  EXPECT_NEAR(pitch(), -10.0f, 1e-3f);
  Frames(4);
  EXPECT_GT(pitch(), -6.0f);
  EXPECT_LT(pitch(), -4.0f);
  Frames(4);  // 0.383 s: past 0.375
  EXPECT_NEAR(pitch(), 0.0f, 1e-3f);
  EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TweenTest, FloatTweenStepsThroughItsValuesAndReportsEveryStep) {
  float value = 2.0f;
  int updates = 0, starts = 0;
  std::vector<float> seen;
  seen.reserve(128);
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnStart([&] { ++starts; })
      .OnUpdate([&] {
        ++updates;
        seen.push_back(value);
      });
  Run(0.5f);
  EXPECT_EQ(starts, 1);
  Run(1.0f);
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, static_cast<int>(seen.size()));
  ASSERT_GE(seen.size(), 59u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 4.0f);
}

TEST_F(TweenTest, PausingByIdStopsAFloatTweenMidwayWithoutItsCompletion) {
  float price = 100.0f, other = 0.0f;
  bool completed = false, otherCompleted = false;
  Tween::Float(100.0f, 0.0f, 1.0f, [&](float v) { price = v; })
      .SetEase(Ease::InOutQuad)
      .SetId(12)
      .OnComplete([&] { completed = true; });
  Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { other = v; }).SetId(5).OnComplete([&] {
    otherCompleted = true;
  });
  Run(0.5f);
  EXPECT_NEAR(price, 50.0f, 0.5f);
  EXPECT_EQ(Tween::PauseById(12), 1);
  const float stopped = price;
  Run(1.0f);
  EXPECT_EQ(price, stopped);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Tween::IsTweeningId(12));
  EXPECT_EQ(other, 1.0f);
  EXPECT_TRUE(otherCompleted);
}

TEST_F(TweenTest, ZeroLengthTweenLandsOnItsEndInTheSameFrame) {
  Transform* t = NewTransform();
  bool done = false;
  Tween::DOScale(t, Vec3(2.0f, 3.0f, 4.0f), 0.0f).OnComplete([&] { done = true; });
  Frames(1);
  EXPECT_EQ(t->localScale(), Vec3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(done);
}
