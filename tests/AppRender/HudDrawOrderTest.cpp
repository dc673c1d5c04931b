// The HUD's drawing order on the real scene: the joystick a thumb holds low on the screen is
// drawn over the tutorial's banner and arrow there (under them the ring and knob would hide
// while the player steers), and under the buttons and popups, which keep their taps.
#include <gtest/gtest.h>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "TestUtil.h"

TEST(HudDrawOrderTest, TheJoystickDrawsOverTheTutorialAndUnderButtonsAndPopups) {
  Session session(HeadlessGamePlay(ScratchPath("hud_order.db"), false, 7));
  ASSERT_EQ(session.Start(), 0);
  Input::BeginFrame();
  ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
  auto find = [&](const char* name) -> Transform* {
    for (GameObject* o : session.world().objects())
      if (o->name() == name) return o->transform();
    return nullptr;
  };
  Transform* joystick = find("Joystick");
  ASSERT_NE(joystick, nullptr);
  for (const char* under : {"Tutorial_Dialogue", "Tutorial_Edge_Arrow"}) {
    Transform* t = find(under);
    ASSERT_TRUE(t && t->parent() == joystick->parent()) << under;
    EXPECT_LT(t->GetSiblingIndex(), joystick->GetSiblingIndex()) << under << " is drawn over the joystick";
  }
  for (const char* over : {"Hunt_HUD", "Level_Dialogue_Manager", "Settings_Panel"}) {
    Transform* t = find(over);
    ASSERT_TRUE(t && t->parent() == joystick->parent()) << over;
    EXPECT_GT(t->GetSiblingIndex(), joystick->GetSiblingIndex())
        << "the joystick would take the taps of " << over;
  }
}
