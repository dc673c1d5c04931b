// Strict content loading: good files build, bad ones name file, object and field.
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Reflect/Content.h"
#include "TestUtil.h"

namespace {

enum class Mood { Calm, Angry };

// A plain struct inside a component, used to check that fields of list elements load and are named
// in errors with their index, as in slots[0].count.
struct Slot {
  int count = 0;
  GameObject* where = nullptr;
};

// Has a field for each kind of value the tests load: numbers, text, vector, colour, enum, lists,
// and references to a component, a transform, an object and an asset. The defaults matter too,
// because a field left out of the JSON keeps them.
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
  // Writing "class" here also declares the type, which is defined only further down; without it
  // this pointer would not compile.
  class Stub_Asset* settings = nullptr;
  float growth = 1;
};

// Can point at another asset and at a prefab, which lets the tests build chains and cycles that
// run through both kinds of file.
class Stub_Asset : public ScriptableObject {
 public:
  int level = 0;
  Stub_Asset* next = nullptr;
  GameObject* look = nullptr;
};

// Stands for a component whose reference the content must set (a pool's template).
class Pool_Stub : public Component {
 public:
  GameObject* Prefab = nullptr;
};

}  // namespace

WK_ENUM(Mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
// Registered with void as its base since it is neither a component nor an asset. The strings are
// the keys the JSON uses, so they must match the test content.
WK_REGISTER(Slot, void) {
  t.Field("count", &Slot::count);
  t.Field("where", &Slot::where);
}
WK_REGISTER(Stub_Asset, ScriptableObject) {
  t.Field("level", &Stub_Asset::level);
  t.Field("next", &Stub_Asset::next);
  t.Field("look", &Stub_Asset::look);
}
WK_REGISTER(Pool_Stub, Component) {
  // Without this mark an unset reference would load as null; with it, leaving the key out and
  // writing null are both refused.
  t.Field("Prefab", &Pool_Stub::Prefab).Required();
}
WK_REGISTER(Keeper_Stub, Component) {
  t.Field("lives", &Keeper_Stub::lives);
  // The bound itself is allowed: 0 passes and -0.5 is refused.
  t.Field("speed", &Keeper_Stub::speed).Min(0);
  t.Field("title", &Keeper_Stub::title);
  t.Field("spot", &Keeper_Stub::spot);
  t.Field("tint", &Keeper_Stub::tint);
  t.Field("mood", &Keeper_Stub::mood);
  // On a list the limit holds for the elements, not for the length: [5, 101] fails at numbers[1].
  t.Field("numbers", &Keeper_Stub::numbers).Max(100);
  t.Field("slots", &Keeper_Stub::slots);
  t.Field("buddy", &Keeper_Stub::buddy);
  t.Field("anchor", &Keeper_Stub::anchor);
  t.Field("pattern", &Keeper_Stub::pattern);
  t.Field("settings", &Keeper_Stub::settings);
  // Unlike Min, the bound itself is refused, so a growth of 0 is an error.
  t.Field("growth", &Keeper_Stub::growth).Above(0);
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchPath("content");
    // Goes through the shell, so the paths are quoted against spaces. With -p, folders that
    // already exist are not an error.
    std::system(("mkdir -p '" + root_ + "/Prefabs' '" + root_ + "/Assets' '" + root_ + "/Scenes'").c_str());
    // The database is a service of this fixture's world and is fetched, not owned, here. Its root
    // has to be set before anything is loaded, as the content paths are relative to it.
    db_ = &world_.Service<AssetDatabase>();
    db_->SetRoot(root_);
    // Stub names Other, so loading one asset has to bring in the second as well.
    Write("Assets/Stub.asset.json",
          R"({"type": "Stub_Asset", "level": 4, "next": {"asset": "Assets/Other.asset.json"}})");
    Write("Assets/Other.asset.json", R"({"type": "Stub_Asset", "level": 9})");
    Write("Prefabs/Pet.prefab.json",
          R"({"id": "pet", "name": "Pet", "components": [{"type": "Keeper_Stub", "lives": 1}],
      "children": [{"id": "tail", "name": "Tail", "components": [{"type": "Keeper_Stub", "title": "tail"}]}]})");
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a load reads it. Writing the same path again replaces the file, which lets a test build
  // several scenes in turn.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ + "/" + rel) << text; }
  // Loads the text as the file Scenes/Test.scene.json, as the game reads its scenes.
  void Build(const std::string& text) {
    Write("Scenes/Test.scene.json", text);
    db_->LoadScene(world_, "Test");
  }
  // The load error of `text`, checking that a failed load leaves nothing behind.
  std::string ErrorOf(const std::string& text) {
    // Counted before the load so that objects from earlier builds in the same test do not matter.
    const size_t before = world_.objects().size();
    try {
      Build(text);
    } catch (const ContentError& e) {
      EXPECT_EQ(world_.objects().size(), before) << "a failed load leaves nothing behind";
      return e.what();
    }
    // Returned when no error came. The text matches none of the expected messages, so a caller
    // that searches for one fails and prints this instead.
    return "(loaded)";
  }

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
  // Objects are looked up by name, while references inside the JSON use the id; the two differ
  // here on purpose.
  GameObject* a = world_.Find("Alpha");
  GameObject* b = world_.Find("Beta");
  ASSERT_TRUE(a && b);
  auto* k = a->GetComponent<Keeper_Stub>();
  EXPECT_EQ(k->lives, 5);
  EXPECT_FLOAT_EQ(k->speed, 2.5f);
  EXPECT_EQ(k->title, "boss");
  EXPECT_EQ(k->spot, Vec3(4, 5, 6));
  // The middle byte of #ff8000 is hexadecimal 80, which is 128 of 255.
  EXPECT_NEAR(k->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(k->mood, Mood::Angry);
  EXPECT_EQ(k->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(k->slots.size(), 1u);
  // Object "b" stands later in the file than the object that refers to it, so references have to
  // be resolved after all objects exist.
  EXPECT_EQ(k->slots[0].where, b);
  EXPECT_EQ(k->buddy, b->GetComponent<Keeper_Stub>());
  // A reference holding just an id gives what the field's type asks for: here the object's
  // transform, in the slot above the object itself.
  EXPECT_EQ(k->anchor, b->transform());
  ASSERT_NE(k->pattern, nullptr);
  // A prefab named in a field is not placed in the scene; the field points at the template that
  // copies are made from.
  EXPECT_TRUE(k->pattern->isTemplate());
  ASSERT_NE(k->settings, nullptr);
  EXPECT_EQ(k->settings->level, 4);
  ASSERT_NE(k->settings->next, nullptr);
  EXPECT_EQ(k->settings->next->level, 9);
  EXPECT_EQ(a->CompareTag("Player"), true);
  EXPECT_EQ(a->transform()->position(), Vec3(1, 2, 3));

  GameObject* pet = world_.Find("Pet");
  ASSERT_NE(pet, nullptr);
  // Shows that the lookup found the placed copy with the scene's position, not the template.
  EXPECT_EQ(pet->transform()->position(), Vec3(0, 0, 9));
  auto* tail = pet->transform()->Find("Tail")->gameObject()->GetComponent<Keeper_Stub>();
  // The override is addressed by the id inside the prefab, "tail", and its reference by an id of
  // the scene. The id "a" has no "#Type", yet it arrives as that object's Keeper_Stub.
  EXPECT_EQ(tail->buddy, k) << "override reached the placed copy";
  // The value 1 comes from the prefab; the class default would be 3. The override names the tail
  // alone, so the root keeps what the prefab says.
  EXPECT_EQ(pet->GetComponent<Keeper_Stub>()->lives, 1);
}

TEST_F(ContentTest, ErrorsNameFileObjectAndFieldAndLeaveNothingBuilt) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The first entry spells out the whole message with its file, and the later ones give the part
  // that differs. The missing asset is reported under its own file name, while the duplicate id
  // and the missing id are faults of the object, not of a field.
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
    // Placed after the catch, so the object count is checked whether the load threw or not.
    EXPECT_EQ(world_.objects().size(), before) << "a failed load leaves nothing behind: " << c.text;
  }
}

