// Loading_Scene: bar fill and the switch to "GamePlay".
#include "Loading_Scene.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Sprite.h"

WK_REGISTER(Loading_Scene, Timer_Update) {
  t.Field("_FillBar", &Loading_Scene::_FillBar);
  t.Field("_Speed", &Loading_Scene::_Speed).Min(0);
  t.Field("_Prepare", &Loading_Scene::_Prepare);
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

// Once the bar is on screen, the gameplay scene's first frame is got ready a piece per frame:
// the renderer's shaders and text atlases, then the pictures. A headless run never draws, so
// nothing happens there.
void Loading_Scene::Update() {
  Timer_Update::Update();
  Renderer* renderer = world()->FindService<Renderer>();
  if (!renderer || !renderer->hasDrawn()) return;
  if (!_RendererAsked) {
    renderer->PrepareNextFrames();
    _RendererAsked = true;
    return;
  }
  if (_Prepared >= _Prepare.size()) return;
  Sprite* sprite = _Prepare[_Prepared++];
  if (sprite && sprite->texture()) sprite->texture()->GLName();
}

void Loading_Scene::OnDisable() {
  if (_FillBar) Tween::Pause(_FillBar);
}

void Loading_Scene::TimerFunc() {
  world()->LoadScene("GamePlay");
}
