// Draws one primitive mesh with a colour or a material, lit by the scene light.
// `size` scales the unit primitive and `center` offsets it from the object's pivot, so a limb
// can hang below its joint without scaling the parts attached to it.
#pragma once

#include <cstdint>

#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Render/Mesh.h"

class Material;

class MeshRenderer : public Component {
 public:
  PrimitiveShape mesh = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  Color color{1, 1, 1, 1};
  Material* material = nullptr;  // wins over `color` when set
  // Multiplies the drawn alpha: below 1 the mesh is drawn see-through, after the opaque ones
  // (a tree faded out of the way between the camera and the keeper).
  float fade = 1.0f;

  // The shared material (a hit flash swaps it); nullptr falls back to `color`.
  void SetMaterial(Material* m) { material = m; }
  // A material that overrides `material` for the whole model (set by ModelRenderer).
  void SetOverride(const Material* m) { override_ = m; }
  const Material* overrideMaterial() const { return override_; }

  // What the renderer draws: override, then material, then colour.
  Color EffectiveColor() const;
  Color EffectiveEmission() const;
  // Object matrix times the size and centre of the mesh.
  Mat4 MeshMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  const Material* override_ = nullptr;
  int32_t renderSlot_ = -1;
};
