// A hit on the keeper in the real scene is seen and felt: the body flashes for the hit's half
// second, the phone vibrates when the player allows it, and a health bar floats over the keeper
// from the first hit on, filled to the health left.
#include <gtest/gtest.h>

#include "App/Session.h"
#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/ModelRenderer.h"
#include "Engine/Services/Vibration.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/Character/Character_HealthInfo.h"
#include "GamePlay/UI/Settings_Panel.h"
#include "PhoneShots.h"
#include "TestUtil.h"

namespace {

struct HitScene {
  HitScene() : session(HeadlessGamePlay(ScratchPath("keeper_hit.db"), false, 5)) {
    Input::ReleaseAll();
    started = session.Start() == 0;
    if (!started) return;
    Frames(10);
    for (GameObject* o : session.world().objects())
      if (auto* h = o->GetComponent<Character_HealthInfo>()) health = h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      session.StepFrame(1.0f / 60.0f);
    }
  }
  // With WK_HIT_SHOTS set, the moment is kept as pictures at two phone sizes.
  void Shot(const char* name) { ShotAtPhoneSizes(session.world(), "WK_HIT_SHOTS", name); }
  Session session;
  bool started = false;
  Character_HealthInfo* health = nullptr;
};

}  // namespace

TEST(KeeperHitPlayTest, AHitFlashesVibratesAndShowsTheHealthLeft) {
  HitScene scene;
  ASSERT_TRUE(scene.started);
  Character_HealthInfo* h = scene.health;
  ASSERT_NE(h, nullptr);
  ASSERT_FALSE(h->IsInjured());
  if (h->_HealthBar) {
    EXPECT_FALSE(h->_HealthBar->activeInHierarchy()) << "no bar at full health";
  }
  if (h->_Skin) {
    EXPECT_EQ(h->_Skin->overrideMaterial(), nullptr);
  }
  const int vibrations = Vibration::requestCount();
  scene.Shot("keeper_before_hit");
  h->Damage(2, nullptr);
  scene.Frames(2);
  scene.Shot("keeper_hit");
  ASSERT_NE(h->_HealthBar, nullptr);
  ASSERT_NE(h->_HealthBarFill, nullptr);
  ASSERT_NE(h->_Skin, nullptr);
  ASSERT_EQ(h->_MaxHealth, 5);
  EXPECT_TRUE(h->_HealthBar->activeInHierarchy());
  EXPECT_NEAR(h->_HealthBarFill->localScale().x, 0.6f, 1e-5f) << "three of five left";
  // The fill keeps its left end where the full bar's is.
  const float w = h->_HealthBarWidth;
  EXPECT_NEAR(h->_HealthBarFill->localPosition().x - 0.5f * w * 0.6f, -0.5f * w, 1e-5f);
  EXPECT_EQ(h->_Skin->overrideMaterial(), h->_HitMaterial);
  EXPECT_EQ(Vibration::requestCount(), vibrations + 1);
  EXPECT_EQ(Vibration::lastRequestMs(), h->_VibrationMilliseconds);

  scene.Frames(34);  // the hit's half second is over
  EXPECT_EQ(h->_Skin->overrideMaterial(), nullptr) << "the flash ends with the hit";
  EXPECT_TRUE(h->_HealthBar->activeInHierarchy()) << "health does not come back, nor does the bar go";

  // With vibration switched off in the settings a hit still flashes but the phone stays still;
  // a hit beyond the health left empties the bar without turning it inside out.
  SettingsStore::Current()->SetInt(Settings_Panel::VibrationKey(), 0);
  h->Damage(9, nullptr);
  EXPECT_EQ(Vibration::requestCount(), vibrations + 1);
  EXPECT_EQ(h->_Skin->overrideMaterial(), h->_HitMaterial);
  EXPECT_EQ(h->_HealthBarFill->localScale().x, 0.0f);
  EXPECT_NEAR(h->_HealthBarFill->localPosition().x, -0.5f * w, 1e-5f);
}
