// The settings panel drawn over the real gameplay scene: opening it changes the picture, and
// WK_SETTINGS_SHOT names a PNG of the open panel to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "App/Window.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "GamePlay/UI/Settings_Panel.h"
#include "TestUtil.h"

TEST(SettingsPanelShotTest, OpenPanelIsDrawnOverTheScene) {
  SettingsStore store(ScratchPath("settings_shot.db"));
  SettingsStore::SetCurrent(&store);
  {
    World world;
    LoadContentScene(world, "GamePlay");
    StepFrames(world, 30);
    const std::string closed = ScratchPath("settings_closed.png");
    ASSERT_TRUE(RenderToPng(world, 540, 960, closed));

    Settings_Panel* panel = world.Find("Settings_Panel")->GetComponent<Settings_Panel>();
    panel->Open();
    StepFrames(world, 30);
    const char* wanted = std::getenv("WK_SETTINGS_SHOT");
    const std::string open = wanted ? wanted : ScratchPath("settings_open.png");
    ASSERT_TRUE(RenderToPng(world, 540, 960, open));
    EXPECT_NE(ReadFileBytes(closed), ReadFileBytes(open));
    world.UnloadScene();
  }
  SettingsStore::SetCurrent(nullptr);
}
