// The two real scenes: the loading bar fills over its second and opens "GamePlay".
#include <gtest/gtest.h>

#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Image.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"
#include "TestUtil.h"

// Loads the authored scenes through the asset database and runs frames until the loading scene has
// replaced itself with the gameplay scene. It then checks what the gameplay start leaves behind:
// input enabled, the frame rate set and the static getters served until the scene is unloaded.
TEST(StartupScenesTest, LoadingBarFillsThenGamePlayOpensWithInputEnabled) {
  SettingsStore store(ScratchPath("startup.db"));
  SettingsStore::SetCurrent(&store);
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  world.SetSceneLoader([](World& w, const std::string& name) { w.Service<AssetDatabase>().LoadScene(w, name); });
  // The shared settings asset outlives scenes; a hurt keeper may have left input stopped.
  db.Load<GameSetting_ScriptableObject>("Assets/GameSetting.asset.json")->Stop_Input = true;

  world.LoadSceneNow("Loading");
  GameObject* fill = world.Find("Bar_Fill");
  ASSERT_NE(fill, nullptr);
  Image* bar = fill->GetComponent<Image>();
  StepFrames(world, 30);
  // Thirty frames are half of the second; the tolerance allows for nearly two frames.
  EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(world.sceneName(), "Loading");
  // 61 frames in total, one past the full second.
  StepFrames(world, 31);
  EXPECT_EQ(world.sceneName(), "GamePlay");
  world.Step(1 / 60.f);
  EXPECT_FALSE(db.Load<GameSetting_ScriptableObject>("Assets/GameSetting.asset.json")->Stop_Input);
  EXPECT_NE(Static_Events::Game_Play_Events.Get_CloneParent(), nullptr);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  world.UnloadScene();
  // With the scene gone its handler is gone too, and the getter falls back to null.
  EXPECT_EQ(Static_Events::Game_Play_Events.Get_CloneParent(), nullptr);
  SettingsStore::SetCurrent(nullptr);
}
