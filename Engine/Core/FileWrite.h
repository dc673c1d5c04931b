// Writing a whole file so that a crash or a full disk never leaves half of it: the bytes go to
// <path>.part, reach the disk, and the part file is renamed over `path`. Either the old file
// stays as it was or the new one is complete.
//
// A path that names something other than a regular file (a pipe, /dev/null, a terminal) is
// written through instead: renaming over it would replace the device or the pipe with a plain
// file. A symbolic link is followed, so the file it points at is replaced and the link stays.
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
// then removed. A pipe that no process reads is a failure, not a wait.
bool ReplaceFile(const std::string& path, std::initializer_list<ByteRun> parts, std::string* error = nullptr);

// Opens `path` for writing from its start (created or emptied when it is a regular file; kept
// and written at its end with `append`) the way an output of the program is written through: a
// pipe opens only when a process reads it, and is not waited for. Returns the descriptor, or -1
// with errno set (ENXIO: a pipe without a reader; EISDIR: a directory).
int OpenOutput(const std::string& path, bool append = false);
// Writes all of `size` bytes to `fd`, resuming after signals and short writes.
bool WriteAll(int fd, const void* data, std::size_t size);
