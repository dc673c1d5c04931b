// The game's debug printer, switched off: diagnostic messages are accepted and discarded.
#pragma once

#include <string_view>

#include "Engine/Core/Color.h"

struct Logs {
  static void Print(std::string_view /*message*/, Color /*c*/ = Color(1, 1, 1, 1)) {}
};
