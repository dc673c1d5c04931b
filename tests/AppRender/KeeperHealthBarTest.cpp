// The keeper's health bar on the real scene: it comes with a hit and goes a few seconds after
// the last one, although health never comes back, so it does not hang over the keeper for the
// rest of the game.
#include <gtest/gtest.h>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "TestUtil.h"

TEST(KeeperHealthBarTest, ShownAfterEachHitThenGoneWhileHealthStaysLow) {
  Session session(HeadlessGamePlay(ScratchPath("health_bar.db"), false, 7));
  ASSERT_EQ(session.Start(), 0);
  auto frames = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      Input::BeginFrame();
      ASSERT_TRUE(session.StepFrame(1.0f / 60.0f));
    }
  };
  frames(0.1f);
  Character_HealthInfo* h = nullptr;
  for (GameObject* o : session.world().objects())
    if ((h = o->GetComponent<Character_HealthInfo>())) break;
  ASSERT_TRUE(h && h->_HealthBar);
  const float show = h->_HealthBarShowTime;
  ASSERT_GT(show, 1.0f);
  EXPECT_FALSE(h->_HealthBar->activeInHierarchy());

  h->Damage(1, nullptr);
  frames(show - 1.0f);
  EXPECT_TRUE(h->_HealthBar->activeInHierarchy());
  h->Damage(1, nullptr);  // a second hit keeps it up for the whole time again
  frames(show - 0.5f);
  EXPECT_TRUE(h->_HealthBar->activeInHierarchy());
  frames(1.0f);
  ASSERT_TRUE(h->IsInjured());
  EXPECT_FALSE(h->_HealthBar->activeInHierarchy()) << "the bar stays although no hit came";

  h->Damage(1, nullptr);
  frames(0.1f);
  EXPECT_TRUE(h->_HealthBar->activeInHierarchy());
}
