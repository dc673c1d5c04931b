// The settings panel of the real gameplay scene: each switch saves its own key and acts at once,
// the saved choices come back on the next start, and retry reloads the level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Input/Input.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Services/Vibration.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Joystick.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GamePlay/UI/Settings_Panel.h"
#include "TestUtil.h"
#include "Vibration/My_Vibration.h"

namespace {
// The gameplay scene loaded from the authored content, on a store of its own.
struct SettingsScene {
  // Passed to the store when the scene is built. Two scenes given the same path in turn work on
  // the same saved data, which is how the restart test below is made.
  std::string path;
  std::unique_ptr<SettingsStore> store;
  // Declared after the store, so it is destroyed first: the store outlives the world.
  World world;

  // The store is made current before the scene loads, so whatever the scene reads or saves goes to
  // this test's file. One frame is then run, and the tests start from a scene that has already
  // stepped.
  explicit SettingsScene(const std::string& storePath) : path(storePath) {
    store = std::make_unique<SettingsStore>(path);
    SettingsStore::SetCurrent(store.get());
    LoadContentScene(world, "GamePlay");
    world.Step(1 / 60.f);
  }
  // The order matters: the scene is unloaded while its store is still current, and the global
  // pointer is cleared before the store itself is freed. Otherwise the pointer would name a
  // destroyed store until the next scene replaced it.
  ~SettingsScene() {
    world.UnloadScene();
    SettingsStore::SetCurrent(nullptr);
  }
  // Looked up by name on each call and not cached, so after a reload it returns the new scene's
  // panel. Null when the object or its component is missing.
  Settings_Panel* panel() const {
    GameObject* o = world.Find("Settings_Panel");
    return o ? o->GetComponent<Settings_Panel>() : nullptr;
  }
  // Buttons of the open panel (closed, only the gear is found).
  Button* button(const char* name) const {
    GameObject* o = world.Find(name);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  // Needs a loaded panel with its overlay set; neither pointer is checked here.
  bool fpsShown() const { return panel()->_Fps->activeInHierarchy(); }
  float volume() { return world.Service<AudioSystem>().masterVolume(); }
  // True when a vibration asked through the game reaches the device service.
  bool vibrates() const {
    // The count is compared with its value just before, so requests made earlier do not matter.
    // The check itself asks for a vibration, so a call that returns true has raised the count by
    // one.
    const int before = Vibration::requestCount();
    My_Vibration::Vibrate_It(40);
    return Vibration::requestCount() == before + 1;
  }
};
}  // namespace

// Clicks go straight to the buttons here, without the touch input that the next test exercises.
TEST(SettingsPanelTest, GearOpensThePanelAndCloseHidesIt) {
  SettingsScene s(ScratchPath("settings_open.db"));
  Settings_Panel* panel = s.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isOpen());
  ASSERT_NE(s.button("Settings_Button"), nullptr);
  s.button("Settings_Button")->Click();
  EXPECT_TRUE(panel->isOpen());
  s.button("Close_Button")->Click();
  EXPECT_FALSE(panel->isOpen());
}

