// One button of an upgrade board: shows the next price (or "MAX"), looks available while the
// wallet can pay it, and on a tap takes the price, saves the new level at once and tells the
// board's owner. Cash buttons re-check affordability whenever the cash balance changes.
#pragma once

#include <optional>

#include "Engine/Core/Component.h"
#include "GameData/GameData.h"

class AudioSource;
class Currency_Data_ScriptableObject;
class GameSetting_ScriptableObject;
class Sprite;
class SpriteRenderer;
class TextMesh;
class UpgradeHandler;
class UpgradeScriptableObject;

class UpgradeButtonInfo : public Component {
 public:
  void OnEnable() override;
  void Awake() override {}
  void Start() override;
  void OnDestroy() override {}
  virtual void UpgradeUIUpdate();
  // Tries to buy the next level; false when at the maximum or the wallet is short.
  virtual bool Buy();
  virtual bool CanBePurchased();
  // Currency.Cash.CashUpdated handler.
  virtual void _RefreshUI(double amount);
  virtual void RefreshUI();
  virtual void ChangeButtonSprite(Sprite* sprite, SpriteRenderer* renderer);
  virtual void Button_Click();
  void OnDisable() override;

  void Initialization(int Id, int index, UpgradeScriptableObject* upgradeScriptableObject, SpriteRenderer* arrow,
                      UpgradeHandler* upgradeHandler);
  void SetData();
  void SaveData();
  void Buy_();
  void ResetScale();
  void PlayButtonSound();
  bool IsMax() const;
  const std::optional<::Upgrade>& GetUpgrade() const { return upgrade; }

  bool Max = false;
  SpriteRenderer* button = nullptr;
  TextMesh* buttonPriceText = nullptr;
  UpgradeScriptableObject* upgradeObject = nullptr;
  Currency_Data_ScriptableObject* _Currency = nullptr;
  GameSetting_ScriptableObject* gameSetting = nullptr;
  AudioSource* audioSource = nullptr;
  std::optional<::Upgrade> upgrade;
  GameObject* _ArrowPosition = nullptr;
  SpriteRenderer* Button_Icon = nullptr;
  Sprite* _Available_Button_Sprite = nullptr;
  Sprite* _NotAvailable_Button_Sprite = nullptr;
  SpriteRenderer* _Base_Icon = nullptr;
  Sprite* _Available_Base_Sprite = nullptr;
  Sprite* _NotAvailable_Base_Sprite = nullptr;
  SpriteRenderer* _MaxSprite = nullptr;
  int _Index = -1;
  int _Id = 1;
  UpgradeHandler* _UpgradeHandler = nullptr;
  Vec3 _OneVector{1, 1, 1};
};