TEST_F(ContentTest, TruncatedFileIsReportedWithItsName) {
  Write("Prefabs/Broken.prefab.json", R"({"id": "b", "components": [{"type": )");
  try {
    db_->LoadPrefab("Prefabs/Broken.prefab.json");
    // Ends the test when the broken file loads. An exception of another type would pass the
    // handler below and fail the test as well.
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/Broken.prefab.json: malformed JSON"), std::string::npos)
        << e.what();
  }
}

TEST_F(ContentTest, AssetsAreLoadedOnceAndShared) {
  auto* a = db_->Load<Stub_Asset>("Assets/Stub.asset.json");
  auto* b = db_->Load<Stub_Asset>("Assets/Stub.asset.json");
  EXPECT_EQ(a, b);
  a->level = 11;  // run-time state on an asset is seen by every reference
  // Asking again must not read the file a second time: that would bring back the level of 4
  // written there.
  EXPECT_EQ(db_->Load<Stub_Asset>("Assets/Stub.asset.json")->level, 11);
}

// Holes a hand-edited file could slip through: each is stopped with the file, object and field.
TEST_F(ContentTest, SuspectValuesAreRejectedWithTheirPlace) {
  // The duplicate sits in an asset that the scene merely refers to, so the error has to lead from
  // the scene's field to the asset's file and field.
  Write("Assets/Dup.asset.json", R"({"type": "Stub_Asset", "level": 1, "level": 2})");
  struct Case {
    const char* text;
    const char* expected;
  };
  // The numbers sit just past their limits. 4294967296 is 2 to the power 32, which a careless cast
  // would turn into 0, and -2147483649 is one below the smallest int. 1e999 is too large even for
  // a double, while 1e39 fits a double but not a float, whose limit is near 3.4e38. With no layer
  // table, the valid layer numbers run from 0 to 0.
  const Case cases[] = {
      // A key written twice: the parser would keep the last one without a word.
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "lives": 1, "lives": 2}]}]})",
       "Scenes/Test.scene.json: object 'x': field 'Keeper_Stub.lives': duplicate key \"lives\""},
      {R"({"objects": [{"id": "x", "name": "A", "children": [{"id": "y", "name": "B", "name": "C"}]}]})",
       "object 'y': field 'name': duplicate key \"name\""},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "settings": {"asset": "Assets/Dup.asset.json"}}]}]})",
       "field 'Keeper_Stub.settings': in the referenced asset: Assets/Dup.asset.json: field 'level': "
       "duplicate key"},
      // A child may not reuse its ancestor's id.
      {R"({"objects": [{"id": "x", "children": [{"id": "k", "children": [{"id": "x"}]}]}]})",
       "object 'x': duplicate id"},
      // "#Type" must name a registered component that the object has.
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "buddy": {"ref": "b#No_Such_Type"}}]},
                       {"id": "b", "components": [{"type": "Keeper_Stub"}]}]})",
       "object 'x': field 'Keeper_Stub.buddy': unknown component type \"No_Such_Type\" in the reference"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "anchor": {"ref": "b#Keeper_Stub"}}]},
                       {"id": "b"}]})",
       "object 'x': field 'Keeper_Stub.anchor': object 'b' has no component Keeper_Stub"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "buddy": {"ref": "x#"}}]}]})",
       "field 'Keeper_Stub.buddy': \"x#\" names no component type after '#'"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "pattern": {"ref": "x#Nope"}}]}]})",
       "field 'Keeper_Stub.pattern': unknown component type \"Nope\""},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "pattern": {"prefab": "Prefabs/Pet.prefab.json#Pool_Stub"}}]}]})",
       "field 'Keeper_Stub.pattern': prefab \"Prefabs/Pet.prefab.json\" has no component Pool_Stub"},
      // Layers: numbers inside the table; names need the table (this content has none).
      {R"({"objects": [{"id": "x", "layer": 40}]})",
       "object 'x': field 'layer': layer 40 is outside the layer table (0 to 0)"},
      {R"({"objects": [{"id": "x", "layer": -1}]})", "field 'layer': layer -1 is outside the layer table"},
      {R"({"objects": [{"id": "x", "layer": "Animal"}]})",
       "field 'layer': unknown layer \"Animal\": the layer table "},
      // Numbers that do not fit their field.
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "speed": 1e999}]}]})",
       "object 'x': field 'Keeper_Stub.speed': number 1e999 is out of range"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "speed": 1e39}]}]})",
       "field 'Keeper_Stub.speed': number 1e+39 is out of range"},
      {R"({"objects": [{"id": "x", "position": [0, -1e300, 0]}]})",
       "field 'position': number -1e+300 is out of range"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "lives": 4294967296}]}]})",
       "field 'Keeper_Stub.lives': integer 4294967296 does not fit the field (-2147483648 to 2147483647)"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "slots": [{"count": -2147483649}]}]}]})",
       "field 'Keeper_Stub.slots[0].count': integer -2147483649 does not fit the field"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "mood": 7}]}]})",
       "field 'Keeper_Stub.mood': enum number 7 is not one of its values"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "tint": "#12345g"}]}]})",
       "field 'Keeper_Stub.tint': expected a colour"},
      // Authored ranges of tuning fields.
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "speed": -0.5}]}]})",
       "field 'Keeper_Stub.speed': must be at least 0 (is -0.5)"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "growth": 0}]}]})",
       "field 'Keeper_Stub.growth': must be greater than 0 (is 0)"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "numbers": [5, 101]}]}]})",
       "field 'Keeper_Stub.numbers[1]': must be at most 100 (is 101)"},
      // A reference the content must set.
      {R"({"objects": [{"id": "x", "components": [{"type": "Pool_Stub"}]}]})",
       "object 'x': field 'Pool_Stub.Prefab': must be set"},
      {R"({"objects": [{"id": "x", "components": [{"type": "Pool_Stub", "Prefab": null}]}]})",
       "object 'x': field 'Pool_Stub.Prefab': must be set"},
      // A scene has objects and nothing else.
      {R"({"objects": [], "settings": {"gravity": 9}})",
       "Scenes/Test.scene.json: unknown scene key \"settings\""},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "wanted: " << c.expected << "\n   got: " << error;
  }
}

