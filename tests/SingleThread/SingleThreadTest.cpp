// The store and the analytics writer as the web build compiles them (WK_SINGLE_THREADED): no
// thread is started, every set still reaches the file before it returns, and the WAL keeps
// its bound from checkpoints between frames, or at once in a storm of sets with no frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Engine/Services/Analytics.h"
#include "Engine/Storage/SettingsStore.h"

namespace {

std::string Scratch(const std::string& name) {
  const char* base = std::getenv("WK_TEST_TMP");
  const std::string dir = std::string(base ? base : "/tmp") + "/single-thread";
  ::mkdir(std::string(base ? base : "/tmp").c_str(), 0755);
  ::mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/" + name;
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  return path;
}

int ThreadCount() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ++n;
    ::closedir(d);
  }
  return n;
}

long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

TEST(SingleThreadStore, StartsNoThreadAndBoundsTheWalInAStormAndBetweenFrames) {
  const std::string path = Scratch("storm.db");
  const int threadsBefore = ThreadCount();
  SettingsStore store(path);
  EXPECT_EQ(ThreadCount(), threadsBefore) << "a thread aborts a page without cross-origin isolation";
  // A storm: twenty thousand sets and no frame between them.
  long largest = 0;
  for (int i = 0; i < 20000; ++i) {
    store.SetString("Key" + std::to_string(i % 400), std::string(200, static_cast<char>('a' + i % 26)));
    if (i % 250 == 0) largest = std::max(largest, FileSize(path + "-wal"));
  }
  EXPECT_LE(largest, 4L << 20) << "the WAL grew past its bound";
  EXPECT_GT(largest, 0);
  // Between frames, after the writes paused: the WAL is copied over and started again.
  ::usleep(150000);
  store.CheckpointIfDue();
  EXPECT_LT(FileSize(path + "-wal"), 64 << 10);
  store.SetInt("After", 1);
  EXPECT_EQ(store.GetInt("After"), 1);
}

TEST(SingleThreadStore, EverySetOfAKilledGameIsThereOnTheNextStart) {
  const std::string path = Scratch("killed.db");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore store(path);
    for (int i = 0; i < 600; ++i) {
      {
        SettingsStore::Batch batch(&store);  // a payment and what it buys, as the game makes them
        store.SetInt("Paid" + std::to_string(i), i);
        store.SetString("Record" + std::to_string(i % 7), std::to_string(i));
      }
      if (i % 5 == 4) store.CheckpointIfDue();  // a frame ends
    }
    ::_exit(0);  // killed: no destructor, no final checkpoint
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  SettingsStore reopened(path);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(reopened.GetInt("Paid" + std::to_string(i), -1), i) << i;
  for (int r = 0; r < 7; ++r) {
    const int last = 599 - ((599 - r) % 7);
    EXPECT_EQ(reopened.GetString("Record" + std::to_string(r)), std::to_string(last));
  }
}

TEST(SingleThreadAnalytics, EachEventIsInTheFileWhenSendReturnsAndNoThreadRuns) {
  const std::string path = Scratch("analytics.jsonl");
  const int threadsBefore = ThreadCount();
  {
    JsonLinesFileSink sink(path);
    EXPECT_EQ(ThreadCount(), threadsBefore);
    AnalyticsEvent e;
    e.name = "Tutorial:Start:0";
    sink.Write(e);
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "written at once, without a Flush";
    EXPECT_NE(line.find("\"name\":\"Tutorial:Start:0\""), std::string::npos) << line;
  }
  // A file that cannot be opened drops the events, counts them and stops nothing.
  JsonLinesFileSink broken("/nonexistent-dir/wildkeeper/analytics.jsonl");
  AnalyticsEvent e;
  broken.Write(e);
  broken.Write(e);
  broken.Flush();
  EXPECT_EQ(broken.droppedLines(), 2);
}

}  // namespace
