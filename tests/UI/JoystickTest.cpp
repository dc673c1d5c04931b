// The floating joystick: drags, release, and the keyboard on a desktop.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <initializer_list>

#include "Engine/UI/Joystick.h"
#include "UiTestUtil.h"

namespace {

// Full-screen joystick area; a 200-unit base (100 pixels wide at 540 x 960, radius 50 px).
const char* kScene = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "joy", "name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Joystick", "background": {"ref": "base"}, "handle": {"ref": "knob"}}],
     "children": [
      {"id": "base", "name": "Base", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [0, 400], "sizeDelta": [200, 200]}],
       "children": [
        {"id": "knob", "name": "Knob", "components": [
          {"type": "RectTransform", "sizeDelta": [90, 90]}]}]}]}
  ]}
]})";

// Feeds touches, mouse moves and keys to a joystick in a real scene, one frame at a time, and
// checks both the deflection it reports and where its base and knob are drawn. A press brings the
// base to the finger, drags are measured against the base radius, and a release sends everything
// back to rest. Input is static and is cleared before the scene is built, while the World is new
// for each test.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::ReleaseAll();
    Input::BeginFrame();
    Input::BeginFrame();
    Input::SetScreenSize(540, 960);
    BuildSceneFromText(world, kScene);
    IdleFrame(world);
    joy = world.Find("Joystick")->GetComponent<Joystick>();
    base = world.Find("Base")->GetComponent<RectTransform>();
    knob = world.Find("Knob")->GetComponent<RectTransform>();
  }
  // Owns the scene; the pointers below refer to components inside it and are valid only while it
  // lives.
  World world;
  Joystick* joy = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
};

struct DragCase {
  Vec2 offset;    // pixels from where the finger went down
  Vec2 expected;  // deflection
};

TEST_F(JoystickTest, DragDeflectsWithinTheBaseRadiusAndReleaseReturnsToZero) {
  // More than 50 pixels from every edge, so the base can centre on the finger without being pushed
  // back in.
  const Vec2 start(120, 700);
  InputFrame(world, [&] { Input::FeedTouch(2, 0, start); });
  // The base came to the finger and nothing is deflected yet.
  EXPECT_NEAR(glm::length(base->ScreenRect().center() - start), 0.0f, 1e-3f);
  EXPECT_EQ(joy->Direction(), Vec2(0, 0));

  const float s = 0.7071068f;
  // Deflection is the offset divided by the 50-pixel radius: 25 gives 0.5 and -40 gives -0.8.
  // Beyond the radius the length is cut to 1 and the direction kept, so (-300, -300) gives -0.707
  // on both axes rather than -1.
  for (const DragCase& c : {DragCase{{25, 0}, {0.5f, 0}}, DragCase{{0, -40}, {0, -0.8f}},
                            DragCase{{0, 500}, {0, 1}}, DragCase{{-300, -300}, {-s, -s}},
                            DragCase{{10, 10}, {0.2f, 0.2f}}}) {
    // Offsets count from the first press, not from the previous case, so one finger can run
    // through all cases without lifting.
    InputFrame(world, [&] { Input::FeedTouch(2, 1, start + c.offset); });
    EXPECT_NEAR(joy->Horizontal(), c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(joy->Vertical(), c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    // The knob shows the same deflection, in base radii (100 units).
    EXPECT_NEAR(glm::length(knob->anchoredPosition - c.expected * 100.0f), 0.0f, 1e-2f);
  }

  // Lifted while still off centre, so the zero must come from the release and not from the
  // finger's position.
  InputFrame(world, [&] { Input::FeedTouch(2, 3, start + Vec2(10, 10)); });
  EXPECT_EQ(joy->Direction(), Vec2(0, 0));
  EXPECT_FALSE(joy->isHeld());
  EXPECT_EQ(base->anchoredPosition, Vec2(0, 400));
  EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));
}

TEST_F(JoystickTest, MouseDragDrivesItLikeAFinger) {
  InputFrame(world, [] { Input::FeedMouseButton(true, Vec2(300, 300)); });
  // Exactly one radius to the left, which is full deflection.
  InputFrame(world, [] { Input::FeedMouseMove(Vec2(300 - 50, 300)); });
  EXPECT_NEAR(joy->Horizontal(), -1.0f, 1e-3f);
  InputFrame(world, [] { Input::FeedMouseButton(false, Vec2(250, 300)); });
  EXPECT_EQ(joy->Direction(), Vec2(0, 0));
}

struct KeyCase {
  // An initializer_list only refers to its elements, so a KeyCase must not be copied out to
  // outlive the array it was written in.
  std::initializer_list<int> keys;
  Vec2 expected;
};

