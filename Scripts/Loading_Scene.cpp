// Loading_Scene: bar fill and the switch to "GamePlay".
#include "Loading_Scene.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"

// Awake starts two things of equal length, a linear tween of the bar to 1 and the inherited timer,
// so the bar is full about when TimerFunc changes the scene.
WK_REGISTER(Loading_Scene, Timer_Update) {
  t.Field("_FillBar", &Loading_Scene::_FillBar);
  t.Field("_Speed", &Loading_Scene::_Speed).Min(0);
  t.Operation("TimerFunc", &Loading_Scene::TimerFunc);
}

void Loading_Scene::Awake() {
  if (_FillBar) {
    Tween::Pause(_FillBar);
    Image* bar = _FillBar;
    Tween::To(
        bar, [bar] { return bar->GetFillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1.0f, _Speed)
        .SetEase(Ease::Linear);
  }
  // Set even without a bar, so a missing image does not hold back the scene change.
  SetTimer(_Speed);
}

void Loading_Scene::OnDisable() {
  if (_FillBar) Tween::Pause(_FillBar);
}

void Loading_Scene::TimerFunc() { world()->LoadScene("GamePlay"); }
