// Settings_Panel.
#include "GamePlay/UI/Settings_Panel.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GamePlay/GamePlay_Manager.h"

// Keeps three switches in the settings store and brings the game and the labels in line with them.
// Each toggle flips the stored value and then calls Apply, which reads everything back from the
// store, so the panel holds no copy of the choices. Awake runs Apply as well, which makes the
// saved choices count before the window is ever opened.
WK_REGISTER(Settings_Panel, Component) {
  t.Field("_Window", &Settings_Panel::_Window);
  t.Field("_SoundText", &Settings_Panel::_SoundText);
  t.Field("_VibrationText", &Settings_Panel::_VibrationText);
  t.Field("_FpsText", &Settings_Panel::_FpsText);
  t.Field("_SoundSwitch", &Settings_Panel::_SoundSwitch);
  t.Field("_VibrationSwitch", &Settings_Panel::_VibrationSwitch);
  t.Field("_FpsSwitch", &Settings_Panel::_FpsSwitch);
  t.Field("onColor", &Settings_Panel::onColor);
  t.Field("offColor", &Settings_Panel::offColor);
  t.Field("_Fps", &Settings_Panel::_Fps);
  t.Field("_GamePlay_Manager", &Settings_Panel::_GamePlay_Manager);
  t.Operation("Open", &Settings_Panel::Open);
  t.Operation("Close", &Settings_Panel::Close);
  t.Operation("ToggleSound", &Settings_Panel::ToggleSound);
  t.Operation("ToggleVibration", &Settings_Panel::ToggleVibration);
  t.Operation("ToggleFps", &Settings_Panel::ToggleFps);
  t.Operation("Retry", &Settings_Panel::Retry);
}

namespace {
// The default covers both a missing store and an unset key; any stored value other than 0 counts
// as on.
bool SettingsPanel_Read(const std::string& key, bool defaultOn) {
  const SettingsStore* store = SettingsStore::Current();
  if (!store) return defaultOn;
  return store->GetInt(key, defaultOn ? 1 : 0) != 0;
}

// Flips a saved switch and returns its new state.
bool SettingsPanel_Flip(const std::string& key, bool defaultOn) {
  // The default has to be the one the matching getter uses. An unset sound key reads as on, so the
  // first flip stores 0; an unset overlay key reads as off, so its first flip stores 1.
  const bool on = !SettingsPanel_Read(key, defaultOn);
  // Without a store the flip is not kept, and the next Apply shows the default again.
  if (SettingsStore* store = SettingsStore::Current()) store->SetInt(key, on ? 1 : 0);
  return on;
}

void SettingsPanel_Label(Text* text, Image* back, bool on, const Color& onColor, const Color& offColor) {
  if (text) text->SetText(on ? "ON" : "OFF");
  if (back) back->SetColor(on ? onColor : offColor);
}
}  // namespace

// The string is built on the first call and lives until the program ends, so the reference stays
// valid. Changing the text would orphan choices already saved under it.
const std::string& Settings_Panel::SoundKey() {
  static const std::string key = "Setting_Sound";
  return key;
}
const std::string& Settings_Panel::VibrationKey() {
  static const std::string key = "Setting_Vibration";
  return key;
}
const std::string& Settings_Panel::FpsKey() {
  static const std::string key = "Setting_Fps";
  return key;
}

bool Settings_Panel::SoundOn() {
  return SettingsPanel_Read(SoundKey(), true);
}
bool Settings_Panel::VibrationOn() {
  return SettingsPanel_Read(VibrationKey(), true);
}
bool Settings_Panel::FpsOn() {
  return SettingsPanel_Read(FpsKey(), false);
}

void Settings_Panel::Awake() {
  Apply();
}

// Sets all three switches each time, whichever one changed, so it can be called repeatedly without
// harm. Vibration is just labelled here; its state is available through VibrationOn.
void Settings_Panel::Apply() {
  const bool sound = SoundOn();
  const bool fps = FpsOn();
  // Sound is switched through the master volume, so sources keep running and are merely silent.
  world()->Service<AudioSystem>().SetMasterVolume(sound ? 1.0f : 0.0f);
  if (_Fps) _Fps->SetActive(fps);
  SettingsPanel_Label(_SoundText, _SoundSwitch, sound, onColor, offColor);
  SettingsPanel_Label(_VibrationText, _VibrationSwitch, VibrationOn(), onColor, offColor);
  SettingsPanel_Label(_FpsText, _FpsSwitch, fps, onColor, offColor);
}

void Settings_Panel::Open() {
  // Labels and colours are brought up to date before the window becomes visible.
  Apply();
  if (_Window) _Window->SetActive(true);
}

void Settings_Panel::Close() {
  if (_Window) _Window->SetActive(false);
}

bool Settings_Panel::isOpen() const {
  // A panel without a window counts as closed.
  return _Window && _Window->activeSelf();
}

void Settings_Panel::ToggleSound() {
  SettingsPanel_Flip(SoundKey(), true);
  Apply();
}

void Settings_Panel::ToggleVibration() {
  SettingsPanel_Flip(VibrationKey(), true);
  Apply();
}

void Settings_Panel::ToggleFps() {
  SettingsPanel_Flip(FpsKey(), false);
  Apply();
}

void Settings_Panel::Retry() {
  // The window is hidden first, so it is already closed when RetryButton takes over.
  Close();
  if (_GamePlay_Manager) _GamePlay_Manager->RetryButton();
}
