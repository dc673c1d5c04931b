// Keeps the body collider that weapons and darts touch on the animated body. Instead of baking
// the whole skin into a mesh collider every frame, the collider is a box that follows one
// animated part (the torso): each frame the part's place in the collider's space is compared
// with the box's centre, and the box is moved only when the two drifted apart by more than
// `_Tolerance`. A dead animal keeps its last shape.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

class ModelRenderer;
class BoxCollider;
class Animal_Communicator;

class Skin_Collider_Update : public Component {
 public:
  void Start() override;
  void Update() override;

  ModelRenderer* meshRenderer = nullptr;  // the animated model
  std::string _PartName = "Body";         // the part the box follows
  BoxCollider* _Collider = nullptr;
  Animal_Communicator* _Communicator = nullptr;
  float _Tolerance = 0.05f;  // metres of drift before the box is moved
  int _Rebuilds = 0;         // how often the box moved (for tests and benchmarks)

 private:
  Transform* part_ = nullptr;
};
