// The sign that the game stands still: while shown, the screen is dimmed and "PAUSED" sits in
// its middle, over everything else. The window shows it while it has lost focus.
//
//   PauseOverlay pause;               // registers itself with the overlay pass
//   pause.shown = window.paused();    // each frame, before drawing
#pragma once

#include "Engine/UI/GuiDrawer.h"
#include "Engine/UI/UITexture.h"

class PauseOverlay : public GuiDrawer {
 public:
  PauseOverlay();
  ~PauseOverlay() override;
  PauseOverlay(const PauseOverlay&) = delete;
  PauseOverlay& operator=(const PauseOverlay&) = delete;

  void OnGUI() override;

  bool shown = false;

 private:
  UITexture dim_;
};