TEST_F(ContentTest, PrefabCyclesAreReportedInsteadOfRecursing) {
  // Builds the text of a prefab with one object whose pattern field names another prefab; chaining
  // such files gives cycles of the wanted length.
  auto refers = [](const char* id, const char* to) {
    return std::string(R"({"id": ")") + id +
           R"(", "components": [{"type": "Keeper_Stub", "pattern": {"prefab": ")" + to + R"("}}]})";
  };
  // A cycle of one file, then one of two: A names B and B names A.
  Write("Prefabs/Self.prefab.json", refers("self", "Prefabs/Self.prefab.json"));
  Write("Prefabs/A.prefab.json", refers("a", "Prefabs/B.prefab.json"));
  Write("Prefabs/B.prefab.json", refers("b", "Prefabs/A.prefab.json"));
  // Through an asset that names a second prefab, which names the first again.
  Write(
      "Prefabs/D.prefab.json",
      R"({"id": "d", "components": [{"type": "Keeper_Stub", "settings": {"asset": "Assets/ToE.asset.json"}}]})");
  Write("Assets/ToE.asset.json", R"({"type": "Stub_Asset", "look": {"prefab": "Prefabs/E.prefab.json"}})");
  Write("Prefabs/E.prefab.json", refers("e", "Prefabs/D.prefab.json"));
  struct Case {
    const char* prefab;
    const char* expected;
  };
  // The error is placed where the circle closes, not where it was entered. Starting at A, the
  // reader goes on to B, whose field names A again, so B's file and object are blamed and the
  // chain is A, B, A. In the third case the path runs through an asset, but the chain lists the
  // prefabs alone.
  const Case cases[] = {
      {"Prefabs/Self.prefab.json",
       "Prefabs/Self.prefab.json: object 'self': field 'Keeper_Stub.pattern': prefab reference cycle: "
       "Prefabs/Self.prefab.json -> Prefabs/Self.prefab.json"},
      {"Prefabs/A.prefab.json",
       "Prefabs/B.prefab.json: object 'b': field 'Keeper_Stub.pattern': prefab reference cycle: "
       "Prefabs/A.prefab.json -> Prefabs/B.prefab.json -> Prefabs/A.prefab.json"},
      {"Prefabs/D.prefab.json",
       "Prefabs/E.prefab.json: object 'e': field 'Keeper_Stub.pattern': prefab reference cycle: "
       "Prefabs/D.prefab.json -> Prefabs/E.prefab.json -> Prefabs/D.prefab.json"},
  };
  // Each cycle is entered twice, once by placing the prefab and once by naming it in a field. Both
  // go through the same database, so the second try shows that the first failure left no
  // half-loaded prefab behind that would hide the cycle.
  for (const Case& c : cases) {
    const std::string placed =
        ErrorOf(std::string(R"({"objects": [{"id": "p", "prefab": ")") + c.prefab + R"("}]})");
    EXPECT_NE(placed.find("Scenes/Test.scene.json: object 'p': in the placed prefab: "), std::string::npos)
        << placed;
    EXPECT_NE(placed.find(c.expected), std::string::npos)
        << "wanted: " << c.expected << "\n   got: " << placed;
    const std::string referenced =
        ErrorOf(std::string(R"({"objects": [{"id": "r", "components": [{"type": "Keeper_Stub",
      "pattern": {"prefab": ")") +
                c.prefab + R"("}}]}]})");
    EXPECT_NE(referenced.find("object 'r': field 'Keeper_Stub.pattern': in the referenced prefab: "),
              std::string::npos)
        << referenced;
    EXPECT_NE(referenced.find(c.expected), std::string::npos) << referenced;
  }
}

