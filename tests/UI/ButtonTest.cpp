// Buttons: a press and release inside, fed through Input, runs the authored operation.
#include <gtest/gtest.h>

#include "Engine/UI/Button.h"
#include "UiTestUtil.h"

namespace {

// The scene's button reaches this component by name: the JSON refers to `probe#Click_Probe` and
// calls `Pressed`, so `clicks` rises only when that authored call is carried out.
class Click_Probe : public Component {
 public:
  int clicks = 0;
  void Pressed() { ++clicks; }
};

// A 400 x 200 button at (100, 100) canvas units: (50, 50)-(250, 150) pixels at 540 x 960.
const char* kScene = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "Click_Probe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "joy", "name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Joystick"}]},
    {"id": "retry", "name": "Retry", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [400, 200]},
      {"type": "Image", "color": "#ff0000"},
      {"type": "Button", "onClick": [{"target": {"ref": "probe#Click_Probe"}, "call": "Pressed"}]}]}
  ]}
]})";

// One press from `down` to `up`, both in screen pixels rather than canvas units, and the exact
// click count expected afterwards. `mouse` picks which Input feed carries it.
struct PressCase {
  const char* name;
  bool mouse;
  Vec2 down, up;
  int clicks;
};
void PrintTo(const PressCase& c, std::ostream* os) {  // by name, not as the case's bytes
  *os << c.name;
}

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

// The Joystick is stretched over the whole canvas beneath the button, so the inside cases also
// need the button to win the press from it.
TEST_P(ButtonPress, ReachesTheNamedOperationOnlyForAClickInside) {
  const PressCase& c = GetParam();
  // Input is static and outlives each World, so held fingers and the screen size are set afresh
  // before the scene is built.
  Input::ReleaseAll();
  Input::SetScreenSize(540, 960);
  World world;
  BuildSceneFromText(world, kScene);
  IdleFrame(world);
  IdleFrame(world);
  auto* probe = world.Find("Probe")->GetComponent<Click_Probe>();
  auto* button = world.Find("Retry")->GetComponent<Button>();

  // The third argument of FeedTouch is the phase: 0 puts the finger down, 1 moves it, 3 lifts it.
  // The first is the finger's id and stays the same through the press.
  InputFrame(world, [&] { c.mouse ? Input::FeedMouseButton(true, c.down) : Input::FeedTouch(1, 0, c.down); });
  // For DraggedOff the midpoint is (275, 350), already outside the button, so the pointer leaves
  // before its last move.
  const Vec2 mid = (c.down + c.up) * 0.5f;
  InputFrame(world, [&] { c.mouse ? Input::FeedMouseMove(mid) : Input::FeedTouch(1, 1, mid); });
  InputFrame(world, [&] { c.mouse ? Input::FeedMouseMove(c.up) : Input::FeedTouch(1, 1, c.up); });
  EXPECT_EQ(probe->clicks, 0) << "nothing happens before the release";
  InputFrame(world, [&] { c.mouse ? Input::FeedMouseButton(false, c.up) : Input::FeedTouch(1, 3, c.up); });
  IdleFrame(world);
  IdleFrame(world);
  // An exact count, so a click delivered twice fails as well as a missing one.
  EXPECT_EQ(probe->clicks, c.clicks);
  EXPECT_FALSE(button->isPressed());
}

// The button ends at (250, 150), so JustOutsideTheCorner at (252, 152) misses it by two pixels
// each way.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress,
                         ::testing::Values(PressCase{"TouchInside", false, {150, 100}, {160, 110}, 1},
                                           PressCase{"MouseInside", true, {60, 60}, {240, 140}, 1},
                                           PressCase{"DraggedOff", false, {150, 100}, {400, 600}, 0},
                                           PressCase{"StartedOutside", false, {400, 600}, {150, 100}, 0},
                                           PressCase{
                                               "JustOutsideTheCorner", false, {252, 152}, {252, 152}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Down and up arrive before any frame runs between them, so the press must not be lost just
// because the finger is already gone when the frame looks at it.
TEST(ButtonTest, TapWithinOneFrameClicks) {
  Input::ReleaseAll();
  Input::SetScreenSize(540, 960);
  World world;
  BuildSceneFromText(world, kScene);
  IdleFrame(world);
  InputFrame(world, [] {
    Input::FeedTouch(4, 0, Vec2(100, 100));
    Input::FeedTouch(4, 3, Vec2(100, 100));
  });
  IdleFrame(world);
  IdleFrame(world);
  EXPECT_EQ(world.Find("Probe")->GetComponent<Click_Probe>()->clicks, 1);
}

}  // namespace

// The scene text finds the type and the operation by these names; renaming either one means
// changing `kScene` too.
WK_REGISTER(Click_Probe, Component) {
  t.Operation("Pressed", &Click_Probe::Pressed);
}
