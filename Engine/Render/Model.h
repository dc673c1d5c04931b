// A model: a tree of primitive parts, authored in Content/Models/<X>.model.json:
//
//   {"shadowRadius": 0.4,
//    "root": {"name": "Root", "children": [
//      {"name": "Hips", "position": [0, 0.9, 0], "children": [
//        {"name": "Leg_L", "position": [-0.12, 0, 0], "rotation": [0, 0, 0],
//         "shape": "box", "size": [0.14, 0.45, 0.14], "center": [0, -0.22, 0], "color": "#3a5f9f"}]}]}}
//
// `position` / `rotation` (Euler degrees) place the part's pivot (its joint) in its parent;
// `shape`, `size` and `center` describe the mesh hung from that pivot, so turning a leg swings
// it about the hip. A part may name a material ({"asset": ...}) instead of a colour.
// Parts are stored flat, parents before children.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Color.h"
#include "Engine/Reflect/Asset.h"
#include "Engine/Render/Mesh.h"

class Material;

struct ModelPart {
  std::string name;
  int parent = -1;  // index into Model::parts, -1 for the root
  PrimitiveShape shape = PrimitiveShape::None;
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Color color{1, 1, 1, 1};
  Material* material = nullptr;
};

class Model : public Asset {
 public:
  std::vector<ModelPart> parts;
  float shadowRadius = 0.0f;  // blob shadow under the model; 0 for none

  // Index of the part with this name, or -1.
  int FindPart(const std::string& name) const;
};
