// Something that draws through the immediate-mode overlay: OnGUI runs once per drawn frame,
// during the overlay pass, and calls Overlay::DrawTexture / Overlay::Label.
#pragma once

class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void OnGUI() = 0;
};
