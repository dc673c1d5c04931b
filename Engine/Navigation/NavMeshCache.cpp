// Reading and writing the navigation mesh cache file.
#include "Engine/Navigation/NavMeshCache.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Engine/Core/FileWrite.h"
#include "Engine/Navigation/NavMeshBuilder.h"

namespace {

// Stores one block of tile data behind a fixed 40-byte header. Write fills the header and passes
// both pieces to ReplaceFile; Read tests the header before reserving memory, then the data's
// length and checksum. Both go through the same Header layout and Checksum, so a change to either
// stops existing files from matching.
constexpr char kMagic[8] = {'W', 'K', 'N', 'A', 'V', 'M', 'S', 'H'};

struct Header {
  char magic[8];
  uint32_t format;
  // Fills the four bytes before the 8-byte fields, so no uninitialised padding reaches the file.
  uint32_t reserved;
  uint64_t inputHash;
  uint64_t dataSize;
  uint64_t dataChecksum;
};

uint64_t Checksum(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Tile data never gets near this; a larger size field means the header is garbage.
constexpr uint64_t kMaxData = 512ull * 1024 * 1024;

}  // namespace

bool NavMeshCache::Read(const std::string& path, uint64_t inputHash, std::vector<unsigned char>& data) {
  data.clear();
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  Header h;
  if (std::fread(&h, sizeof h, 1, f.get()) != 1) return false;
  // The size is bounded before the resize, so a damaged field cannot cause a huge allocation.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != NavMeshBuilder::kFormatVersion ||
      h.inputHash != inputHash || h.dataSize == 0 || h.dataSize > kMaxData)
    return false;
  data.resize(static_cast<size_t>(h.dataSize));
  // The data must end exactly at the end of the file: with dataSize 100, 99 or 101 bytes after the
  // header both fail.
  if (std::fread(data.data(), 1, data.size(), f.get()) != data.size() || std::fgetc(f.get()) != EOF ||
      Checksum(data.data(), data.size()) != h.dataChecksum) {
    data.clear();
    return false;
  }
  return true;
}

bool NavMeshCache::Write(const std::string& path, uint64_t inputHash,
                         const std::vector<unsigned char>& data) {
  Header h;
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = NavMeshBuilder::kFormatVersion;
  h.reserved = 0;
  h.inputHash = inputHash;
  h.dataSize = data.size();
  h.dataChecksum = Checksum(data.data(), data.size());
  return ReplaceFile(path, {{&h, sizeof h}, {data.data(), data.size()}});
}
