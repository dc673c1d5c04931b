// What each kind of tween does to its transform: moves, jumps, turns, look-at and shakes.
#include <vector>

#include "TweenFixture.h"

// Starts tweens on new transforms or local values, steps the fixture's world by whole frames, and
// compares the outcome with values worked out by hand. Checks made part way through tell the path
// taken from the end reached, since a wrong path can still finish in the right place. Many end
// values are compared exactly, so a tween has to land on its end and not merely near it.
TEST_F(TweenTest, MovesReachTheirEndsInTheirOwnSpace) {
  Transform* parent = NewTransform("parent");
  parent->SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
  Transform* a = NewTransform("world");
  Transform* b = NewTransform("local");
  a->SetParent(parent, false);
  b->SetParent(parent, false);
  Tween::DOMove(a, Vec3(1.0f, 2.0f, 3.0f), 0.5f);
  Tween::DOLocalMove(b, Vec3(1.0f, 2.0f, 3.0f), 0.5f);
  Run(0.5f);
  // The parent sits at x = 10, so a world x of 1 means a local x of -9. Going through the parent
  // can round, hence the tolerance; the local move below is compared exactly.
  EXPECT_NEAR(glm::length(a->position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  EXPECT_EQ(b->localPosition(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_NEAR(glm::length(b->position() - Vec3(11.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers) {
  Transform* t = NewTransform();
  t->SetLocalPosition(Vec3(1.0f, 5.0f, 1.0f));
  Tween::DOLocalMoveY(t, 2.0f, 0.2f).SetEase(Ease::OutBounce);
  Run(0.1f);
  // Keeps the y the tween has reached and replaces only x and z. A tween that wrote its whole
  // start position back would undo this change.
  t->SetLocalPosition(Vec3(7.0f, t->localPosition().y, -3.0f));  // e.g. walked meanwhile
  Run(0.1f);
  EXPECT_EQ(t->localPosition(), Vec3(7.0f, 2.0f, -3.0f));
}

TEST_F(TweenTest, LocalJumpArcsUpAndLandsExactlyOnItsEnd) {
  struct Case {
    int jumps;
    float power;
  };
  for (const Case c : {Case{1, 2.0f}, Case{2, 3.0f}}) {
    Transform* t = NewTransform();
    t->SetLocalPosition(Vec3(2.0f, 0.0f, 4.0f));
    const Vec3 end(0.0f, 0.0f, 0.0f);
    Tween::DOLocalJump(t, end, c.power, c.jumps, 0.5f).SetEase(Ease::Linear);
    float highest = 0.0f, lowestAfterFirstHop = 1e9f;
    for (int i = 0; i < 30; ++i) {
      world.Step(kFrame);
      highest = std::max(highest, t->localPosition().y);
      // Leaves out the first and last few frames, where y is near 0 anyway. Two hops in 30 frames
      // touch down around frame 15, well inside the window.
      if (i > 3 && i < 26) lowestAfterFirstHop = std::min(lowestAfterFirstHop, t->localPosition().y);
    }
    // The peak need not fall on a frame: with two hops of 15 frames each it lies between frames 7
    // and 8, so the highest sample is slightly below the full power.
    EXPECT_NEAR(highest, c.power, 0.05f * c.power) << c.jumps;
    if (c.jumps == 2) {
      EXPECT_LT(lowestAfterFirstHop, 0.05f * c.power);  // touched down between hops
    }
    EXPECT_EQ(t->localPosition(), end) << c.jumps;
  }
}

TEST_F(TweenTest, RotationTakesTheShortestWayUnlessToldOtherwise) {
  struct Case {
    float fromHeading, toHeading;
    RotateMode mode;
    float midHeading;  // heading half way through, in (-180, 180]
  };
  // In the last case the shortest way from 0 to 360 is no turn at all, so a heading of 180 half
  // way shows that the mode keeps the full angle.
  const std::vector<Case> cases = {
      {350.0f, 10.0f, RotateMode::Fast, 0.0f},  // through 0, not through 180
      {10.0f, 350.0f, RotateMode::Fast, 0.0f},
      {0.0f, -225.0f, RotateMode::Fast, 67.5f},           // -225 is +135: the short way is positive
      {0.0f, 360.0f, RotateMode::FastBeyond360, 180.0f},  // a full turn
  };
  for (const Case& c : cases) {
    Transform* t = NewTransform();
    t->SetLocalEulerAngles(Vec3(0.0f, c.fromHeading, 0.0f));
    Tween::DOLocalRotate(t, Vec3(0.0f, c.toHeading, 0.0f), 1.0f, c.mode).SetEase(Ease::Linear);
    Run(0.5f);
    // Heading comes from atan2 and reads 350 as -10. DeltaAngle treats the two as the same
    // direction, where a plain subtraction would report 360.
    EXPECT_NEAR(Math::DeltaAngle(c.midHeading, Heading(t)), 0.0f, 0.05f)
        << c.fromHeading << "->" << c.toHeading;
    Run(0.5f);
    EXPECT_NEAR(Math::DeltaAngle(c.toHeading, Heading(t)), 0.0f, 1e-3f);
  }
}

TEST_F(TweenTest, WorldRotationIgnoresTheParentsTurn) {
  Transform* parent = NewTransform("parent");
  parent->SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  Transform* light = NewTransform("light");
  light->SetParent(parent, false);
  Tween::DORotate(light, Vec3(50.0f, -30.0f, 0.0f), 5.0f).SetEase(Ease::InOutQuad);
  Run(5.0f);
  const Quat want = Math::Euler(Vec3(50.0f, -30.0f, 0.0f));
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts; 1 means equal. Were the parent's 90 degrees added, the heading would be 60 instead of
  // -30.
  EXPECT_NEAR(std::fabs(glm::dot(light->rotation(), want)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, LookAtAboutTheVerticalAxisTurnsTheHeadingOnly) {
  Transform* t = NewTransform();
  t->SetPosition(Vec3(1.0f, 0.0f, 1.0f));
  const Vec3 target(11.0f, 5.0f, 1.0f);  // to +X, and above
  // The target is 10 away along X and 5 up, so the full turn is to heading 90, and 45 half way.
  // Without the constraint the transform would also tilt up by about 27 degrees.
  Tween::DOLookAt(t, target, 0.5f, AxisConstraint::Y).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_NEAR(Heading(t), 45.0f, 0.05f);
  Run(0.25f);
  EXPECT_NEAR(Heading(t), 90.0f, 1e-3f);
  EXPECT_NEAR(t->forward().y, 0.0f, 1e-5f);  // not tilted up towards the target

  Transform* free = NewTransform("free");
  Tween::DOLookAt(free, Vec3(0.0f, 10.0f, 10.0f), 0.5f);
  Run(0.5f);
  // With no constraint given, the forward axis points straight at the target, pitch included. The
  // transform is at the origin, so (0, 10, 10) and (0, 1, 1) give the same direction.
  EXPECT_NEAR(glm::length(free->forward() - glm::normalize(Vec3(0.0f, 1.0f, 1.0f))), 0.0f, 1e-4f);
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndExactlyOnTheStartValue) {
  struct Case {
    bool rotation;
    float duration;
    Vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
  };
  const std::vector<Case> cases = {
      {false, 0.25f, Vec3(0.0f, 0.25f, 0.0f), 40, 90.0f, true},  // an upgrade button's tap
      {true, 0.35f, Vec3(1.0f, 0.0f, 1.0f), 10, 10.0f, true},    // a tree hit
      {true, 0.5f, Vec3(2.5f, 0.0f, 1.25f), 12, 12.0f, true},    // a stone hit
      {false, 0.4f, Vec3(0.3f), 20, 180.0f, false},
  };
  for (const Case& c : cases) {
    Transform* t = NewTransform();
    const Vec3 startScale(0.7f, 1.3f, 0.9f);
    const Vec3 startEuler(0.0f, 33.0f, 0.0f);
    t->SetLocalScale(startScale);
    t->SetLocalEulerAngles(startEuler);
    const Quat startRotation = t->localRotation();
    bool completed = false;
    auto h = c.rotation
                 ? Tween::DOShakeRotation(t, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut)
                 : Tween::DOShakeScale(t, c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut);
    h.SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    float largest = 0.0f;
    while (!completed) {
      world.Step(kFrame);
      // The step that completes the shake puts the start value back, which is checked after the
      // loop; only steps in mid-shake are measured.
      if (completed) break;
      Vec3 off;
      if (c.rotation) {
        // Offsets are applied in the start rotation's frame.
        off = Math::ToEuler(glm::inverse(startRotation) * t->localRotation());
        // Folds each angle into the signed range, so 359 counts as -1 and not as an offset far
        // beyond the strength.
        for (int k = 0; k < 3; ++k) off[k] = Math::DeltaAngle(0.0f, off[k]);
      } else {
        off = t->localScale() - startScale;
      }
      for (int k = 0; k < 3; ++k) {
        // The bound holds for each axis by itself, so an axis with strength 0 has to stay still to
        // within 0.001.
        EXPECT_LE(std::fabs(off[k]), c.strength[k] + 1e-3f) << "axis " << k;
        largest = std::max(largest, std::fabs(off[k]));
      }
    }
    // A shake that barely moved would pass the bounds above. With a strength of 2.5, some offset
    // has to exceed 0.5.
    EXPECT_GT(largest, 0.2f * std::max(c.strength.x, std::max(c.strength.y, c.strength.z)));
    if (c.rotation) {
      EXPECT_EQ(t->localRotation(), startRotation);
    } else {
      EXPECT_EQ(t->localScale(), startScale);
    }
  }
}

TEST_F(TweenTest, ValueTweensOfVectorsDriveTheirSetters) {
  Vec2 anchored(300.0f, -120.0f);
  Vec3 colour(1.0f, 0.0f, 0.0f);
  // The tween sees the value only through these lambdas: the start is read from the getter, and
  // each step is written through the setter.
  Tween::To([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(0.0f), 0.5f).SetEase(Ease::InBack);
  Tween::To([&] { return colour; }, [&](Vec3 v) { colour = v; }, Vec3(0.0f, 0.0f, 1.0f), 0.5f)
      .SetEase(Ease::Linear);
  Run(0.25f);
  // InBack is still below zero at half time, about -0.088, so x has backed away from 300 to
  // roughly 326 instead of nearing 0.
  EXPECT_GT(anchored.x, 0.0f);
  EXPECT_NEAR(colour.x, 0.5f, 1e-3f);
  EXPECT_NEAR(colour.z, 0.5f, 1e-3f);
  Run(0.25f);
  EXPECT_EQ(anchored, Vec2(0.0f));
  EXPECT_EQ(colour, Vec3(0.0f, 0.0f, 1.0f));
}
