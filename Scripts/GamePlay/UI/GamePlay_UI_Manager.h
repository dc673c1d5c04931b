// The HUD's root component. The scene is drawn once before its components' first frame, when
// the counter panels still stand in the row as authored (eight of them, the animal ones without
// their icons): the HUD's canvas stays hidden until every first frame of the scene has run.
#pragma once

#include "GamePlay/Timer_Update.h"

class Canvas;

class GamePlay_UI_Manager : public Timer_Update {
 public:
  void Awake() override;
  void Start() override;
  void Timer_Complete() override;

  Canvas* _Canvas = nullptr;  // the HUD canvas, optional
};
