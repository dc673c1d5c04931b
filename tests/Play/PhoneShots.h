// Pictures of a play test's moments at two phone sizes, kept only when the test's environment
// variable names a folder: <dir>/<name>_540x960.png and <name>_1080x2400.png.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>

#include "App/Window.h"

inline void ShotAtPhoneSizes(World& world, const char* folderVariable, const std::string& name) {
  const char* dir = std::getenv(folderVariable);
  if (!dir) return;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}})
    RenderToPng(world, w, h,
                std::string(dir) + "/" + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
}
