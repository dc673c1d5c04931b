// The real gameplay scene started headless from a save at a tutorial step (with the progression
// that goes with it), for the tutorial's tests on the real scene.
#pragma once

#include <functional>
#include <string>

#include "App/Session.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "TestUtil.h"

// A scratch store `file` at tutorial step `step`; `more` sets other saved values too.
inline std::string SaveAtTutorialStep(const char* file, int step, const std::function<void()>& more = {}) {
  const std::string save = ScratchPath(file);
  SettingsStore store(save);
  SettingsStore::SetCurrent(&store);
  GameData::Set_Tutorial(step);
  GameData::Set_Progression(step);
  if (more) more();
  SettingsStore::SetCurrent(nullptr);
  return save;
}

struct TutorialScene {
  TutorialScene(const char* file, int step, const std::function<void()>& more = {})
      : session(HeadlessGamePlay(SaveAtTutorialStep(file, step, more), false, 7)) {
    started = session.Start() == 0;
    if (!started) return;
    for (GameObject* o : session.world().objects())
      if ((tutorial = o->GetComponent<Tutorial_Manager>())) break;
  }
  // Plays `n` frames of 1/60 s; false when one failed.
  bool Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      if (!session.StepFrame(1.0f / 60.0f)) return false;
    }
    return true;
  }
  bool Seconds(float s) { return Frames(static_cast<int>(s * 60)); }

  Session session;
  bool started = false;
  Tutorial_Manager* tutorial = nullptr;
};
