// Test entry: quiet engine logs, a scratch directory for settings stores.
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Log::SetQuiet(true);
  return RUN_ALL_TESTS();
}
