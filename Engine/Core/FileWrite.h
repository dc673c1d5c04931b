// Writing a whole file so that a crash or a full disk never leaves half of it: the bytes go to
// <path>.part, reach the disk, and the part file is renamed over `path`. Either the old file
// stays as it was or the new one is complete.
//
//   ReplaceFile(path, {{&header, sizeof header}, {data.data(), data.size()}}, &error);
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

struct ByteRun {
  const void* data;
  std::size_t size;
};

// `parts` one after another. False with the reason in `error` (when given); the part file is
// then removed.
bool ReplaceFile(const std::string& path, std::initializer_list<ByteRun> parts, std::string* error = nullptr);