TEST(SettingsPanelTest, ATapOnTheGearOpensThePanelWithoutSteering) {
  // Set before the scene loads, since the gear's screen rectangle is read from it below. At this
  // size x = 270 is the middle of the screen (540 / 2).
  Input::SetScreenSize(540, 960);
  SettingsScene s(ScratchPath("settings_tap.db"));
  const Rect gear = s.world.Find("Settings_Button")->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 at(gear.x + gear.width / 2, gear.y + gear.height / 2);
  Joystick* stick = s.world.Find("Joystick")->GetComponent<Joystick>();
  // Press and release are fed in separate frames. The stick is checked after the press, and the
  // panel is expected open after the release.
  Input::BeginFrame();
  Input::FeedTouch(1, 0, at);
  s.world.Step(1 / 60.f);
  EXPECT_FALSE(stick->isHeld()) << "the press belongs to the gear";
  Input::BeginFrame();
  Input::FeedTouch(1, 3, at);
  s.world.Step(1 / 60.f);
  EXPECT_TRUE(s.panel()->isOpen());

  // With the panel open, a press beside the card does not walk the keeper.
  Input::BeginFrame();
  Input::FeedTouch(2, 0, Vec2(270, 60));
  s.world.Step(1 / 60.f);
  EXPECT_FALSE(stick->isHeld());
  Input::BeginFrame();
  Input::FeedTouch(2, 3, Vec2(270, 60));
  s.world.Step(1 / 60.f);
  EXPECT_TRUE(s.panel()->isOpen());
  // The same point is pressed again with only the panel's state changed, so the open panel, and
  // not the position, is what kept the stick free.
  s.panel()->Close();
  Input::BeginFrame();
  Input::FeedTouch(3, 0, Vec2(270, 60));
  s.world.Step(1 / 60.f);
  EXPECT_TRUE(stick->isHeld()) << "closed, the same press steers";
  // Input is static and outlives this scene, so the touch is ended before the test returns.
  Input::BeginFrame();
  Input::FeedTouch(3, 3, Vec2(270, 60));
  s.world.Step(1 / 60.f);
}

TEST(SettingsPanelTest, DefaultsAreSoundAndVibrationOnOverlayOff) {
  SettingsScene s(ScratchPath("settings_defaults.db"));
  ASSERT_NE(s.panel()->_Fps, nullptr) << "the scene hands the panel its overlay";
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);
  EXPECT_TRUE(s.vibrates());
  EXPECT_FALSE(s.fpsShown());
  EXPECT_EQ(s.panel()->_SoundText->GetText(), "ON");
  EXPECT_EQ(s.panel()->_FpsText->GetText(), "OFF");
  // Checked after the reads above, so showing the default has not written it.
  EXPECT_FALSE(s.store->HasKey(Settings_Panel::SoundKey())) << "nothing is saved before a choice";
}

TEST(SettingsPanelTest, EachSwitchSavesItsKeyAndActsAtOnce) {
  SettingsScene s(ScratchPath("settings_toggle.db"));
  struct Case {
    const char* button;
    const std::string& key;
    // A pointer to member, applied to the panel on use, lets one loop read three different labels.
    Text* Settings_Panel::*label;
    std::function<bool(SettingsScene&)> effectOn;
    bool startsOn;
  };
  // With equal colours the background check in the loop would pass whatever the switch did.
  ASSERT_NE(s.panel()->onColor, s.panel()->offColor);
  const Case cases[] = {
      {"Sound_Switch", Settings_Panel::SoundKey(), &Settings_Panel::_SoundText,
       [](SettingsScene& sc) { return sc.volume() > 0.0f; }, true},
      {"Vibration_Switch", Settings_Panel::VibrationKey(), &Settings_Panel::_VibrationText,
       [](SettingsScene& sc) { return sc.vibrates(); }, true},
      {"Frame_rate_Switch", Settings_Panel::FpsKey(), &Settings_Panel::_FpsText,
       [](SettingsScene& sc) { return sc.fpsShown(); }, false},
  };
  s.button("Settings_Button")->Click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Button* b = s.button(c.button);
    ASSERT_NE(b, nullptr);
    // The start is asserted first, because the expected results below are worked out from it.
    ASSERT_EQ(c.effectOn(s), c.startsOn);
    b->Click();
    // The fallback -1 tells a missing key from a saved 0. Sound starts on, so its first click must
    // store 0; the frame rate starts off, so its first click must store 1.
    EXPECT_EQ(s.store->GetInt(c.key, -1), c.startsOn ? 0 : 1);
    EXPECT_EQ(c.effectOn(s), !c.startsOn);
    EXPECT_EQ((s.panel()->*c.label)->GetText(), c.startsOn ? "OFF" : "ON");
    // The coloured background is the Image on the label's parent object.
    const Image* back = (s.panel()->*c.label)->transform()->parent()->gameObject()->GetComponent<Image>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetColor(), c.startsOn ? s.panel()->offColor : s.panel()->onColor);
    // The second click undoes the first, but the key stays saved with the starting value.
    b->Click();
    EXPECT_EQ(s.store->GetInt(c.key, -1), c.startsOn ? 1 : 0);
    EXPECT_EQ(c.effectOn(s), c.startsOn);
  }
}

