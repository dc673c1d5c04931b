// The steady state of the tween pool allocates nothing.
#include "TweenFixture.h"
#include "support/AllocationCount.h"

// Churns through a mix of tweens for 120 frames to warm up, then counts allocations over 120 more
// frames of the same pattern and expects none. The warm-up must come first, so that storage which
// grows to its working size has done so before counting starts. The checks on completions and sink
// prove that tweens really ran and finished, as a pool that did nothing would also allocate
// nothing.
TEST_F(TweenTest, CreatingRunningAndEndingTweensAllocatesNothingAfterWarmUp) {
  Tween::SetCapacity(5000, 100);
  std::vector<Transform*> ts;
  for (int i = 0; i < 64; ++i) ts.push_back(NewTransform());
  float sink = 0.0f;
  int completions = 0;
  auto churn = [&](int frame) {
    // Every frame: a mix of kinds with callbacks, some paused, the rest left to finish.
    for (int i = 0; i < 64; ++i) {
      Transform* t = ts[static_cast<size_t>(i)];
      // Adding the frame number gives each transform a new case every frame: transform 5 is paused
      // in frame 0 and starts a scale in frame 1.
      switch ((i + frame) % 6) {
        case 0:
          Tween::DOScale(t, 0.5f, 0.05f).SetEase(Ease::InBack).OnComplete([&completions] { ++completions; });
          break;
        case 1:
          Tween::DOLocalJump(t, Vec3(1.0f), 2.0f, 1, 0.2f).SetDelay(0.05f);
          break;
        case 2:
          Tween::DOShakeRotation(t, 0.15f, Vec3(1, 0, 1), 10, 10.0f);
          break;
        case 3:
          Tween::DOLocalRotate(t, Vec3(0, 90, 0), 0.1f).SetLoops(2, LoopType::Yoyo);
          break;
        case 4:
          Tween::Float(0.0f, 1.0f, 0.1f, [&sink](float v) { sink += v; }).SetId(i);
          break;
        default:
          Tween::Pause(t);
          break;
      }
    }
  };
  for (int f = 0; f < 120; ++f) {
    churn(f);
    world.Step(kFrame);
  }
  const long allocations = AllocationsOf([&] {
    for (int f = 120; f < 240; ++f) {
      churn(f);
      world.Step(kFrame);
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(completions, 0);
  EXPECT_GT(sink, 0.0f);
}
