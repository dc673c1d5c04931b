// Input: touch phases across frames, and mouse and touch seen alike.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include "Engine/Input/Input.h"

namespace {

// Drives Input directly, with no World: tests feed events, call BeginFrame to pass to the next
// frame, and read phases and button edges in between. A fed event normally shows at once, while
// BeginFrame ages what is there, turning a resting touch Stationary and dropping one that has
// ended.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is static, so touches and keys from an earlier test are still there. ReleaseAll only
    // marks touches Canceled; it takes a BeginFrame to remove them.
    Input::ReleaseAll();
    Input::BeginFrame();
    Input::BeginFrame();
  }
};

TEST_F(InputTest, MousePressIsAlsoTheFirstTouch) {
  Input::FeedMouseButton(true, Vec2(10, 20));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::BeginFrame();
  Input::FeedMouseMove(Vec2(15, 20));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 20));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // Nothing has moved in this frame yet, so the touch is Stationary until the release below turns
  // the same touch to Ended.
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FeedMouseButton(false, Vec2(15, 20));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, FirstFingerDrivesThePrimaryButton) {
  Input::FeedTouch(7, 0, Vec2(100, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  Input::FeedTouch(8, 0, Vec2(300, 400));  // a second finger leaves the button alone
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);

  Input::BeginFrame();
  Input::FeedTouch(7, 3, Vec2(110, 200));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  // The remaining finger moves from index 1 to index 0, so a touch must be followed across frames
  // by fingerId and not by index.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, TapWithinOneFrameStillBeginsThenEnds) {
  Input::FeedTouch(1, 0, Vec2(5, 5));
  Input::FeedTouch(1, 3, Vec2(5, 5));
  // The release is held back for a frame. If it replaced Began at once, code that polls once per
  // frame would miss the press.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ReleaseAllLetsGoOfKeysAndFingers) {
  Input::FeedKey(SDL_SCANCODE_W, true);
  Input::FeedTouch(3, 0, Vec2(1, 1));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_W));
  // Held keys get a normal key-up edge, but touches end as Canceled, so a reader can tell this
  // from a lifted finger.
  Input::ReleaseAll();
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_W));
  EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_W));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
