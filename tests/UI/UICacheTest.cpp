// The UI keeps its canvas trees and element rectangles between frames: a frame without a finger
// going down or up does no layout and no hit test, and whatever changes (fields, scale, parent,
// screen, objects coming and going) still reaches both the hit test and the drawing.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Joystick.h"
#include "Engine/UI/UISystem.h"
#include "UiTestUtil.h"

namespace {

class Tap_Probe : public Component {
 public:
  int clicks = 0;
  void Pressed() { ++clicks; }
};

// At 540 x 960 the canvas is 1080 x 1920 units, half a pixel each. "panel" sits at (100, 1000)
// units, 600 x 400; "ok" is a 200 x 100 button at (50, 50) inside it: (75, 525)-(175, 575) px.
// The joystick covers the lower half of the screen.
const char* kScene = R"({"objects": [
  {"id": "probe", "name": "Probe", "components": [{"type": "Tap_Probe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "joy", "name": "Joystick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
      {"type": "Joystick", "background": {"ref": "base#RectTransform"}}],
     "children": [
      {"id": "base", "name": "Base", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}]}]},
    {"id": "panel", "name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 1000], "sizeDelta": [600, 400]}],
     "children": [
      {"id": "ok", "name": "Ok", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [50, 50], "sizeDelta": [200, 100]},
        {"type": "Image", "color": "#ff0000"},
        {"type": "Button", "onClick": [{"target": {"ref": "probe#Tap_Probe"}, "call": "Pressed"}]}]}]},
    {"id": "other", "name": "OtherPanel", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-40, -40], "sizeDelta": [500, 300]}]}
  ]}
]})";

struct Scene {
  World world;
  UISystem* ui = nullptr;
  Tap_Probe* probe = nullptr;
  Button* ok = nullptr;
  RectTransform* okRect = nullptr;
  Scene() {
    Input::ReleaseAll();
    Input::SetScreenSize(540, 960);
    BuildSceneFromText(world, kScene);
    IdleFrame(world);
    ui = world.FindService<UISystem>();
    probe = world.Find("Probe")->GetComponent<Tap_Probe>();
    ok = world.Find("Ok")->GetComponent<Button>();
    okRect = ok->GetComponent<RectTransform>();
  }
  // A finger down and up at `px` in one frame; whether it clicked the button.
  bool Tap(Vec2 px) {
    const int before = probe->clicks;
    InputFrame(world, [&] {
      Input::FeedTouch(7, 0, px);
      Input::FeedTouch(7, 3, px);
    });
    IdleFrame(world);
    return probe->clicks > before;
  }
};

}  // namespace

TEST(UICacheTest, AFrameWithoutAFingerGoingDownOrUpDoesNoHitTest) {
  Scene s;
  ASSERT_NE(s.ui, nullptr);
  auto* joystick = s.world.Find("Joystick")->GetComponent<Joystick>();
  const uint64_t passes = s.ui->hitTestPasses(), layouts = s.ui->layoutComputations();
  for (int i = 0; i < 30; ++i) IdleFrame(s.world);
  EXPECT_EQ(s.ui->hitTestPasses(), passes) << "no touch: no hit test";
  EXPECT_EQ(s.ui->layoutComputations(), layouts) << "no touch: no layout";

  InputFrame(s.world, [] { Input::FeedTouch(2, 0, Vec2(270, 200)); });
  EXPECT_EQ(s.ui->hitTestPasses(), passes + 1) << "a finger going down is hit-tested";
  EXPECT_TRUE(joystick->isHeld());
  for (int i = 0; i < 20; ++i) {
    const float x = 270.0f + static_cast<float>(i) * 4.0f;
    InputFrame(s.world, [&] { Input::FeedTouch(2, 1, Vec2(x, 200)); });
  }
  for (int i = 0; i < 5; ++i) IdleFrame(s.world);  // the finger rests (stationary)
  EXPECT_EQ(s.ui->hitTestPasses(), passes + 1) << "drags go to the holder without a hit test";
  EXPECT_GT(joystick->Horizontal(), 0.3f) << "and still reach it";

  InputFrame(s.world, [] { Input::FeedTouch(2, 3, Vec2(350, 200)); });
  EXPECT_EQ(s.ui->hitTestPasses(), passes + 2) << "the release is tested against the element";
  EXPECT_FALSE(joystick->isHeld());
  for (int i = 0; i < 30; ++i) IdleFrame(s.world);
  EXPECT_EQ(s.ui->hitTestPasses(), passes + 2);
}

