// PauseOverlay: a translucent veil and a centred label through the immediate-mode overlay.
#include "Engine/UI/PauseOverlay.h"

#include <algorithm>

#include "Engine/Core/Color.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Font.h"
#include "Engine/UI/Overlay.h"

namespace {

// One premultiplied pixel: black at 55% cover, stretched over the screen.
std::vector<uint8_t> DimPixel() {
  return {0, 0, 0, 140};
}

}  // namespace

PauseOverlay::PauseOverlay() : dim_(1, 1, DimPixel(), false) {
  Overlay::Add(this);
}

PauseOverlay::~PauseOverlay() {
  Overlay::Remove(this);
}

void PauseOverlay::OnGUI() {
  if (!shown) return;
  const float w = static_cast<float>(Input::screenWidth());
  const float h = static_cast<float>(Input::screenHeight());
  Overlay::SetDepth(-100);  // over every other drawer
  Overlay::DrawTexture(Rect(0, 0, w, h), &dim_);
  // Sized from the shorter side, as the canvases are, so it reads alike at every window size.
  const int size = std::max(16, static_cast<int>(std::min(w, h) * 0.09f));
  const float textWidth = Font::Regular().LineWidth("PAUSED", static_cast<float>(size)) + 2.0f;
  Overlay::Label(Rect((w - textWidth) * 0.5f, (h - size) * 0.5f, textWidth, size * 1.4f), "PAUSED", size,
                 Color(1, 1, 1, 1));
}
