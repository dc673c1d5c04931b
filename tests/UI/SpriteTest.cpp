// Sprite assets: their shapes are checked at load and painted the first time they are drawn, to
// the same pixels an immediate paint gives; a bad shape is still a load error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Platform/PrepareStats.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/IconPainter.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "UiTestUtil.h"

// Loads two sprites, draws one through a canvas image, and compares its texture with what
// IconPainter makes of the same JSON shapes; then feeds the loader malformed documents and reads
// the error text. The first test depends on its order: the paint counter and the painted flags are
// read before the single rendered frame and again after it, so a change can be pinned to that
// draw. The second writes its documents to a scratch folder that serves as the asset root.
TEST(SpriteTest, PaintedOnFirstDrawToTheSamePixelsAsAtOnce) {
  ASSERT_TRUE(EnsureGl()) << "no offscreen GL context";
  Input::SetScreenSize(128, 128);
  World world;
  auto& db = world.Service<AssetDatabase>();
  db.SetRoot(WK_SOURCE_DIR "/Content");
  // The counter is shared static state that earlier tests may have raised, so only the difference
  // from this value counts.
  const int before = PrepareStats::icons.count;
  Sprite* cash = db.Load<Sprite>("Assets/Sprites/Cash.sprite.json");
  Sprite* star = db.Load<Sprite>("Assets/Sprites/Star.sprite.json");
  ASSERT_TRUE(cash && star);
  EXPECT_FALSE(cash->texture()->painted());
  EXPECT_FALSE(star->texture()->painted());
  EXPECT_EQ(PrepareStats::icons.count, before) << "loading paints nothing";

  GameObject* canvas = world.CreateObject("Canvas");
  // A reference resolution equal to the screen makes one canvas unit one pixel, so the 128-unit
  // icon is painted at its own size.
  canvas->AddComponent<Canvas>()->referenceResolution = Vec2(128, 128);
  GameObject* icon = world.CreateObject("Icon", canvas->transform());
  auto* rt = icon->AddComponent<RectTransform>();
  rt->sizeDelta = Vec2(128, 128);
  icon->AddComponent<Image>()->sprite = cash;
  const Frame f = RenderUi(128, 128);
  // RenderUi returns an empty pixel vector when the target cannot be created, and At would then
  // index past its end.
  ASSERT_FALSE(f.rgba.empty());
  EXPECT_TRUE(cash->texture()->painted()) << "drawn, so painted";
  EXPECT_FALSE(star->texture()->painted()) << "never drawn, never painted";
  EXPECT_EQ(PrepareStats::icons.count, before + 1);
  EXPECT_GT(f.At(64, 64)[1], 100) << "the green note shows";

  const Json doc = db.ReadJson("Assets/Sprites/Cash.sprite.json");
  IconPainter painter(128, 128);
  // Paint reports failure as text, so an empty string means the shapes were accepted.
  ASSERT_EQ(painter.Paint(doc["shapes"], doc["outline"].get<float>(),
                          Color(0x3b / 255.0f, 0x2a / 255.0f, 0x20 / 255.0f, 1)),
            "");
  EXPECT_EQ(cash->texture()->pixels(), painter.ToRGBA8());
}

TEST(SpriteTest, BadShapesAreLoadErrorsNamingTheField) {
  const char* docs[] = {
      R"({"size": [16, 16], "shapes": [{"circle": [8, 8]}]})",
      R"({"size": [16, 16], "shapes": [{"glyph": "$", "at": [8, 8]}]})",
      R"({"size": [16, 16], "shapes": [{"blob": [1, 2, 3]}]})",
      R"({"size": [16, 16], "shapes": {"circle": [8, 8, 4]}})",
      // Colours that are not hex digits or numbers once escaped the loader and killed the game.
      R"({"size": [16, 16], "shapes": [{"circle": [8, 8, 4], "color": "#zzzzzz"}]})",
      R"({"size": [16, 16], "shapes": [{"circle": [8, 8, 4], "color": "#2eid32"}]})",
      R"({"size": [16, 16], "shapes": [{"circle": [8, 8, 4], "color": [1, "x", 0]}]})",
      R"({"size": [16, 16], "shapes": [{"circle": [8, 8, 4], "color": "red"}]})",
  };
  const std::string root =
      std::string(std::getenv("WK_TEST_TMP") ? std::getenv("WK_TEST_TMP") : "/tmp") + "/sprite-content";
  // The output stream below does not create folders, and an existing folder from an earlier run is
  // no error here.
  std::filesystem::create_directories(root + "/Assets");
  for (size_t i = 0; i < std::size(docs); ++i) {
    const std::string name = "Assets/Bad" + std::to_string(i) + ".sprite.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(root + "/" + name) << docs[i];
    World world;
    auto& db = world.Service<AssetDatabase>();
    db.SetRoot(root);
    try {
      db.LoadAsset(name);
      ADD_FAILURE() << "accepted " << docs[i];
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(name), std::string::npos) << what;
      EXPECT_NE(what.find("shapes"), std::string::npos) << what;
    }
  }
}
