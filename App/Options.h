// What the command line asked for; shared by the run modes of the executable.
#pragma once

#include <cstdint>
#include <string>

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  float seconds = -1.0f;       // stop after this much game time; < 0 runs until quit
  uint32_t seed = 1;
  std::string savePath;        // settings store file; empty: the user's data directory
  std::string contentDir;      // authored data; empty: the repository's Content/
  std::string screenshotPath;  // write a PNG after `screenshotAt` seconds of game time
  float screenshotAt = 0.0f;
  float speed = 1.0f;          // game-time multiplier of headless runs
  std::string scene = "Loading";
  bool navDebug = false;       // draw the navigation mesh and agent paths
  std::string analytics;       // analytics file; empty: analytics.jsonl beside the save; "off": none
  int width = 540;
  int height = 960;
};
