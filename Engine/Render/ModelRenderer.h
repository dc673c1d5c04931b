// Shows a Model: when its object is created it builds the model's parts as child objects
// (named as in the model, each with a MeshRenderer), so animation clips can drive the parts
// by name, and it casts the model's blob shadow.
//
//   {"type": "ModelRenderer", "model": {"asset": "Models/Keeper.model.json"}}
//
// A copy of an object whose parts already exist (Instantiate) keeps the copied parts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"

class Material;
class MeshRenderer;
class Model;

class ModelRenderer : public Component {
 public:
  Model* model = nullptr;
  bool castShadow = true;

  // For objects made in code: shows `m`, building its parts now when the object already
  // exists (AddComponent on a live object runs Awake before the model could be set).
  void SetModel(Model* m);
  // Gives every part this material (a hit flash); nullptr restores the parts' own look.
  void SetMaterial(const Material* m);
  // The material given by SetMaterial, or nullptr while the parts show their own.
  const Material* overrideMaterial() const { return override_; }
  // The part's transform, or nullptr. Searches the tree: call once and keep the result.
  Transform* FindPart(std::string_view name) const;
  Transform* root() const { return root_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  void Build();
  void Adopt(Transform* existing);
  void HangAttachments();

  Transform* root_ = nullptr;
  std::vector<MeshRenderer*> renderers_;
  const Material* override_ = nullptr;
  int32_t renderSlot_ = -1;
};
