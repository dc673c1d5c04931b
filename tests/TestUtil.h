// Small helpers shared by the tests: scratch files and stepping a world.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/World.h"

// A fresh path under the build's scratch directory (or /tmp), unique per call.
inline std::string ScratchPath(const std::string& name) {
  static int counter = 0;
  const char* base = std::getenv("WK_TEST_TMP");
  std::string dir = base ? base : "/tmp";
  std::string cmd = "mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) dir = "/tmp";
  std::string path = dir + "/" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + name;
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  return path;
}

inline void StepFrames(World& world, int frames, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}
