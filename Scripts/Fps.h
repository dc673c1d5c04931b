// Frame-rate display: measures every 0.1 s of real time and draws "FPS: n" in the overlay.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/GuiDrawer.h"

class Fps : public Component, public GuiDrawer {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  // The label as drawn, e.g. "FPS: 60".
  const char* label() const { return label_; }

  float count = 0;

 private:
  void Measure();
  bool started_ = false;
  double nextSample_ = 0;
  char label_[32] = "FPS: 0";
};
