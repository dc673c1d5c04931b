// Light: registration with the renderer.
#include "Engine/Render/Light.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Makes colour and intensity settable as fields and has the renderer track the light from OnEnable
// until OnDisable, which tolerates a missing renderer.
WK_REGISTER(Light, Component) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
}

void Light::OnEnable() { world()->Service<Renderer>().Track(this); }

void Light::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
