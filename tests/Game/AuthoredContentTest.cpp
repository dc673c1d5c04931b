// Every authored file loads under the strict loader, and the authored ranges of tuning
// fields stop values the game cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"
#include "TestUtil.h"

namespace fs = std::filesystem;

// Each file goes to the loader its suffix calls for, and what is neither a prefab nor a scene is
// taken as an asset. A ContentError is recorded and the loop goes on, so one run can name several
// broken files.
TEST(AuthoredContentTest, EveryPrefabAssetAndSceneLoads) {
  const std::string root = WK_SOURCE_DIR "/Content";
  std::vector<std::string> files;
  // extension() gives just the last part, so "x.prefab.json" passes as ".json" too. Layers.json is
  // left out, as its name would otherwise send it to LoadAsset.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != "Layers.json")
      files.push_back(fs::relative(e.path(), root).string());
  // Directory iteration has no set order; sorting gives the same order on each run.
  std::sort(files.begin(), files.end());
  // Stops the test when few files are found, as the loop would then pass without checking much.
  ASSERT_GT(files.size(), 100u);
  SettingsStore store(ScratchPath("content.db"));  // scenes read saved progress as they start
  SettingsStore::SetCurrent(&store);
  int loaded = 0;
  for (const std::string& rel : files) {
    World world;
    AssetDatabase& db = world.Service<AssetDatabase>();
    db.SetRoot(root);
    try {
      if (rel.ends_with(".prefab.json")) {
        EXPECT_NE(db.LoadPrefab(rel), nullptr) << rel;
      } else if (rel.ends_with(".scene.json")) {
        db.BuildScene(world, rel, db.ReadJson(rel));
      } else {
        EXPECT_NE(db.LoadAsset(rel), nullptr) << rel;
      }
      // Reached when nothing was thrown; a null result is reported by its own EXPECT and still
      // counted.
      ++loaded;
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // The store is a local, so the global pointer to it is cleared before it goes away.
  SettingsStore::SetCurrent(nullptr);
  EXPECT_EQ(loaded, static_cast<int>(files.size()));
}

TEST(AuthoredContentTest, TuningValuesOutsideTheirRangeAreContentErrors) {
  const std::string root = ScratchPath("ranges");
  fs::create_directories(root + "/Assets");
  fs::create_directories(root + "/Scenes");
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // The bounds differ: Regrow_Time rejects 0 itself, while moveSpeed rejects only values below it.
  // For a list the message names the element, so [12, -3] is reported as '_Prices[1]'.
  const Case cases[] = {
      {"Assets/Tree.asset.json", R"({"type": "Prop_Data_ScriptableObject", "Regrow_Time": 0})",
       "Assets/Tree.asset.json: field 'Regrow_Time': must be greater than 0 (is 0)"},
      {"Assets/Deer.asset.json", R"({"type": "Animal_Data_ScriptableObject", "_Prices": [12, -3]})",
       "Assets/Deer.asset.json: field '_Prices[1]': must be at least 0 (is -3)"},
      {"Assets/Deer.asset.json", R"({"type": "Animal_Data_ScriptableObject", "Injured_Run_Speed": -1})",
       "field 'Injured_Run_Speed': must be at least 0"},
      {"Scenes/S.scene.json",
       R"({"objects": [{"id": "zone", "components": [{"type": "SphereCollider", "radius": -2}]}]})",
       "Scenes/S.scene.json: object 'zone': field 'SphereCollider.radius': must be at least 0 (is -2)"},
      {"Scenes/S.scene.json",
       R"({"objects": [{"id": "stone", "components": [{"type": "Fiber_Prop_Handler", "_PerHit": 0}]}]})",
       "object 'stone': field 'Fiber_Prop_Handler._PerHit': must be at least 1 (is 0)"},
      {"Scenes/S.scene.json",
       R"({"objects": [{"id": "keeper", "components": [{"type": "Character_Movement", "moveSpeed": -5}]}]})",
       "object 'keeper': field 'Character_Movement.moveSpeed': must be at least 0"},
      // A negative starting pile would be saved as the counter's first, negative, sum.
      {"Scenes/S.scene.json",
       R"({"objects": [{"id": "counter", "components": [{"type": "Environment_Cash_Counter", "_StartingCash": -300}]}]})",
       "object 'counter': field 'Environment_Cash_Counter._StartingCash': must be at least 0 (is -300)"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the load. It also replaces the previous row's text where a file name repeats.
    std::ofstream(root + "/" + c.file) << c.text;
    World world;
    AssetDatabase& db = world.Service<AssetDatabase>();
    db.SetRoot(root);
    try {
      if (std::string(c.file).starts_with("Scenes/"))
        db.LoadScene(world, "S");
      else
        db.LoadAsset(c.file);
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const ContentError& e) {
      // A substring match lets a row leave out the path or the "(is ...)" ending.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}
