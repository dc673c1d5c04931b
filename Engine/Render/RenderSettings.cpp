// RenderSettings: registration with the renderer.
#include "Engine/Render/RenderSettings.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Exposes the scene's ambient, fog and shadow values as fields and has the renderer track the
// component while it is enabled.
WK_REGISTER(RenderSettings, Component) {
  t.Field("ambientColor", &RenderSettings::ambientColor);
  t.Field("fog", &RenderSettings::fog);
  t.Field("fogColor", &RenderSettings::fogColor);
  t.Field("fogStart", &RenderSettings::fogStart);
  t.Field("fogEnd", &RenderSettings::fogEnd);
  t.Field("groundHeight", &RenderSettings::groundHeight);
  t.Field("shadowStrength", &RenderSettings::shadowStrength);
}

void RenderSettings::OnEnable() { world()->Service<Renderer>().Track(this); }

// The lookup may give null, in which case there is nothing to untrack from.
void RenderSettings::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
