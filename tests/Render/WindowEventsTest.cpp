// The event pump: mouse, touch and keys reach Input in bottom-left pixels; focus and
// visibility set the paused and visible flags.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Platform/GameWindow.h"
#include "Engine/Render/RenderTarget.h"
#include "RenderFixture.h"

TEST(GameWindow, EventsReachInputInBottomLeftPixels) {
  ASSERT_TRUE(EnsureOffscreenContext());
  GameWindow& w = *GameWindow::Current();
  const int width = w.drawableWidth(), height = w.drawableHeight();
  ASSERT_GT(height, 0);
  EXPECT_EQ(Input::screenWidth(), width);
  EXPECT_EQ(Input::screenHeight(), height);

  Input::ReleaseAll();
  Input::BeginFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = 10;
  e.button.y = 5;  // five below the top edge
  w.HandleEvent(e);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, height - 5));

  // SDL's mouse copy of a touch is ignored: the finger event carries it.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.type = SDL_MOUSEBUTTONUP;
  w.HandleEvent(e);
  EXPECT_TRUE(Input::GetMouseButton(0));
  e.button.which = 0;
  w.HandleEvent(e);
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::BeginFrame();
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.75f;  // normalised, from the top
  w.HandleEvent(f);
  const Touch* finger = nullptr;
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Input::GetTouch(i).fingerId == 7) finger = &Input::GetTouch(i);
  ASSERT_NE(finger, nullptr);
  EXPECT_EQ(finger->phase, TouchPhase::Began);
  EXPECT_NEAR(finger->position.x, 0.25f * width, 1e-3f);
  EXPECT_NEAR(finger->position.y, 0.25f * height, 1e-3f);

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_W;
  w.HandleEvent(k);
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_W));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  w.HandleEvent(focus);
  EXPECT_TRUE(w.paused());
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_W));     // held keys are let go with the focus
  Input::BeginFrame();                             // a touch that began this frame is cancelled on the next
  for (int i = 0; i < Input::touchCount(); ++i) {  // every finger let go too
    const TouchPhase ph = Input::GetTouch(i).phase;
    EXPECT_TRUE(ph == TouchPhase::Ended || ph == TouchPhase::Canceled);
  }
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  w.HandleEvent(focus);
  EXPECT_FALSE(w.paused());

  focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
  w.HandleEvent(focus);
  EXPECT_FALSE(w.visible());
  focus.window.event = SDL_WINDOWEVENT_RESTORED;
  w.HandleEvent(focus);
  EXPECT_TRUE(w.visible());
  Input::ReleaseAll();
}

// The frame pacer on a made-up clock in microseconds: every sleep wakes `late` after the frame
// was due, as a real sleep does.
struct PacedRun {
  uint64_t end = 0;
  std::vector<uint64_t> intervals;
};
static PacedRun PaceFrames(int frames, uint64_t period, uint64_t work, uint64_t late, int stallAt = -1,
                           uint64_t stall = 0) {
  PacedRun run;
  uint64_t now = 1000, lastFrame = now, due = 0;
  for (int i = 0; i < frames; ++i) {
    now += work + (i == stallAt ? stall : 0);
    due = GameWindow::NextFrameDue(due, lastFrame, now, period);
    if (now < due) now = due + late;
    run.intervals.push_back(now - lastFrame);
    lastFrame = now;
  }
  run.end = now;
  return run;
}

TEST(GameWindow, FramesKeepToTheirGridWhenSleepsWakeLate) {
  const uint64_t period = 16667;
  // Ten seconds of frames at 60 a second take ten seconds, not 0.1 ms more per frame.
  const PacedRun steady = PaceFrames(600, period, 5000, 100);
  EXPECT_NEAR(static_cast<double>(steady.end - 1000), 600.0 * period, 2 * 100.0);
  // A stall of a fifth of a second is not made up by a burst of frames with no wait.
  const PacedRun stalled = PaceFrames(40, period, 5000, 100, 20, 200000);
  for (size_t i = 21; i < stalled.intervals.size(); ++i) EXPECT_GE(stalled.intervals[i], period - 200) << i;
  // A frame just late is caught up by the next one, which keeps the average at the target.
  const PacedRun jitter = PaceFrames(10, period, 5000, 100, 4, 14000);
  EXPECT_NEAR(static_cast<double>(jitter.end - 1000), 10.0 * period, 2 * 100.0);
}

// A screenshot that cannot be written says so: a full disk used to leave a cut file and report
// success.
TEST(Screenshot, WriteErrorsAreReported) {
  const std::vector<uint8_t> rgba(16 * 16 * 4, 200);
  EXPECT_FALSE(WritePng("/dev/full", 16, 16, rgba));
  const char* tmp = std::getenv("WK_TEST_TMP");
  const std::string ok = std::string(tmp ? tmp : "/tmp") + "/screenshot_ok.png";
  ASSERT_TRUE(WritePng(ok, 16, 16, rgba));
  std::FILE* f = std::fopen(ok.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
}
