// Test entry: quiet engine logs, offscreen video, silent audio, a scratch directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Core/Log.h"

#ifdef WK_NO_LEAK_CHECK
// The GL driver's allocations outlive the process's last frame; see CMakeLists.txt.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef WK_TEST_TMP_DIR
  setenv("WK_TEST_TMP", WK_TEST_TMP_DIR, 0);
  // Caches the engine keeps for the user (navigation meshes) stay in the scratch tree too.
  setenv("XDG_CACHE_HOME", WK_TEST_TMP_DIR "/cache", 1);
#endif
  Log::SetQuiet(true);
  return RUN_ALL_TESTS();
}
