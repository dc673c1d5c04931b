// Whole-file replacement through a part file, and writing through to pipes and devices.
#include "Engine/Core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Opening a pipe for writing without blocking fails with ENXIO when nobody reads it; the system's
// own text for that code would not mention a reader.
std::string Reason(int err) {
  return err == ENXIO ? "no process reads the pipe" : std::strerror(err);
}

// The file a symbolic link leads to (the link itself when it leads nowhere yet).
std::string Followed(const std::string& path) {
  struct stat st {};
  // lstat examines the link itself, where stat would already have followed it.
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// There is no part file here, so runs written before a failure have already reached the target.
bool WriteThrough(const std::string& path, std::initializer_list<ByteRun> parts, std::string* error) {
  const int fd = OpenOutput(path);
  if (fd < 0) {
    if (error) *error = "cannot write " + path + " (" + Reason(errno) + ")";
    return false;
  }
  bool wrote = true;
  // The first failure skips the remaining runs, which keeps its errno intact for the line below.
  for (const ByteRun& part : parts) wrote = wrote && WriteAll(fd, part.data, part.size);
  const int saved = errno;
  const bool closed = close(fd) == 0;
  if (!wrote || !closed) {
    if (error) *error = "cannot write " + path + " (" + Reason(wrote ? errno : saved) + ")";
    return false;
  }
  return true;
}

}  // namespace

int OpenOutput(const std::string& path, bool append) {
  // Non-blocking only for the open: a pipe without a reader fails at once instead of hanging.
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC) | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  // Back to blocking mode, so that a full pipe makes write wait; otherwise WriteAll would take
  // EAGAIN for a failure.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// If write accepts 4 of 10 bytes, `p` moves on by 4 and the loop offers the other 6. A size of 0
// succeeds without touching `data`.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so one is supplied for callers that report it.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReplaceFile(const std::string& requested, std::initializer_list<ByteRun> parts, std::string* error) {
  const std::string path = Followed(requested);
  struct stat st {};
  // A failing stat, as for a file that does not exist yet, falls through to the part file.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      if (error) *error = "cannot write " + path + " (it is a directory)";
      return false;
    }
    return WriteThrough(path, parts, error);
  }
  // Being in the same directory keeps both names on one file system, which rename requires.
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
  // fflush hands the stdio buffer to the kernel and only then can fsync push it to disk; both come
  // before the rename.
  const bool flushed = wrote && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !flushed || !closed) return fail("cannot write " + temp, saved);
  if (std::rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot rename " + temp + " to " + path, errno);
  return true;
}