// A species asset names its animal prefab and the prefab names the asset: whichever is read
// first, both load and point at each other.
TEST_F(ContentTest, AssetAndPrefabMayNameEachOther) {
  Write(
      "Prefabs/Deer.prefab.json",
      R"({"id": "deer", "components": [{"type": "Keeper_Stub", "settings": {"asset": "Assets/Deer.asset.json"}}]})");
  Write("Assets/Deer.asset.json",
        R"({"type": "Stub_Asset", "look": {"prefab": "Prefabs/Deer.prefab.json"}})");
  // Each order gets its own world and database. In a shared one the second round would find both
  // files already loaded and test nothing.
  for (bool prefabFirst : {true, false}) {
    World world;
    AssetDatabase& db = world.Service<AssetDatabase>();
    db.SetRoot(root_);
    Stub_Asset* asset = nullptr;
    GameObject* deer = nullptr;
    if (prefabFirst) {
      deer = db.LoadPrefab("Prefabs/Deer.prefab.json");
      asset = db.Load<Stub_Asset>("Assets/Deer.asset.json");
    } else {
      asset = db.Load<Stub_Asset>("Assets/Deer.asset.json");
      deer = db.LoadPrefab("Prefabs/Deer.prefab.json");
    }
    ASSERT_TRUE(asset && deer) << prefabFirst;
    // The same pointers, not equal copies: the asset must point at the one template that
    // LoadPrefab returns, and the template's component at the one shared asset.
    EXPECT_EQ(asset->look, deer) << prefabFirst;
    EXPECT_EQ(deer->GetComponent<Keeper_Stub>()->settings, asset) << prefabFirst;
  }
}

