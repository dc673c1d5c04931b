// Strict content loading: good files build, bad ones name file, object and field.
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Reflect/Content.h"
#include "TestUtil.h"

namespace {

enum class Mood { Calm, Angry };

struct Slot {
  int count = 0;
  GameObject* where = nullptr;
};

class Keeper_Stub : public Component {
 public:
  int lives = 3;
  float speed = 1.5f;
  std::string title;
  Vec3 spot{0, 0, 0};
  Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Slot> slots;
  Keeper_Stub* buddy = nullptr;
  Transform* anchor = nullptr;
  GameObject* pattern = nullptr;
  class Stub_Asset* settings = nullptr;
};

class Stub_Asset : public ScriptableObject {
 public:
  int level = 0;
  Stub_Asset* next = nullptr;
};

}  // namespace

WK_ENUM(Mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
WK_REGISTER(Slot, void) {
  t.Field("count", &Slot::count);
  t.Field("where", &Slot::where);
}
WK_REGISTER(Stub_Asset, ScriptableObject) {
  t.Field("level", &Stub_Asset::level);
  t.Field("next", &Stub_Asset::next);
}
WK_REGISTER(Keeper_Stub, Component) {
  t.Field("lives", &Keeper_Stub::lives);
  t.Field("speed", &Keeper_Stub::speed);
  t.Field("title", &Keeper_Stub::title);
  t.Field("spot", &Keeper_Stub::spot);
  t.Field("tint", &Keeper_Stub::tint);
  t.Field("mood", &Keeper_Stub::mood);
  t.Field("numbers", &Keeper_Stub::numbers);
  t.Field("slots", &Keeper_Stub::slots);
  t.Field("buddy", &Keeper_Stub::buddy);
  t.Field("anchor", &Keeper_Stub::anchor);
  t.Field("pattern", &Keeper_Stub::pattern);
  t.Field("settings", &Keeper_Stub::settings);
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchPath("content");
    std::system(("mkdir -p '" + root_ + "/Prefabs' '" + root_ + "/Assets'").c_str());
    db_ = &world_.Service<AssetDatabase>();
    db_->SetRoot(root_);
    Write("Assets/Stub.asset.json", R"({"type": "Stub_Asset", "level": 4, "next": {"asset": "Assets/Other.asset.json"}})");
    Write("Assets/Other.asset.json", R"({"type": "Stub_Asset", "level": 9})");
    Write("Prefabs/Pet.prefab.json", R"({"id": "pet", "name": "Pet", "components": [{"type": "Keeper_Stub", "lives": 1}],
      "children": [{"id": "tail", "name": "Tail", "components": [{"type": "Keeper_Stub", "title": "tail"}]}]})");
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ + "/" + rel) << text; }
  void Build(const std::string& text) { db_->BuildScene(world_, "Scenes/Test.scene.json", ParseJsonWithComments(text)); }

  World world_;
  AssetDatabase* db_ = nullptr;
  std::string root_;
};

