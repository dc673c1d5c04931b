// TextMesh: registration with the renderer.
#include "Engine/Render/TextMesh.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Renderer.h"

// Publishes the alignment names and the text fields to the reflection registry, and keeps the
// component in the renderer's text list from enable to disable.
WK_ENUM(TextAlignment, {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});

WK_REGISTER(TextMesh, Component) {
  t.Field("text", &TextMesh::text);
  t.Field("color", &TextMesh::color);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("alignment", &TextMesh::alignment);
}

void TextMesh::OnEnable() { world()->Service<Renderer>().Track(this); }

void TextMesh::OnDisable() {
  // Skipped when no renderer exists, so disabling never needs one.
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
