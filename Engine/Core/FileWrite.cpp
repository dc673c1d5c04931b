// Whole-file replacement through a part file.
#include "Engine/Core/FileWrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Appends the runs in order to the part file, flushes and syncs it, and renames it only after that
// has worked, so the new name comes after the data. Each failure goes through one lambda, which
// fills error and removes the part file.
bool ReplaceFile(const std::string& path, std::initializer_list<ByteRun> parts, std::string* error) {
  const std::string temp = path + ".part";
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + " (" + std::strerror(err) + ")";
    std::remove(temp.c_str());
    return false;
  };
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return fail("cannot write " + temp, errno);
  bool wrote = true;
  for (const ByteRun& part : parts)
    wrote = wrote && (part.size == 0 || std::fwrite(part.data, 1, part.size, f) == part.size);
  const bool flushed = wrote && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  // Read before fclose, which can set errno itself.
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !flushed || !closed) return fail("cannot write " + temp, saved);
  if (std::rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot rename " + temp + " to " + path, errno);
  return true;
}