TEST(SettingsPanelTest, MutingSilencesSoundsAlreadyPlayingAndThoseStartedAfter) {
  SettingsScene s(ScratchPath("settings_mute.db"));
  s.panel()->Open();
  AudioSystem& audio = s.world.Service<AudioSystem>();
  // 22050 samples at a rate of 22050 last one second. They are all zero, so loudestOutput() has to
  // follow the volumes and not the waveform for the checks below to hold.
  AudioClip loopClip("Test_Loop", std::vector<int16_t>(22050, 0), 22050);
  AudioClip shotClip("Test_Shot", std::vector<int16_t>(22050, 0), 22050);
  AudioSource* speaker = s.world.CreateObject("Test_Speaker")->AddComponent<AudioSource>();
  speaker->clip = &loopClip;
  speaker->loop = true;
  speaker->volume = 0.8f;
  speaker->Play();
  s.world.Step(1 / 60.f);
  ASSERT_GT(audio.loudestOutput(), 0.5f);

  s.button("Sound_Switch")->Click();
  EXPECT_FLOAT_EQ(audio.loudestOutput(), 0.0f) << "the loop already playing falls silent at once";
  speaker->PlayOneShot(&shotClip, 1.0f);
  // Ten frames are about 0.17 s, well inside the one-second shot, so loop and shot both still
  // count as playing: 2.
  StepFrames(s.world, 10);
  EXPECT_EQ(audio.playingCount(speaker), 2);
  EXPECT_FLOAT_EQ(audio.loudestOutput(), 0.0f) << "a sound started while muted is silent too";

  s.button("Sound_Switch")->Click();
  // 0.8 is the speaker's own volume, less a small tolerance for rounding.
  EXPECT_GE(audio.loudestOutput(), 0.8f - 1e-4f) << "unmuting brings the playing sounds back";
  // The clips are declared after the scene and so are destroyed before it; playback ends while
  // they still exist.
  speaker->Stop();
}

TEST(SettingsPanelTest, SavedChoicesComeBackOnTheNextStart) {
  const std::string path = ScratchPath("settings_restart.db");
  {
    // The inner scope closes the first scene and its store before the same file is opened again.
    SettingsScene first(path);
    first.panel()->Open();
    first.button("Sound_Switch")->Click();
    first.button("Vibration_Switch")->Click();
    first.button("Frame_rate_Switch")->Click();
  }
  // Nothing is clicked in this scene. The three expected states are the opposite of the defaults,
  // so they can come only from the saved keys.
  SettingsScene next(path);
  EXPECT_FLOAT_EQ(next.volume(), 0.0f);
  EXPECT_FALSE(next.vibrates());
  EXPECT_TRUE(next.fpsShown());
  EXPECT_EQ(next.panel()->_SoundText->GetText(), "OFF");
  EXPECT_EQ(next.panel()->_VibrationText->GetText(), "OFF");
  EXPECT_EQ(next.panel()->_FpsText->GetText(), "ON");
}

TEST(SettingsPanelTest, RetryClosesThePanelAndReloadsTheLevel) {
  SettingsScene s(ScratchPath("settings_retry.db"));
  s.button("Settings_Button")->Click();
  s.button("Frame_rate_Switch")->Click();
  // Still valid right after the retry click, because the reload happens in the next Step. After
  // that step the panel has to be looked up again.
  Settings_Panel* before = s.panel();
  s.world.CreateObject("Left_Behind");  // belongs to the level being played
  s.button("Retry_Button")->Click();
  EXPECT_FALSE(before->isOpen());
  s.world.Step(1 / 60.f);
  Settings_Panel* after = s.panel();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(s.world.Find("Left_Behind"), nullptr) << "the level was loaded anew";
  EXPECT_FALSE(after->isOpen());
  // The overlay is off by default, so seeing it here means the saved choice was applied again.
  EXPECT_TRUE(s.fpsShown()) << "the reloaded level keeps the choice";
}
