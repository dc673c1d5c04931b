// The settings store: kinds, defaults, persistence and files it must not touch.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Engine/Core/Log.h"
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
// The message of opening `path` as a user without root's rights (a read-only directory is not
// read-only to root); "skip" where no such user can be had.
std::string OpenMessageWithoutRoot(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return "skip";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    std::string message = "opened";
    try {
      SettingsStore s(path);
    } catch (const StoreError& e) {
      message = e.what();
    }
    if (write(fds[1], message.data(), message.size()) < 0) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  std::string message;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 77 ? "skip" : message;
}
}  // namespace

// Each refusal names the path and what is wrong with it, not SQLite's "unable to open database
// file" or a "No such file" for a file that was to be made.
TEST(SettingsStoreTest, AStoreThatCannotBeOpenedSaysWhatIsWrongWithWhichPath) {
  char tmpl[] = "/tmp/wk-store-XXXXXX";  // reachable by the unprivileged child
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  chmod(root.c_str(), 0755);
  const std::string ro = root + "/ro", roFull = root + "/ro-with-store";
  mkdir(ro.c_str(), 0755);
  mkdir(roFull.c_str(), 0755);
  {
    SettingsStore made(roFull + "/s.db");  // closed: no -wal or -shm is left beside it
    made.SetInt("Level", 3);
  }
  chmod((roFull + "/s.db").c_str(), 0666);
  ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0666), 0);
  chmod(ro.c_str(), 0555);
  chmod(roFull.c_str(), 0555);
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {root, "the settings store path " + root + " is a directory"},
      {root + "/pipe",
       "the settings store path " + root + "/pipe is not a regular file (a pipe or a device)"},
      {"/dev/null", "the settings store path /dev/null is not a regular file"},
      {root + "/missing/s.db", "cannot create the settings store " + root + "/missing/s.db: its directory " +
                                   root + "/missing does not exist"},
      {ro + "/s.db",
       "cannot create the settings store " + ro + "/s.db: the directory " + ro + " is read-only"},
      {roFull + "/s.db", "the settings store " + roFull + "/s.db cannot be opened: its directory " + roFull +
                             " is read-only (Permission denied), and the store needs to create " + roFull +
                             "/s.db-wal"},
  };
  for (const Case& c : cases) {
    const std::string message = OpenMessageWithoutRoot(c.path);
    if (message == "skip") GTEST_SKIP() << "no unprivileged user to open the stores as";
    EXPECT_NE(message.find(c.message), std::string::npos) << c.path << " gave: " << message;
  }
  chmod(ro.c_str(), 0755);
  chmod(roFull.c_str(), 0755);
  std::filesystem::remove_all(root);
}

