// The settings store: kinds, defaults, persistence and files it must not touch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Engine/Storage/JsonRecord.h"
#include "Engine/Storage/SettingsStore.h"
#include "TestUtil.h"

TEST(SettingsStoreTest, KindsDefaultsAndReopen) {
  const std::string path = ScratchPath("store.db");
  {
    SettingsStore s(path);
    EXPECT_FALSE(s.HasKey("Level"));
    EXPECT_EQ(s.GetInt("Level", 1), 1);
    s.SetInt("Level", 4);
    s.SetFloat("Volume", 0.25f);
    s.SetString("Currency", "1500");
    EXPECT_TRUE(s.HasKey("Level"));
    EXPECT_EQ(s.GetInt("Level", 1), 4);
    // A value read as another kind gives the default.
    EXPECT_EQ(s.GetInt("Currency", -7), -7);
    EXPECT_EQ(s.GetString("Level", "none"), "none");
    EXPECT_FLOAT_EQ(s.GetFloat("Level", 2.0f), 2.0f);
  }
  SettingsStore again(path);
  EXPECT_EQ(again.GetInt("Level"), 4);
  EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(again.GetString("Currency"), "1500");
}

TEST(SettingsStoreTest, FileThatIsNotADatabaseIsReportedAndLeftUntouched) {
  const std::string path = ScratchPath("notes.db");
  const std::string text = "these are my notes, not a database\n";
  std::ofstream(path) << text;
  try {
    SettingsStore s(path);
    FAIL() << "opened a text file as a store";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), text);
}

TEST(SettingsStoreTest, UnopenablePathIsReported) {
  EXPECT_THROW(SettingsStore("/nonexistent-dir/for/sure/store.db"), StoreError);
}

namespace {
struct Pair_Record {
  int a = 0;
  double b = 0;
  std::vector<int> c;
};
}  // namespace
WK_REGISTER(Pair_Record, void) {
  t.Field("a", &Pair_Record::a);
  t.Field("b", &Pair_Record::b);
  t.Field("c", &Pair_Record::c);
}

TEST(JsonRecordTest, KeepsMemberOrderAndRejectsWrongShapes) {
  Pair_Record r{3, 2.5, {7, 8}};
  EXPECT_EQ(JsonRecord::ToJson(r), R"({"a":3,"b":2.5,"c":[7,8]})");
  auto back = JsonRecord::FromJson<Pair_Record>(R"({"a":3,"b":2.5,"c":[7,8]})");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->c, (std::vector<int>{7, 8}));
  for (const char* bad : {R"({"a":3,"b":2.5)", R"({"a":"3","b":2.5,"c":[]})", R"({"a":3,"c":[]})", R"([1,2])", ""}) {
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson<Pair_Record>(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty());
  }
}