// After each change, the button is hit where a from-scratch layout puts it, and no longer where
// it was; a press in between that changes nothing lays out nothing again.
TEST(UICacheTest, HitTestFollowsEveryKindOfChange) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool shown;
  };
  const Case cases[] = {
      {"anchored position", [](Scene& s) { s.okRect->anchoredPosition = Vec2(300, 200); }, true},
      {"size", [](Scene& s) { s.okRect->sizeDelta = Vec2(40, 20); }, true},
      {"parent moved",
       [](Scene& s) {
         s.world.Find("Panel")->GetComponent<RectTransform>()->anchoredPosition = Vec2(400, 300);
       },
       true},
      {"parent scaled",
       [](Scene& s) { s.world.Find("Panel")->transform()->SetLocalScale(Vec3(0.5f, 0.5f, 1)); }, true},
      {"reparented",
       [](Scene& s) { s.ok->transform()->SetParent(s.world.Find("OtherPanel")->transform(), false); }, true},
      {"screen resized", [](Scene&) { Input::SetScreenSize(1080, 1200); }, true},
      {"canvas reference",
       [](Scene& s) {
         s.world.Find("Canvas")->GetComponent<Canvas>()->referenceResolution = Vec2(720, 1280);
       },
       true},
      {"moved while hidden",
       [](Scene& s) {
         GameObject* panel = s.world.Find("Panel");
         panel->SetActive(false);
         IdleFrame(s.world);
         s.Tap(Vec2(125, 550));  // hidden: laid out without it
         panel->GetComponent<RectTransform>()->anchoredPosition = Vec2(600, 500);
         panel->SetActive(true);
       },
       true},
      {"hidden", [](Scene& s) { s.world.Find("Panel")->SetActive(false); }, false},
      {"disabled", [](Scene& s) { s.ok->SetEnabled(false); }, false},
      {"destroyed", [](Scene& s) { Destroy(s.ok->gameObject()); }, false},
  };
  for (const Case& c : cases) {
    Scene s;
    const Vec2 before = s.okRect->ScreenRect().center();
    ASSERT_TRUE(s.Tap(before)) << c.what;
    // Nothing changed: a second press reuses every rectangle.
    const uint64_t layouts = s.ui->layoutComputations(), builds = s.ui->treeBuilds();
    ASSERT_TRUE(s.Tap(before)) << c.what;
    EXPECT_EQ(s.ui->layoutComputations(), layouts) << c.what;
    EXPECT_EQ(s.ui->treeBuilds(), builds) << c.what;

    c.change(s);
    IdleFrame(s.world);
    if (!c.shown) {
      EXPECT_FALSE(s.Tap(before)) << c.what;
      continue;
    }
    const Rect now = s.okRect->ScreenRect();
    EXPECT_FALSE(now.Contains(before)) << c.what << ": the case must move the button";
    EXPECT_FALSE(s.Tap(before)) << c.what << ": the old place";
    EXPECT_TRUE(s.Tap(now.center())) << c.what << ": the new place";
    EXPECT_FLOAT_EQ(s.ok->screenRect().x, now.x) << c.what;
    EXPECT_FLOAT_EQ(s.ok->screenRect().y, now.y) << c.what;
    EXPECT_FLOAT_EQ(s.ok->screenRect().width, now.width) << c.what;
    EXPECT_FLOAT_EQ(s.ok->screenRect().height, now.height) << c.what;
  }
  Input::SetScreenSize(540, 960);
}

// Moving one element lays out that element alone; a new button made under the canvas is hit at
// once, on top of what was there.
TEST(UICacheTest, OnlyWhatChangedIsLaidOutAndNewElementsJoin) {
  Scene s;
  ASSERT_TRUE(s.Tap(Vec2(125, 550)));
  const uint64_t layouts = s.ui->layoutComputations();
  s.okRect->anchoredPosition.x += 10;
  ASSERT_TRUE(s.Tap(Vec2(135, 550)));
  EXPECT_EQ(s.ui->layoutComputations(), layouts + 1);

  GameObject* copy = Instantiate(s.ok->gameObject(), s.world.Find("OtherPanel")->transform());
  IdleFrame(s.world);
  const Vec2 at = copy->GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_TRUE(s.Tap(at)) << "the copy calls the same operation";
  EXPECT_TRUE(copy->GetComponent<Button>()->screenRect().Contains(at));
}

// Drawing uses the same cached rectangles: the red button shows where it is now.
TEST(UICacheTest, DrawingFollowsAMove) {
  if (!EnsureGl()) GTEST_SKIP() << "no offscreen GL context";
  Scene s;
  const Frame first = RenderUi(540, 960);
  ASSERT_FALSE(first.rgba.empty());
  EXPECT_GT(first.At(125, 550)[0], 200);
  const uint64_t builds = s.ui->treeBuilds();
  RenderUi(540, 960);
  EXPECT_EQ(s.ui->treeBuilds(), builds) << "an unchanged tree is not made again";
  s.okRect->anchoredPosition = Vec2(300, 250);
  const Frame moved = RenderUi(540, 960);
  EXPECT_LT(moved.At(125, 550)[0], 50) << "gone from the old place";
  const Vec2 c = s.okRect->ScreenRect().center();
  EXPECT_GT(moved.At(static_cast<int>(c.x), static_cast<int>(c.y))[0], 200) << "drawn at the new one";
}

WK_REGISTER(Tap_Probe, Component) {
  t.Operation("Pressed", &Tap_Probe::Pressed);
}