TEST_F(JoystickTest, ArrowKeysAndWasdDriveIt) {
  const float s = 0.7071068f;
  // Two keys at right angles give a vector of length 1, no stronger than a single key. Opposite
  // keys cancel out, and an unrelated key does nothing.
  const KeyCase cases[] = {
      {{SDL_SCANCODE_RIGHT}, {1, 0}},
      {{SDL_SCANCODE_A}, {-1, 0}},
      {{SDL_SCANCODE_UP}, {0, 1}},
      {{SDL_SCANCODE_S}, {0, -1}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {s, s}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, {-s, -s}},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, {0, 0}},
      {{SDL_SCANCODE_SPACE}, {0, 0}},
  };
  for (const KeyCase& c : cases) {
    InputFrame(world, [&] {
      for (int k : c.keys) Input::FeedKey(k, true);
    });
    EXPECT_NEAR(joy->Horizontal(), c.expected.x, 1e-4f);
    EXPECT_NEAR(joy->Vertical(), c.expected.y, 1e-4f);
    // Keys stay down until released, so without this they would add to the next case.
    InputFrame(world, [&] {
      for (int k : c.keys) Input::FeedKey(k, false);
    });
    EXPECT_EQ(joy->Direction(), Vec2(0, 0));
  }
}

TEST_F(JoystickTest, AFingerTakesOverFromTheKeys) {
  InputFrame(world, [] { Input::FeedKey(SDL_SCANCODE_D, true); });
  EXPECT_NEAR(joy->Horizontal(), 1.0f, 1e-4f);
  InputFrame(world, [] { Input::FeedTouch(5, 0, Vec2(200, 200)); });
  // D is still held here. A horizontal value of 0 shows that the finger replaces the keys instead
  // of adding to them, and 25 of 50 pixels gives the 0.5 upwards.
  InputFrame(world, [] { Input::FeedTouch(5, 1, Vec2(200, 225)); });
  EXPECT_NEAR(joy->Horizontal(), 0.0f, 1e-4f);
  EXPECT_NEAR(joy->Vertical(), 0.5f, 1e-4f);
}

TEST_F(JoystickTest, APressNearAnEdgeKeepsTheWholeBaseOnTheScreen) {
  // 540 x 960 screen, base 100 px wide: presses at edges and corners, and one in the open.
  const Vec2 presses[] = {{3, 480}, {537, 480}, {270, 2}, {270, 958}, {1, 1}, {539, 959}, {270, 480}};
  // To fit, the base centre must stay within x 50 to 490 and y 50 to 910: a press at (3, 480) puts
  // it at (50, 480), and one at (1, 1) puts it at (50, 50).
  for (const Vec2 p : presses) {
    InputFrame(world, [&] { Input::FeedTouch(4, 0, p); });
    const Rect r = base->ScreenRect();
    EXPECT_GE(r.x, -1e-3f) << p.x << "," << p.y;
    EXPECT_GE(r.y, -1e-3f) << p.x << "," << p.y;
    EXPECT_LE(r.x + r.width, 540.0f + 1e-3f) << p.x << "," << p.y;
    EXPECT_LE(r.y + r.height, 960.0f + 1e-3f) << p.x << "," << p.y;
    // Where the base could come to the finger, it did; elsewhere it moved in only as far as it
    // had to, so it rests against the edge.
    if (p == Vec2(270, 480)) {
      EXPECT_NEAR(glm::length(r.center() - p), 0.0f, 1e-3f);
    } else {
      // The smallest distance to the four sides; zero means the base touches an edge and was moved
      // no further than needed.
      const float gap = std::min({r.x, r.y, 540.0f - (r.x + r.width), 960.0f - (r.y + r.height)});
      EXPECT_NEAR(gap, 0.0f, 1e-3f) << p.x << "," << p.y;
    }
    // The knob still reaches full deflection away from the edge it was pushed off.
    const Vec2 away = glm::normalize(Vec2(270, 480) - r.center() + Vec2(1e-3f, 0));
    // Four radii out, so the length is cut to 1. For the press in the open, the base is already at
    // the screen centre, and the tiny x offset in away keeps normalize from getting a zero vector.
    InputFrame(world, [&] { Input::FeedTouch(4, 1, r.center() + away * 200.0f); });
    EXPECT_NEAR(glm::length(joy->Direction()), 1.0f, 1e-3f) << p.x << "," << p.y;
    // Lifting the finger sends the base home, so each press starts from the same place.
    InputFrame(world, [&] { Input::FeedTouch(4, 3, r.center()); });
    EXPECT_EQ(base->anchoredPosition, Vec2(0, 400));
  }
}

}  // namespace
