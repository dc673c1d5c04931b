// UpgradeButtonInfo: price display, affordability look and buying.
#include "GamePlay/UI/Upgrade/UpgradeButtonInfo.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Sprite.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/CurrencyData.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/UpgradeScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Sells one upgrade, a level at a time, from a button on a board. Initialization ties the button
// to an id, an index and an upgrade asset and fetches the level data into `upgrade`; price, look
// and purchase all follow from upgrade->index and the currency's balance. While enabled, the
// button refreshes on each CashUpdated event. Buy takes the payment, raises the level, saves it
// and tells the UpgradeHandler, in that order. Until Initialization has supplied an asset and its
// data, nothing can be bought.
WK_REGISTER(UpgradeButtonInfo, Component) {
  t.Field("button", &UpgradeButtonInfo::button);
  t.Field("buttonPriceText", &UpgradeButtonInfo::buttonPriceText);
  t.Field("gameSetting", &UpgradeButtonInfo::gameSetting);
  t.Field("audioSource", &UpgradeButtonInfo::audioSource);
  t.Field("_ArrowPosition", &UpgradeButtonInfo::_ArrowPosition);
  t.Field("Button_Icon", &UpgradeButtonInfo::Button_Icon);
  t.Field("_Available_Button_Sprite", &UpgradeButtonInfo::_Available_Button_Sprite);
  t.Field("_NotAvailable_Button_Sprite", &UpgradeButtonInfo::_NotAvailable_Button_Sprite);
  t.Field("_Base_Icon", &UpgradeButtonInfo::_Base_Icon);
  t.Field("_Available_Base_Sprite", &UpgradeButtonInfo::_Available_Base_Sprite);
  t.Field("_NotAvailable_Base_Sprite", &UpgradeButtonInfo::_NotAvailable_Base_Sprite);
  t.Field("_MaxSprite", &UpgradeButtonInfo::_MaxSprite);
  t.Field("_OneVector", &UpgradeButtonInfo::_OneVector);
  t.Operation("Button_Click", &UpgradeButtonInfo::Button_Click);
  t.Operation("Buy_", &UpgradeButtonInfo::Buy_);
}

namespace {
constexpr float kShakeDuration = 0.25f;
constexpr int kShakeVibrato = 40;
constexpr float kShakeRandomness = 90.0f;
}  // namespace

void UpgradeButtonInfo::Initialization(int Id, int index, UpgradeScriptableObject* upgradeScriptableObject,
                                       SpriteRenderer* arrow, UpgradeHandler* upgradeHandler) {
  _Index = index;
  _Id = Id;
  _UpgradeHandler = upgradeHandler;
  upgradeObject = upgradeScriptableObject;
  _Currency = upgradeObject ? upgradeObject->Currency : nullptr;
  // Without an asset this stays empty, and the checks on `upgrade` elsewhere turn price display
  // and buying into no-ops.
  upgrade = upgradeObject ? upgradeObject->SetData(Id) : std::nullopt;
  if (arrow && _ArrowPosition) {
    Transform* a = arrow->transform();
    // The local values below count from the parent, so the arrow is attached first and then reset
    // to sit exactly on _ArrowPosition.
    a->SetParent(_ArrowPosition->transform(), false);
    a->SetLocalPosition(Vec3(0));
    a->SetLocalRotation(Quat(1, 0, 0, 0));
    a->SetLocalScale(Vec3(1));
  }
  // Updates just the sprites; writing the price text is left to SetData and Buy.
  RefreshUI();
}

void UpgradeButtonInfo::OnEnable() {
  Static_Events::Currency.Cash.CashUpdated.Add(this, &UpgradeButtonInfo::_RefreshUI);
  // Cash may have changed while the button was disabled and no event reached it, so everything is
  // redrawn.
  SetData();
}

void UpgradeButtonInfo::OnDisable() {
  Static_Events::Currency.Cash.CashUpdated.Remove(this, &UpgradeButtonInfo::_RefreshUI);
  if (button) Tween::Pause(button->transform());
}

void UpgradeButtonInfo::Start() {
  // Sounds keep playing when the board is hidden.
  if (!audioSource || audioSource->gameObject() == gameObject()) return;
  // A source on the button's own object was left alone above, since moving it would take the
  // button out of the board.
  GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent();
  audioSource->transform()->SetParent(cloneParent ? cloneParent->transform() : nullptr, true);
}

void UpgradeButtonInfo::SetData() {
  if (IsMax()) Max = true;
  UpgradeUIUpdate();
  RefreshUI();
}

bool UpgradeButtonInfo::IsMax() const {
  // The index is the number of levels bought. With three levels, 0 to 2 can still be bought and 3
  // is the maximum.
  return upgrade && upgradeObject && upgrade->index >= upgradeObject->LevelCount();
}