// Thousands of levels would overflow the stack of any recursive walk: the load stops at a
// bound well above real content and names the place.
TEST_F(ContentTest, DeepNestingStopsAtABoundWithThePlaceNamed) {
  // Built from the inside out: the innermost object c4999 comes first and each round wraps it in a
  // parent, down to c0.
  std::string kids = R"({"id": "c4999"})";
  for (int i = 4998; i >= 0; --i)
    kids = R"({"id": "c)" + std::to_string(i) + R"(", "children": [)" + kids + "]}";
  const std::string deepChildren = ErrorOf(R"({"objects": [)" + kids + "]}");
  // An object adds two levels, its own braces and its children list. The file's braces are level 1
  // and the objects list is 2, so object number n sits at 3 + 2n. That puts c62 at 127 and its
  // children list at 128, so the first child would be level 129.
  EXPECT_NE(deepChildren.find(
                "Scenes/Test.scene.json: object 'c62': field 'children[0]': nested deeper than 128 levels"),
            std::string::npos)
      << deepChildren.substr(0, 300);
  // Fifty levels pass the reader but not the object bound.
  std::string fifty = R"({"id": "c50"})";
  for (int i = 49; i >= 0; --i)
    fifty = R"({"id": "c)" + std::to_string(i) + R"(", "children": [)" + fifty + "]}";
  // Object c50 sits at level 3 + 100 = 103, within the reader's 128, so it is the separate limit
  // on objects that has to stop this one.
  const std::string deepObjects = ErrorOf(R"({"objects": [)" + fifty + "]}");
  EXPECT_NE(deepObjects.find("Scenes/Test.scene.json: object 'c48': children nested deeper than 48 levels"),
            std::string::npos)
      << deepObjects;

  // Lists alone must hit the reader's limit too, without objects in between. The bound has to act
  // while descending, as 100000 levels would otherwise be walked before the error is noticed.
  const std::string arrays = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepArrays = ErrorOf(
      R"({"objects": [{"id": "x", "components": [{"type": "Keeper_Stub", "numbers": )" + arrays + "}]}]}");
  // Just the start of the error is printed on failure, because the field path repeats "[0]" for
  // each level it went down.
  EXPECT_NE(deepArrays.find("Scenes/Test.scene.json: object 'x': field 'Keeper_Stub.numbers[0][0]"),
            std::string::npos)
      << deepArrays.substr(0, 300);
  EXPECT_NE(deepArrays.find("nested deeper than 128 levels"), std::string::npos) << deepArrays.substr(0, 300);

  // Deep, but within the bounds: loads.
  std::string ok = R"({"id": "d39"})";
  for (int i = 38; i >= 0; --i) ok = R"({"id": "d)" + std::to_string(i) + R"(", "children": [)" + ok + "]}";
  Build(R"({"objects": [)" + ok + "]}");
  // Forty objects, d0 to d39, reach level 81 and stay under both limits. Finding the innermost one
  // shows that nothing was silently cut off.
  EXPECT_NE(world_.Find("d39"), nullptr);
}