TEST_F(ContentTest, EveryFieldKindLoadsAndReferencesResolve) {
  Build(R"({"objects": [
    // comments are allowed
    {"id": "a", "name": "Alpha", "tag": "Player", "position": [1, 2, 3], "components": [{"type": "Keeper_Stub",
      "lives": 5, "speed": 2.5, "title": "boss", "spot": [4, 5, 6], "tint": "#ff8000", "mood": "Angry",
      "numbers": [1, 2, 3], "slots": [{"count": 2, "where": {"ref": "b"}}],
      "buddy": {"ref": "b#Keeper_Stub"}, "anchor": {"ref": "b"}, "pattern": {"prefab": "Prefabs/Pet.prefab.json"},
      "settings": {"asset": "Assets/Stub.asset.json"}}]},
    {"id": "b", "name": "Beta", "components": [{"type": "Keeper_Stub"}]},
    {"id": "pet1", "prefab": "Prefabs/Pet.prefab.json", "position": [0, 0, 9],
     "overrides": {"tail": {"Keeper_Stub": {"buddy": {"ref": "a"}}}}}
  ]})");
  GameObject* a = world_.Find("Alpha");
  GameObject* b = world_.Find("Beta");
  ASSERT_TRUE(a && b);
  auto* k = a->GetComponent<Keeper_Stub>();
  EXPECT_EQ(k->lives, 5);
  EXPECT_FLOAT_EQ(k->speed, 2.5f);
  EXPECT_EQ(k->title, "boss");
  EXPECT_EQ(k->spot, Vec3(4, 5, 6));
  EXPECT_NEAR(k->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(k->mood, Mood::Angry);
  EXPECT_EQ(k->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(k->slots.size(), 1u);
  EXPECT_EQ(k->slots[0].where, b);
  EXPECT_EQ(k->buddy, b->GetComponent<Keeper_Stub>());
  EXPECT_EQ(k->anchor, b->transform());
  ASSERT_NE(k->pattern, nullptr);
  EXPECT_TRUE(k->pattern->isTemplate());
  ASSERT_NE(k->settings, nullptr);
  EXPECT_EQ(k->settings->level, 4);
  ASSERT_NE(k->settings->next, nullptr);
  EXPECT_EQ(k->settings->next->level, 9);
  EXPECT_EQ(a->CompareTag("Player"), true);
  EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 3));

  GameObject* pet = world_.Find("Pet");
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->transform()->position(), Vec3(0, 0, 9));
  auto* tail = pet->transform()->Find("Tail")->gameObject()->GetComponent<Keeper_Stub>();
  EXPECT_EQ(tail->buddy, k) << "override reached the placed copy";
  EXPECT_EQ(pet->GetComponent<Keeper_Stub>()->lives, 1);
}

TEST_F(ContentTest, ErrorsNameFileObjectAndFieldAndLeaveNothingBuilt) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "lives": "many"}]}]})",
       "Scenes/Test.scene.json: object 'x': field 'Keeper_Stub.lives': expected an integer"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "wings": 2}]}]})",
       "object 'x': field 'Keeper_Stub.wings': unknown field of Keeper_Stub"},
      {R"({"objects": [{"id": "x", "components": [{"type": "No_Such_Type"}]}]})",
       "object 'x': unknown component type \"No_Such_Type\""},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "buddy": {"ref": "ghost"}}]}]})",
       "object 'x': field 'Keeper_Stub.buddy': no object with id 'ghost'"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "mood": "Sleepy"}]}]})",
       "field 'Keeper_Stub.mood': unknown value \"Sleepy\""},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "spot": [1, 2]}]}]})",
       "field 'Keeper_Stub.spot': expected an array of 3 numbers"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "slots": [{"count": 1.5}]}]}]})",
       "field 'Keeper_Stub.slots[0].count': expected an integer"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "settings": {"asset": "Assets/Missing.asset.json"}}]}]})",
       "Missing.asset.json: cannot open file"},
      {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "object 'x': duplicate id"},
      {R"({"objects": [{"name": "no id"}]})", "every object needs an \"id\""},
  };
  for (const Case& c : cases) {
    const size_t before = world_.objects().size();
    try {
      Build(c.text);
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(world_.objects().size(), before) << "a failed load leaves nothing behind: " << c.text;
  }
}

TEST_F(ContentTest, TruncatedFileIsReportedWithItsName) {
  Write("Prefabs/Broken.prefab.json", R"({"id": "b", "components": [{"type": )");
  try {
    db_->LoadPrefab("Prefabs/Broken.prefab.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/Broken.prefab.json: malformed JSON"), std::string::npos) << e.what();
  }
}

TEST_F(ContentTest, AssetsAreLoadedOnceAndShared) {
  auto* a = db_->Load<Stub_Asset>("Assets/Stub.asset.json");
  auto* b = db_->Load<Stub_Asset>("Assets/Stub.asset.json");
  EXPECT_EQ(a, b);
  a->level = 11;  // run-time state on an asset is seen by every reference
  EXPECT_EQ(db_->Load<Stub_Asset>("Assets/Stub.asset.json")->level, 11);
}