void UpgradeButtonInfo::UpgradeUIUpdate() {
  // A negative index is turned away because the cast to size_t below would make it a huge position
  // in prices.
  if (!upgrade || !upgradeObject || upgrade->index < 0) return;
  if (!IsMax()) {
    if (buttonPriceText)
      buttonPriceText->SetText(
          CurrencyData::ConvertedCurrency(upgradeObject->prices[static_cast<size_t>(upgrade->index)]));
  } else {
    if (buttonPriceText) buttonPriceText->SetText("MAX");
    Max = true;
  }
}

// The maximum is ruled out before the price is asked for, as there is no next level to pay. A
// balance equal to the price is enough.
bool UpgradeButtonInfo::CanBePurchased() {
  if (!upgrade || !upgradeObject || !_Currency || IsMax()) return false;
  return upgradeObject->PriceAt(upgrade->index) <= _Currency->GetCurrency();
}

// Exists to fit the event's signature; the amount is ignored because CanBePurchased reads the
// balance from _Currency itself.
void UpgradeButtonInfo::_RefreshUI(double /*amount*/) {
  RefreshUI();
}

void UpgradeButtonInfo::RefreshUI() {
  if (!button) return;
  // Also false at the maximum, so the base then takes its "not available" sprite while the button
  // gives way to _MaxSprite.
  const bool available = CanBePurchased();
  ChangeButtonSprite(available ? _Available_Button_Sprite : _NotAvailable_Button_Sprite, button);
  ChangeButtonSprite(available ? _Available_Base_Sprite : _NotAvailable_Base_Sprite, _Base_Icon);
  const bool max = IsMax();
  if (_MaxSprite) _MaxSprite->SetEnabled(max);
  button->SetEnabled(!max);
  if (_Currency) _Currency->AutoUpdateUI();
}

void UpgradeButtonInfo::ChangeButtonSprite(Sprite* sprite, SpriteRenderer* renderer) {
  // A missing sprite leaves the old picture in place instead of blanking the renderer.
  if (renderer && sprite) renderer->SetSprite(sprite);
}

bool UpgradeButtonInfo::Buy() {
  if (button) {
    Transform* bt = button->transform();
    // A quick second click can come in mid-shake. Stopping the old tween and restoring the scale
    // makes each shake start from _OneVector, so distortions do not add up.
    Tween::Pause(bt);
    bt->SetLocalScale(_OneVector);
    // Runs before the checks below, so a refused click shakes the button too. Only the y scale has
    // a strength.
    Tween::DOShakeScale(bt, kShakeDuration, Vec3(0, 0.25f, 0), kShakeVibrato, kShakeRandomness, true)
        .SetEase(Ease::Linear)
        .OnComplete([this] { ResetScale(); });
  }
  if (!upgrade || !upgradeObject || !_Currency || IsMax()) return false;
  const double balance = _Currency->GetCurrency();
  // Read before the level goes up, as afterwards the index would point at the next price.
  const double price = upgradeObject->PriceAt(upgrade->index);
  if (balance < price) {
    PlayButtonSound();
    return false;
  }
  {
    // The payment, the new level and what the owner saves for it reach the file together.
    SettingsStore::Batch batch(SettingsStore::Current());
    _Currency->RemoveCurrency(price);
    // Raised before the next steps, which all use the new value: the text shows the next price or
    // MAX, SaveData stores the level, and the handler receives it.
    upgrade->index += 1;
    UpgradeUIUpdate();
    SaveData();
    if (gameSetting && gameSetting->SoundsData) gameSetting->SoundsData->Play_UpgradeSound(audioSource);
    if (_UpgradeHandler) _UpgradeHandler->Upgrade(_Id, _Index, upgrade->index);
  }
  // The look is judged again because the index now points at the next price, which the remaining
  // balance may not cover.
  RefreshUI();
  return true;
}

void UpgradeButtonInfo::SaveData() {
  // _Index says which upgrade of the owner this is, not its level; the level travels inside
  // `upgrade`.
  if (upgrade) GameData::SetUpgrade(_Id, _Index, *upgrade);
}

void UpgradeButtonInfo::Buy_() {
  Buy();
}

void UpgradeButtonInfo::Button_Click() {
  Buy();
}

// Called when the shake completes, so the button ends at exactly _OneVector.
void UpgradeButtonInfo::ResetScale() {
  if (button) button->transform()->SetLocalScale(_OneVector);
}

void UpgradeButtonInfo::PlayButtonSound() {
  if (gameSetting && gameSetting->SoundsData) gameSetting->SoundsData->Play_ButtonSound(audioSource);
}