TEST_F(ContentTest, LayerNamesComeFromTheLayerTable) {
  // A name's place in the list is its number: Default is 0, Player 1, Animal 2.
  Write("Layers.json", R"({"layers": ["Default", "Player", "Animal"], "ignore": [["Animal", "Animal"]]})");
  Build(
      R"({"objects": [{"id": "x", "name": "X", "layer": "Animal"}, {"id": "y", "name": "Y", "layer": 1}]})");
  // One object gives its layer by name and the other by number; both end up as the number from the
  // table.
  EXPECT_EQ(world_.Find("X")->layer(), 2);
  EXPECT_EQ(world_.Find("Y")->layer(), 1);
  const std::string error = ErrorOf(R"({"objects": [{"id": "z", "layer": "Pet"}]})");
  EXPECT_NE(error.find("object 'z': field 'layer': unknown layer \"Pet\" (not in Layers.json)"),
            std::string::npos)
      << error;
  // With three names the last valid number is 2, so 3 is the first one outside.
  EXPECT_NE(ErrorOf(R"({"objects": [{"id": "w", "layer": 3}]})")
                .find("layer 3 is outside the layer table (0 to 2)"),
            std::string::npos);
}

TEST_F(ContentTest, DamagedLayerTablesAreReportedByName) {
  struct Case {
    const char* table;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"layers": ["Default", "Animal", "Animal"]})",
       "Layers.json: field 'layers': \"Animal\" is listed twice"},
      {R"({"layers": ["Default", 3]})", "Layers.json: field 'layers': expected names"},
      {R"({"layer": ["Default"]})", "Layers.json: unknown key \"layer\""},
      {R"({"layers": ["Default"], "layers": ["Default", "Animal"]})",
       "Layers.json: field 'layers': duplicate key"},
  };
  for (const Case& c : cases) {
    // A new world for each case brings a new database, so a table read for an earlier case cannot
    // answer for this one. The folder is the same each time and the file in it is overwritten.
    World world;
    AssetDatabase& db = world.Service<AssetDatabase>();
    const std::string root = ScratchPath("layers");
    std::system(("mkdir -p '" + root + "'").c_str());
    std::ofstream(root + "/Layers.json") << c.table;
    db.SetRoot(root);
    try {
      // The lookup is what has to bring the damage to light. Two of the tables do contain
      // "Animal", and even there the fault in the table must be reported instead of a layer number
      // being returned.
      db.LayerFromName("Animal");
      ADD_FAILURE() << "accepted: " << c.table;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}
