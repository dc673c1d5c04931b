// Whole-file replacement: the new bytes or the old file, never a half, and no part file left;
// pipes and devices written through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "Engine/Core/FileWrite.h"
#include "TestUtil.h"

TEST(FileWrite, ReplacesTheWholeFileOrLeavesItAsItWas) {
  const std::string path = ScratchPath("replaced.bin");
  ASSERT_TRUE(ReplaceFile(path, {{"old", 3}}));
  const char head[] = "ab";
  const std::string tail(5000, 'z');
  std::string error;
  ASSERT_TRUE(ReplaceFile(path, {{head, 2}, {nullptr, 0}, {tail.data(), tail.size()}}, &error)) << error;
  EXPECT_EQ(ReadFileBytes(path), "ab" + tail);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  // A directory stands where the part file would go: nothing is written and the file stays.
  std::filesystem::create_directory(path + ".part");
  EXPECT_FALSE(ReplaceFile(path, {{"new", 3}}, &error));
  EXPECT_NE(error.find("cannot write " + path + ".part"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(path), "ab" + tail);
  std::filesystem::remove(path + ".part");

  // No folder for it at all.
  EXPECT_FALSE(ReplaceFile(path + ".missing/file", {{"x", 1}}, &error));
  EXPECT_FALSE(error.empty());
}

namespace {
bool IsFifo(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
// A null (1, 3) or full (1, 7) device of the test's own, so that a writer that replaced its
// target could never take the system's /dev/null; false where devices cannot be made.
bool MakeDevice(const std::string& path, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, minor)) == 0;
}
}  // namespace

// Renaming a part file over a pipe or a device would put a plain file in its place.
TEST(FileWrite, PipesAndDevicesAreWrittenThroughAndTheirFailuresReported) {
  std::string error;
  const std::string null = ScratchPath("null.dev"), full = ScratchPath("full.dev");
  if (MakeDevice(null, 3) && MakeDevice(full, 7)) {
    ASSERT_TRUE(ReplaceFile(null, {{"abc", 3}}, &error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(null.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced by a file";
    EXPECT_FALSE(std::filesystem::exists(null + ".part"));
    // A full device is a failure, named, not a success.
    EXPECT_FALSE(ReplaceFile(full, {{"abc", 3}}, &error));
    EXPECT_NE(error.find("cannot write " + full + " (No space left on device)"), std::string::npos) << error;
    ASSERT_EQ(stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }

  const std::string fifo = ScratchPath("out.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // No reader: refused at once rather than waiting for one for ever.
  EXPECT_FALSE(ReplaceFile(fifo, {{"abc", 3}}, &error));
  EXPECT_NE(error.find("no process reads the pipe"), std::string::npos) << error;

  // A reader gets every byte and the pipe stays a pipe.
  const std::string tail(100000, 'q');  // more than a pipe holds at once
  std::string received;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
    close(fd);
  });
  bool ok = false;
  for (int attempt = 0; attempt < 200 && !ok; ++attempt) {  // until the reader has opened its end
    ok = ReplaceFile(fifo, {{"head", 4}, {tail.data(), tail.size()}}, &error);
    if (!ok) usleep(5000);
  }
  reader.join();
  EXPECT_TRUE(ok) << error;
  EXPECT_TRUE(received == "head" + tail) << received.size() << " bytes arrived";
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_FALSE(std::filesystem::exists(fifo + ".part"));
}

TEST(FileWrite, ALinkIsFollowedAndStaysALink) {
  const std::string target = ScratchPath("target.bin");
  const std::string link = ScratchPath("link.bin");
  ASSERT_TRUE(ReplaceFile(target, {{"old", 3}}));
  std::filesystem::create_symlink(target, link);
  std::string error;
  ASSERT_TRUE(ReplaceFile(link, {{"new", 3}}, &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(target), "new");
}
