// A run without a window at a size other than the default: the camera and the canvas take the
// run's size from the first frame, not only when the screenshot is drawn.
#include <gtest/gtest.h>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Canvas.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"
#include "Static_Events.h"
#include "TestUtil.h"

TEST(RunSizeTest, CameraAndCanvasTakeTheRunsSizeFromTheFirstFrame) {
  const struct { int w, h; } sizes[] = {{540, 960}, {1080, 2400}, {1536, 2048}};
  Rect first;  // the marker at 540x960, in parts of the picture's height from its middle
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    AppOptions o = HeadlessGamePlay(ScratchPath("run_size.db"), false, 3);
    o.width = s.w;
    o.height = s.h;
    Session session(o);
    ASSERT_EQ(session.Start(), 0);
    Input::BeginFrame();
    ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    Camera* camera = Static_Events::Camera_Events.Get_Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->ScreenSize(), Vec2(s.w, s.h));
    EXPECT_EQ(Input::screenWidth(), s.w);
    EXPECT_EQ(Input::screenHeight(), s.h);
    // The keeper the camera follows is drawn near the middle of this picture, not of 540x960.
    const Character_Communicator* keeper = Static_Events::Player.Get_Player();
    ASSERT_NE(keeper, nullptr);
    const Vec3 at = camera->WorldToScreenPoint(keeper->transform()->position());
    EXPECT_NEAR(at.x, s.w * 0.5f, s.w * 0.1f);
    EXPECT_NEAR(at.y, s.h * 0.5f, s.h * 0.15f);
    // The tutorial's first marker (over the first tree) is placed inside this picture.
    Tutorial_Manager* tutorial = nullptr;
    for (GameObject* g : session.world().objects())
      if ((tutorial = g->GetComponent<Tutorial_Manager>())) break;
    ASSERT_TRUE(tutorial && tutorial->_Pointer);
    for (int i = 0; i < 30; ++i) {
      Input::BeginFrame();
      ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    }
    // The tutorial's first marker stands where it does at 540x960, for the same view height.
    const Rect px = tutorial->_Pointer->MarkerScreenRect();
    const float hh = static_cast<float>(s.h);
    const Rect r((px.x - s.w * 0.5f) / hh, (px.y - hh * 0.5f) / hh, px.width / hh, px.height / hh);
    if (s.w == 540) {
      first = r;
      continue;
    }
    EXPECT_NEAR(r.x, first.x, 0.01f);
    EXPECT_NEAR(r.y, first.y, 0.01f);
    EXPECT_NEAR(r.height, first.height, 0.005f);
  }
}
