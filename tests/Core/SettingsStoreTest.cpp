// The settings store: kinds, defaults, persistence and files it must not touch.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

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

// A child process writes, then is killed at `killAt`; the parent reads what reached the file.
// Kill points: 0 inside an inner Batch, 1 after the inner Batch ended but inside the outer one,
// 2 after the outer Batch ended.
static std::string KilledBatchWriter(const std::string& path, int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    auto* s = new SettingsStore(path);  // never closed: the process is killed
    s->SetInt("Before", 1);
    {
      SettingsStore::Batch outer(s);
      s->SetInt("Currency", 10);
      {
        SettingsStore::Batch inner(s);
        s->SetString("Upgrade11", "{\"index\":1}");
        if (s->GetString("Upgrade11") != "{\"index\":1}") _exit(7);  // reads see the batch at once
        if (killAt == 0) raise(SIGKILL);
      }
      if (killAt == 1) raise(SIGKILL);
    }
    if (killAt == 2) raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSIGNALED(status)) return "child ended with status " + std::to_string(status);
  SettingsStore again(path);
  return again.Dump();
}

TEST(SettingsStoreTest, BatchCommitsAllItsKeysOrNone) {
  const std::string none = "Before=1\n";
  const std::string all = "Before=1\nCurrency=10\nUpgrade11={\"index\":1}\n";
  const struct {
    int killAt;
    std::string expected;
  } cases[] = {{0, none}, {1, none}, {2, all}};
  for (const auto& c : cases)
    EXPECT_EQ(KilledBatchWriter(ScratchPath("batch.db"), c.killAt), c.expected) << c.killAt;
  SettingsStore::Batch noStore(nullptr);  // game code without a store open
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
  for (const char* bad :
       {R"({"a":3,"b":2.5)", R"({"a":"3","b":2.5,"c":[]})", R"({"a":3,"c":[]})", R"([1,2])", ""}) {
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson<Pair_Record>(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty());
  }
}
