// Loading_Scene: bar fill and the switch to "GamePlay".
#include "Loading_Scene.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

WK_REGISTER(Loading_Scene, Timer_Update) {
  t.Field("_Speed", &Loading_Scene::_Speed);
  t.Operation("TimerFunc", &Loading_Scene::TimerFunc);
}

void Loading_Scene::Awake() { SetTimer(_Speed); }

void Loading_Scene::OnDisable() {}

void Loading_Scene::TimerFunc() { world()->LoadScene("GamePlay"); }
