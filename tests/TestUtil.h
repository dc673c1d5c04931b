// Small helpers shared by the tests: scratch files and reading them, loading a scene of the
// content, stepping a world.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Content.h"

// A fresh path under the build's scratch directory (or /tmp), unique per call.
inline std::string ScratchPath(const std::string& name) {
  static int counter = 0;
  const char* base = std::getenv("WK_TEST_TMP");
  std::string dir = base ? base : "/tmp";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) dir = "/tmp";
  std::string path = dir + "/" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + name;
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  return path;
}

// The whole content of a file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every component of a kind in the world, templates included, in object order.
template <class T>
std::vector<T*> All(World& world) {
  std::vector<T*> out;
  for (GameObject* o : world.objects())
    if (T* c = o->GetComponent<T>()) out.push_back(c);
  return out;
}

inline void StepFrames(World& world, int frames, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

// Loads `scene` of the repository's Content/ into `world`, which then loads later scenes the
// same way.
inline void LoadContentScene(World& world, const std::string& scene) {
  world.Service<AssetDatabase>().SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  world.SetSceneLoader(
      [](World& w, const std::string& name) { w.Service<AssetDatabase>().LoadScene(w, name); });
  world.LoadSceneNow(scene);
}
