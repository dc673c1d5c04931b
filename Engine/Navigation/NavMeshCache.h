// A navigation mesh cache file: a small header (magic, format, hash of the
// build inputs, data size and checksum) followed by the Detour tile data. A file that is
// missing, stale or damaged in any way simply reads as "no cache".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NavMeshCache {
 public:
  // Fills `data` and returns true only when the file exists, is whole and was built from
  // inputs hashing to `inputHash`.
  static bool Read(const std::string& path, uint64_t inputHash, std::vector<unsigned char>& data);
  // Writes through a temporary file and a rename, so a crash never leaves half a cache.
  static bool Write(const std::string& path, uint64_t inputHash, const std::vector<unsigned char>& data);
};
