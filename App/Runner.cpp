// Command line, start-up and the headless run of the wildkeeper executable.
#include "App/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "App/Options.h"
#include "App/Session.h"
#include "Engine/Core/Log.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: wildkeeper [options]\n"
      "  --headless          run without a window (fixed frame time)\n"
      "  --autoplay          let the bot play through the on-screen joystick\n"
      "  --seconds S         stop after S seconds of game time\n"
      "  --seed N            seed of the random generator (default 1)\n"
      "  --save PATH         settings store file (default: the user's data directory)\n"
      "  --content DIR       authored data (default: the repository's Content/)\n"
      "  --screenshot FILE   write a PNG of the game after --at S seconds (offscreen)\n"
      "  --at S              game time of the screenshot (default 0)\n"
      "  --speed K           game-time multiplier of headless runs (default 1)\n"
      "  --scene NAME        first scene (default Loading)\n"
      "  --size WxH          window or screenshot size (default 540x960)\n"
      "  --navdebug          draw the navigation mesh and agent paths (F3 toggles it)\n"
      "  --analytics PATH    analytics events file, or off (default: analytics.jsonl beside the save)\n");
}

bool ParseFloat(const char* s, float* out) {
  char* end = nullptr;
  const float v = std::strtof(s, &end);
  if (!end || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseArgs(int argc, char** argv, AppOptions* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](const char** value) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "wildkeeper: %s needs a value\n", a.c_str());
        return false;
      }
      *value = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--navdebug") {
      o->navDebug = true;
    } else if (a == "--autoplay") {
      o->autoplay = true;
    } else if (a == "--seconds") {
      if (!next(&v) || !ParseFloat(v, &o->seconds)) return false;
    } else if (a == "--seed") {
      if (!next(&v)) return false;
      o->seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (a == "--save") {
      if (!next(&v)) return false;
      o->savePath = v;
    } else if (a == "--content") {
      if (!next(&v)) return false;
      o->contentDir = v;
    } else if (a == "--screenshot") {
      if (!next(&v)) return false;
      o->screenshotPath = v;
    } else if (a == "--at") {
      if (!next(&v) || !ParseFloat(v, &o->screenshotAt)) return false;
    } else if (a == "--speed") {
      if (!next(&v) || !ParseFloat(v, &o->speed) || o->speed <= 0) return false;
    } else if (a == "--scene") {
      if (!next(&v)) return false;
      o->scene = v;
    } else if (a == "--size") {
      if (!next(&v) || std::sscanf(v, "%dx%d", &o->width, &o->height) != 2 || o->width <= 0 || o->height <= 0)
        return false;
    } else if (a == "--analytics") {
      if (!next(&v)) return false;
      o->analytics = v;
    } else if (a == "--help" || a == "-h") {
      PrintUsage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "wildkeeper: unknown option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int RunWildkeeper(int argc, char** argv) {
  AppOptions options;
  if (!ParseArgs(argc, argv, &options)) {
    PrintUsage();
    return 2;
  }
  Session session(options);
  const int rc = session.Start();
  if (rc != 0) return rc;
  return session.Run();
}
