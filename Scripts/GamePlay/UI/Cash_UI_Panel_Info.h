// The cash counter of the HUD: shows the balance in the short form (1.5 K), never leaves the
// row, and serves Currency.Cash.UI (UpdateUI, and the animated updateCounter) while enabled.
#pragma once

#include "GamePlay/UI/Counter_UI_Panel_Info_Animation.h"

class Cash_UI_Panel_Info : public Counter_UI_Panel_Info_Animation {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void Update_UI(double Count) override;
  void UpdateTransform(int /*Count*/) override {}
  Sprite* GetIcon() override { return cashSprite; }

  Sprite* cashSprite = nullptr;
};