// SQLite drops a log whose database is gone without a word; the player must hear that the
// progress in it is lost, and the log is kept.
TEST(SettingsStoreTest, ALogWithoutItsDatabaseIsKeptAsideAndItsLossSaid) {
  const std::string path = ScratchPath("gone.db");
  const std::string log(4096, 'w');
  std::ofstream(path + "-wal", std::ios::binary) << log;
  std::vector<std::string> lines;
  Log::SetSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
  {
    SettingsStore s(path);
    EXPECT_TRUE(s.SavedEntries().empty());
  }
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("settings store " + path +
                          ": the database file is missing but its write-ahead log is "
                          "there (4096 bytes); the progress it held is lost"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(ReadFileBytes(path + "-wal.orphaned"), log);

  // A store with its database says nothing of its log.
  lines.clear();
  Log::SetSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
  { SettingsStore again(path); }
  Log::SetSink(nullptr);
  EXPECT_TRUE(lines.empty());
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

namespace {
long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// Hours of play write tens of thousands of values; the checkpointer must keep copying them into
// the database file and starting the WAL over, so the WAL stays small and the file itself holds
// the progress. Both in frames of writes and in a storm of sets with no pause at all, where a
// checkpoint never catches up on its own.
TEST(SettingsStoreTest, WalStaysSmallAndTheDatabaseFileHoldsTheProgress) {
  const struct {
    const char* pattern;
    int writes;
    int pauseEvery;  // writes between pauses of half a millisecond; 0: none
  } cases[] = {
      // 20 writes a frame, frames a thirtieth of real ones: far busier than play.
      {"frames", 12000, 20},
      {"storm", 30000, 0},
  };
  for (const auto& c : cases) {
    const std::string path = ScratchPath("wal.db");
    SettingsStore s(path);
    long largestWal = 0;
    for (int i = 0; i < c.writes; ++i) {
      s.SetString("Key" + std::to_string(i % 40), std::string(200, static_cast<char>('a' + i % 26)));
      if (c.pauseEvery && i % c.pauseEvery == c.pauseEvery - 1)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      if (i % 500 == 499) largestWal = std::max(largestWal, FileSize(path + "-wal"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the checkpointer's next turn
    largestWal = std::max(largestWal, FileSize(path + "-wal"));
    EXPECT_LT(largestWal, 8L << 20) << c.pattern << ": the WAL grows without bound";
    EXPECT_GT(FileSize(path), 8192) << c.pattern
                                    << ": the database file holds nothing; all progress lives in the WAL";
  }
}

// The checkpointer starts the WAL over again and again during a storm of sets (two commits per
// step here, so 2,000 steps already fill the WAL once); a kill at any moment of it keeps every
// set that had returned.
TEST(SettingsStoreTest, KillDuringAStormOfSetsKeepsEverySetThatReturned) {
  for (const int killAtStep : {700, 4000, 12000}) {
    const std::string path = ScratchPath("storm.db");
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFd[0]);
      auto* s = new SettingsStore(path);  // never closed: the process is killed
      for (int i = 1;; ++i) {
        s->SetInt("Animal" + std::to_string(i % 50), i);
        s->SetInt("Count", i);
        if (write(pipeFd[1], &i, sizeof i) != sizeof i) _exit(2);  // step i has returned
      }
    }
    close(pipeFd[1]);
    int returned = 0;
    for (int i = 0; returned < killAtStep && read(pipeFd[0], &i, sizeof i) == sizeof i;) returned = i;
    kill(child, SIGKILL);  // the child is a few steps further by now
    for (int i = 0; read(pipeFd[0], &i, sizeof i) == sizeof i;) returned = i;
    close(pipeFd[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_GE(returned, killAtStep);
    SettingsStore again(path);
    EXPECT_GE(again.GetInt("Count"), returned) << "killed after step " << killAtStep;
    EXPECT_EQ(again.GetInt("Animal" + std::to_string(returned % 50)), returned);
  }
}

// A damaged page inside the key table must not open as a fresh install that then fails every write.
TEST(SettingsStoreTest, DamagedPageIsReportedAndTheFileLeftUntouched) {
  const std::string path = ScratchPath("torn.db");
  {
    SettingsStore s(path);
    SettingsStore::Batch batch(&s);
    for (int i = 0; i < 3000; ++i) s.SetString("Key" + std::to_string(i), std::string(100, 'x'));
  }  // closed: everything is in the database file now
  ASSERT_GT(FileSize(path), 40 * 4096);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(20 * 4096);  // a page in the middle of the key table
    const std::string garbage(4096, '\xA5');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  const std::string before = FileBytes(path);
  try {
    SettingsStore s(path);
    FAIL() << "a store with a damaged page opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("left untouched"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileBytes(path), before);
}

// Two games on one store would overwrite each other's progress; the second is refused.
TEST(SettingsStoreTest, SecondProcessOnTheSameStoreIsRefusedNamingThePath) {
  const std::string path = ScratchPath("shared.db");
  SettingsStore first(path);
  first.SetInt("Level", 2);
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::string message = "opened";
    try {
      SettingsStore second(path);
    } catch (const StoreError& e) {
      message = e.what();
    }
    if (write(pipeFd[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipeFd[1]);
  char buf[512] = {};
  const ssize_t n = read(pipeFd[0], buf, sizeof buf - 1);
  close(pipeFd[0]);
  waitpid(child, nullptr, 0);
  const std::string message(buf, n > 0 ? static_cast<size_t>(n) : 0);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("in use"), std::string::npos) << message;
  EXPECT_EQ(first.GetInt("Level"), 2);
}

// A full disk or a file-size limit: the game plays on from memory, the failure shows, the
// file keeps what it had, and the values are saved once the file takes writes again.
TEST(SettingsStoreTest, FailedSavesAreReportedAndRetried) {
  const std::string path = ScratchPath("full.db");
  {
    SettingsStore s(path);
    s.SetString("Currency", "10");
  }
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    SettingsStore s(path);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{0, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);  // no file may grow: the disk is full
    int code = 0;
    for (int i = 0; i < 50; ++i) s.SetString("Currency", std::to_string(100 + i));
    if (!s.saveFailing() || s.lastSaveError().empty()) code |= 1;
    if (s.GetString("Currency") != "149") code |= 2;  // the game goes on from memory
    for (const auto& [k, v] : s.SavedEntries())
      if (k == "Currency" && v != "10") code |= 4;  // the file holds what it had
    setrlimit(RLIMIT_FSIZE, &limit);                // room again
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    s.SetString("Wood", "3");
    if (s.saveFailing()) code |= 8;
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: not reported, 2: value lost in memory, 4: file changed, 8: never retried";
  SettingsStore s(path);
  EXPECT_EQ(s.GetString("Currency"), "149");
  EXPECT_EQ(s.GetString("Wood"), "3");
}

TEST(SettingsStoreTest, WideIntegersAndOddTextStayWhatTheyAre) {
  const std::string path = ScratchPath("odd.db");
  {
    SettingsStore s(path);
    s.SetString("Note", "line one\nInvented=1\r\x01\xff\xfe end");
    s.SetString("Plain", "ok");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "INSERT INTO kv VALUES('Xp', 4294967296)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  SettingsStore s(path);
  EXPECT_EQ(s.GetInt("Xp", -1), -1) << "a 64-bit integer is not cut to 32 bits";
  int64_t wide = 0;
  ASSERT_TRUE(s.GetInt64("Xp", &wide));
  EXPECT_EQ(wide, 4294967296LL);
  const std::string dump = s.Dump();
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 3) << dump;
  EXPECT_EQ(dump.find("\nInvented=1"), std::string::npos) << "a newline in a value invents a key";
  EXPECT_EQ(s.GetString("Note"), "line one\nInvented=1\r\x01\xff\xfe end")
      << "the value itself is kept as stored";
}
