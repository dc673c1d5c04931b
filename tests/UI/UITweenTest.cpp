// UI tweens: fill amount and anchored position move over time and stop with their target.
#include <gtest/gtest.h>

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UITween.h"
#include "TestUtil.h"

namespace {

TEST(UITweenTest, FillAmountAndAnchoredPositionFollowTheirTweens) {
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bar = world.CreateObject("Bar", canvas->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  auto* img = bar->AddComponent<Image>();
  img->type = ImageType::Filled;
  img->SetFillAmount(0.0f);
  rt->anchoredPosition = Vec2(100, 0);

  UITween::DOFillAmount(img, 1.0f, 1.0f).SetEase(Ease::Linear);
  UITween::DOAnchorPos(rt, Vec2(0, 50), 1.0f).SetEase(Ease::Linear);
  StepFrames(world, 25, 0.02f);  // half way
  EXPECT_NEAR(img->fillAmount, 0.5f, 0.03f);
  EXPECT_NEAR(rt->anchoredPosition.x, 50.0f, 3.0f);
  EXPECT_NEAR(rt->anchoredPosition.y, 25.0f, 1.5f);

  // Stopping the element's transform tweens stops the slide but not the fill.
  Tween::Pause(bar->transform());
  const Vec2 stoppedAt = rt->anchoredPosition;
  StepFrames(world, 30, 0.02f);
  EXPECT_EQ(rt->anchoredPosition, stoppedAt);
  EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
}

TEST(UITweenTest, FillEndIsClampedToTheImageRange) {
  World world;
  auto* img = world.CreateObject("Bar")->AddComponent<Image>();
  img->SetFillAmount(0.2f);
  UITween::DOFillAmount(img, 3.0f, 0.1f);
  StepFrames(world, 10, 0.02f);
  EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
}

}  // namespace
