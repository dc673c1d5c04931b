// When tweens end: pausing by target, destroyed targets, scene changes, callbacks that start or
// stop tweens, and handles kept after their tween ended.
#include <vector>

#include "Engine/Core/Component.h"
#include "TweenFixture.h"

namespace {
// Stands in for a UI image: a component whose value a tween drives.
class FillBar : public Component {
 public:
  float fill = 0.0f;
};
}  // namespace

TEST_F(TweenTest, PauseByTargetEndsEveryTweenOnItAndOnlyThose) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  bool aDone = false, bDone = false;
  Tween::DOScale(a, 2.0f, 1.0f).OnComplete([&] { aDone = true; });
  Tween::DOLocalMoveX(a, 2.0f, 1.0f).SetDelay(0.5f);
  Tween::DOScale(b, 2.0f, 1.0f).OnComplete([&] { bDone = true; });
  Run(0.25f);
  EXPECT_EQ(Tween::Pause(a), 2);
  const Vec3 held = a->localScale();
  Run(1.5f);
  EXPECT_EQ(a->localScale(), held);
  EXPECT_EQ(a->localPosition().x, 0.0f);  // the delayed one never started
  EXPECT_FALSE(aDone);
  EXPECT_TRUE(bDone);
  EXPECT_EQ(Tween::Pause(a), 0);
}

TEST_F(TweenTest, PausingAnObjectCoversTweensOnItsTransform) {
  GameObject* obj = world.CreateObject("obj");
  Tween::DOScale(obj->transform(), 0.0f, 1.0f);
  EXPECT_TRUE(Tween::IsTweening(obj->transform()));
  EXPECT_EQ(Tween::Pause(obj), 1);
  EXPECT_FALSE(Tween::IsTweening(obj->transform()));
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
  GameObject* obj = world.CreateObject("obj");
  obj->SetActive(false);
  bool done = false;
  Tween::DOScale(obj->transform(), 0.0f, 0.5f).OnComplete([&] { done = true; });
  Run(0.5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(obj->transform()->localScale(), Vec3(0.0f));
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensWithoutCompletion) {
  GameObject* root = world.CreateObject("root");
  GameObject* child = world.CreateObject("child", root->transform());
  auto* bar = world.CreateObject("bar")->AddComponent<FillBar>();
  GameObject* keep = world.CreateObject("keep");
  int completions = 0;
  Tween::DOScale(root->transform(), 0.0f, 1.0f).OnComplete([&] { ++completions; });
  Tween::DOLocalMove(child->transform(), Vec3(5.0f), 1.0f).OnComplete([&] { ++completions; });
  Tween::To(
      bar, [bar] { return bar->fill; }, [bar](float v) { bar->fill = v; }, 1.0f, 1.0f)
      .OnComplete([&] { ++completions; });
  Tween::DOScale(keep->transform(), 3.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(0.25f);
  world.Destroy(root);  // takes its child with it
  world.Destroy(bar);   // the component alone; its object stays
  world.Step(kFrame);
  EXPECT_EQ(Tween::ActiveCount(), 1);
  Run(1.0f);  // nothing touches freed memory (checked under sanitizers)
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(keep->transform()->localScale(), Vec3(3.0f));
}

TEST_F(TweenTest, SceneChangeEndsSceneTweensAndKeepsThoseOfSurvivors) {
  GameObject* survivor = world.CreateObject("survivor");
  world.DontDestroyOnLoad(survivor);
  GameObject* sceneObj = world.CreateObject("scene");
  float ambient = 0.0f;
  Tween::DOScale(sceneObj->transform(), 0.0f, 1.0f);
  Tween::Float(0.0f, 1.0f, 1.0f, [&](float v) { ambient = v; }).SetId(12);
  Tween::DOScale(survivor->transform(), 2.0f, 1.0f);
  Run(0.25f);
  world.LoadSceneNow("Next");
  EXPECT_FALSE(Tween::IsTweeningId(12));
  EXPECT_TRUE(Tween::IsTweening(survivor->transform()));
  const float heldAmbient = ambient;
  Run(1.0f);
  EXPECT_EQ(ambient, heldAmbient);
  EXPECT_EQ(survivor->transform()->localScale(), Vec3(2.0f));
}

TEST_F(TweenTest, CompletionCanStartTheNextTweenOnTheSameTarget) {
  Transform* t = NewTransform();
  std::vector<int> order;
  Tween::DOScale(t, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&, t] {
    order.push_back(1);
    Tween::Pause(t);  // the usual stop-then-start, from inside the completion
    Tween::DOScale(t, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { order.push_back(2); });
  });
  Run(0.25f);
  EXPECT_EQ(t->localScale(), Vec3(2.0f));
  EXPECT_TRUE(Tween::IsTweening(t));
  Run(0.25f + kFrame);  // the follow-up starts moving in the frame after it was created
  EXPECT_EQ(t->localScale(), Vec3(1.0f));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, CallbacksMayStopTheirOwnAndOtherTweens) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  int aUpdates = 0;
  bool bDone = false, aDone = false;
  // b comes later in the update order, and is stopped from a's update before its turn.
  Tween::DOScale(a, 2.0f, 1.0f)
      .OnUpdate([&, a] {
        if (++aUpdates == 10) {
          Tween::Pause(a);
          Tween::PauseById(7);
        }
      })
      .OnComplete([&] { aDone = true; });
  Tween::DOScale(b, 2.0f, 1.0f).SetId(7).OnComplete([&] { bDone = true; });
  Run(0.5f);
  const Vec3 bHeld = b->localScale();
  Run(1.0f);
  EXPECT_EQ(aUpdates, 10);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(bDone);
  EXPECT_EQ(b->localScale(), bHeld);

  // Stopping itself from its start callback: it never moves.
  Transform* c = NewTransform("c");
  Tween::DOScale(c, 5.0f, 0.5f).OnStart([c] { Tween::Pause(c); });
  Run(0.5f);
  EXPECT_EQ(c->localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, StaleHandlesDoNothingToTheTweenThatReusedTheirSlot) {
  Transform* t = NewTransform();
  TweenHandle old = Tween::DOScale(t, 2.0f, 0.1f);
  Run(0.2f);
  EXPECT_FALSE(old.IsActive());
  // Enough new tweens that one of them takes the old slot.
  std::vector<TweenHandle> fresh;
  for (int i = 0; i < 8; ++i) fresh.push_back(Tween::DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear));
  old.SetEase(Ease::InBack).SetDelay(5.0f).OnComplete([] { FAIL() << "stale handle reached a new tween"; });
  old.Kill();
  EXPECT_EQ(Tween::ActiveCount(), 8);
  for (const TweenHandle& h : fresh) EXPECT_TRUE(h.IsActive());
  Run(1.0f);
  EXPECT_EQ(t->localPosition().x, 1.0f);
  for (const TweenHandle& h : fresh) EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PoolGrowsPastItsCapacityAndStaysConsistent) {
  Tween::SetCapacity(16, 1);
  Transform* t = NewTransform();
  std::vector<float> values(600, 0.0f);
  for (size_t i = 0; i < values.size(); ++i)
    Tween::Float(0.0f, static_cast<float>(i), 0.1f * static_cast<float>(i % 7),
                 [&values, i](float v) { values[i] = v; });
  Tween::DOScale(t, 4.0f, 0.2f);
  Run(1.0f);
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], static_cast<float>(i)) << i;
  EXPECT_EQ(t->localScale(), Vec3(4.0f));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}
