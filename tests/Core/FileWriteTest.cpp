// Whole-file replacement: the new bytes or the old file, never a half, and no part file left.
#include <gtest/gtest.h>

#include <filesystem>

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
