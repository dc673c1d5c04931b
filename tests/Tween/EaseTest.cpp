// Shapes of the easing curves and the names content uses for easings and loop types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenOptions.h"

namespace {

// Samples Easing::Evaluate at the ends, in the middle and on a fine grid, and compares the results
// with the shape each curve should have. The table here pairs easings with their content names and
// drives both the end-point test and the registry test, so an easing left out of it is skipped by
// both without a failure. Min and Max scan one curve for its extremes, which the overshoot and
// bounce tests hold against fixed bounds.
const std::vector<std::pair<Ease, const char*>> kAll = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

// Takes the lowest of 10001 evenly spaced samples, both ends included. A dip between two samples
// is missed, so callers looking for an inner extreme compare with a small tolerance.
float Min(Ease e) {
  float m = 1e9f;
  for (int i = 0; i <= 10000; ++i) m = std::min(m, Easing::Evaluate(e, static_cast<float>(i) / 10000.0f));
  return m;
}
float Max(Ease e) {
  float m = -1e9f;
  for (int i = 0; i <= 10000; ++i) m = std::max(m, Easing::Evaluate(e, static_cast<float>(i) / 10000.0f));
  return m;
}

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& [e, name] : kAll) {
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << name;
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << name;
    // Catches a curve that special-cases 0 and 1 but jumps right beside them. The tolerance leaves
    // room for steep ends: a circular curve a millionth away from its vertical end is already
    // about 0.0014 off.
    EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 2e-3f) << name;  // continuous at the ends
    EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f) << name;
  }
}

TEST(Ease, OutCurvesMirrorTheirInCurvesAndInOutsPassTheMiddle) {
  const std::vector<std::pair<Ease, Ease>> pairs = {
      {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},     {Ease::InElastic, Ease::OutElastic}, {Ease::InBack, Ease::OutBack},
      {Ease::InBounce, Ease::OutBounce},
  };
  // Out is In turned by half a turn about the middle. For the quadratic pair at t = 0.25, In(0.75)
  // is 0.5625, so Out(0.25) has to be 0.4375.
  for (const auto& [in, out] : pairs)
    for (float t = 0.05f; t < 1.0f; t += 0.05f)
      EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-4f)
          << static_cast<int>(in);
  // An in-out curve joins two halves at t = 0.5, so a half scaled wrongly shows up as a value
  // other than 0.5 there.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce})
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-4f) << static_cast<int>(e);
}

TEST(Ease, BackCurvesOvershootByTenPercent) {
  // An overshoot constant of 1.70158 is the one that swings 10% past the ends.
  EXPECT_NEAR(Min(Ease::InBack), -0.1f, 5e-4f);
  EXPECT_NEAR(Max(Ease::OutBack), 1.1f, 5e-4f);
  // Each half of an in-out curve covers half the range, so the plain constant would swing only 5%
  // here; reaching 10% takes a larger one.
  EXPECT_NEAR(Min(Ease::InOutBack), -0.1f, 5e-4f);
  EXPECT_NEAR(Max(Ease::InOutBack), 1.1f, 5e-4f);
  // A curve without overshoot as the control. Exact equality works because the scan includes t = 0
  // and t = 1.
  EXPECT_EQ(Min(Ease::InOutQuad), 0.0f);
  EXPECT_EQ(Max(Ease::InOutQuad), 1.0f);
}

TEST(Ease, OutBounceTouchesTheEndAtEachBounce) {
  // These are the joins between the parabolic arcs of the standard bounce, where the value is back
  // at the end: 7.5625 * (1 / 2.75)^2 = 1.
  for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f})
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, t), 1.0f, 0.016f);
  EXPECT_LE(Max(Ease::OutBounce), 1.0f);
  EXPECT_GE(Min(Ease::OutBounce), 0.0f);
}

TEST(Ease, ContentNamesEveryEasingAndLoopType) {
  const auto* eases = Registry::Get().EnumNames(std::type_index(typeid(Ease)));
  ASSERT_NE(eases, nullptr);
  for (const auto& [e, name] : kAll) {
    const auto& wanted = name;  // structured bindings cannot be captured before clang 16
    // Looked up by name, so the order of the registered list does not matter here. The number is
    // checked separately, since a name tied to the wrong enumerator would quietly give content
    // another curve.
    auto it = std::find_if(eases->begin(), eases->end(), [&](const auto& p) { return p.first == wanted; });
    ASSERT_NE(it, eases->end()) << name;
    EXPECT_EQ(it->second, static_cast<int>(e)) << name;
  }
  const auto* loops = Registry::Get().EnumNames(std::type_index(typeid(LoopType)));
  ASSERT_NE(loops, nullptr);
  const std::vector<std::pair<std::string, int>> want = {
      {"Restart", static_cast<int>(LoopType::Restart)},
      {"Yoyo", static_cast<int>(LoopType::Yoyo)},
      {"Incremental", static_cast<int>(LoopType::Incremental)}};
  // Compared as a whole list, unlike the easings: an extra, missing or reordered loop type fails.
  EXPECT_EQ(*loops, want);
}
