// A surface look: base colour and optional emission. Authored as an asset
// ({"type": "Material", "color": "#aabbcc", "emission": "#000000"}) and shared by every renderer
// that names it; swapping a renderer's material (a prop's hit flash) is a pointer change.
#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Reflect/Asset.h"

class Material : public Asset {
 public:
  Color color{1, 1, 1, 1};
  // Added after lighting, so flashes and glowing cash read at any time of day.
  Color emission{0, 0, 0, 1};
};
