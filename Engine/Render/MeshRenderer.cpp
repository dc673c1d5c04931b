// MeshRenderer: colour resolution and registration with the renderer.
#include "Engine/Render/MeshRenderer.h"

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"

// Resolves the colour, emission and matrix a mesh is drawn with, for a Renderer that tracks the
// component between OnEnable and OnDisable.
WK_REGISTER(MeshRenderer, Component) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("size", &MeshRenderer::size);
  t.Field("center", &MeshRenderer::center);
  t.Field("color", &MeshRenderer::color);
  t.Field("material", &MeshRenderer::material);
}

Color MeshRenderer::EffectiveColor() const {
  Color c = override_ ? override_->color : material ? material->color : color;
  // Fade scales whichever alpha was chosen above: 0.8 at fade 0.5 gives 0.4.
  c.a *= fade;
  return c;
}

Color MeshRenderer::EffectiveEmission() const {
  if (override_) return override_->emission;
  if (material) return material->emission;
  return Color(0, 0, 0, 1);
}

Mat4 MeshRenderer::MeshMatrix() const {
  // A vertex is scaled first and offset second, so `center` is not multiplied by `size`: a unit
  // box of height 0.45 centred at -0.22 spans -0.445 to 0.005 around the pivot.
  Mat4 m = transform()->localToWorld();
  m = glm::translate(m, center);
  return glm::scale(m, size);
}

void MeshRenderer::OnEnable() { world()->Service<Renderer>().Track(this); }

void MeshRenderer::OnDisable() {
  if (auto* r = world()->FindService<Renderer>()) r->Untrack(this);
}
