// SpriteRenderer: registration with the renderer.
#include "Engine/Render/SpriteRenderer.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Sprite.h"

// Publishes the component's fields to the reflection registry and keeps it in the renderer's
// sprite list from enable to disable.
WK_REGISTER(SpriteRenderer, Component) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("size", &SpriteRenderer::size);
  t.Field("flipX", &SpriteRenderer::flipX);
}

void SpriteRenderer::OnEnable() { world()->Service<Renderer>().Track(this); }

void SpriteRenderer::OnDisable() {
  // Skipped when no renderer exists; otherwise Untrack frees the slot recorded in renderSlot_.
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
