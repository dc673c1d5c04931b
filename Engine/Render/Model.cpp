// Model: the strict loader of .model.json files.
#include "Engine/Render/Model.h"

#include <set>

#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Material.h"

// Turns a .model.json document into a flat part list and rejects keys it does not know. LoadModel
// checks the top level and starts LoadPart at the root with parent -1; LoadPart appends its part
// and then recurses into the children. One name set serves the whole tree, so the linear search in
// FindPart has at most one match in a loaded model.
int Model::FindPart(const std::string& name) const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

void LoadPart(Model& model, const Json& j, int parent, LoadContext& ctx, std::set<std::string>& names) {
  static const std::set<std::string> keys = {"name", "shape", "size", "center", "position",
                                             "rotation", "color", "material", "children"};
  // The reads below take each check as passed, so they depend on Fail not returning.
  if (!j.is_object()) ctx.Fail("a part must be an object");
  if (!j.contains("name") || !j["name"].is_string()) ctx.Fail("every part needs a \"name\"");
  ModelPart part;
  part.name = j["name"].get<std::string>();
  part.parent = parent;
  ctx.PushField(part.name);
  if (!names.insert(part.name).second) ctx.Fail("duplicate part name");
  // A new part key has to be added both to `keys` and to the `field` calls below.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!keys.count(it.key())) ctx.Fail("unknown part key \"" + it.key() + "\"");
  auto field = [&](const char* key, auto& out) {
    // An absent key keeps the default from ModelPart; without "shape", for instance, the part is a
    // bare pivot.
    if (!j.contains(key)) return;
    ctx.PushField(key);
    reflect_detail::Load(out, j[key], ctx);
    ctx.PopField();
  };
  field("shape", part.shape);
  field("size", part.size);
  field("center", part.center);
  field("position", part.position);
  field("rotation", part.rotation);
  field("color", part.color);
  field("material", part.material);
  // The part is stored before its children, so a parent's index is always the smaller one: Root 0,
  // Hips 1, Leg_L 2. Children get the index because a reference into `parts` could dangle when the
  // vector grows.
  const int index = static_cast<int>(model.parts.size());
  model.parts.push_back(part);
  if (j.contains("children")) {
    if (!j["children"].is_array()) ctx.Fail("\"children\" must be an array");
    for (const Json& c : j["children"]) LoadPart(model, c, index, ctx, names);
  }
  ctx.PopField();
}

std::unique_ptr<Asset> LoadModel(const std::string& /*path*/, const Json& doc, LoadContext& ctx) {
  auto model = std::make_unique<Model>();
  if (!doc.is_object()) ctx.Fail("a model must be an object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "root" && it.key() != "shadowRadius") ctx.Fail("unknown model key \"" + it.key() + "\"");
  if (!doc.contains("root")) ctx.Fail("a model needs a \"root\" part");
  if (doc.contains("shadowRadius")) {
    ctx.PushField("shadowRadius");
    reflect_detail::Load(model->shadowRadius, doc["shadowRadius"], ctx);
    ctx.PopField();
  }
  std::set<std::string> names;
  LoadPart(*model, doc["root"], -1, ctx, names);
  return model;
}

// Registered at start-up, like the component types.
const bool kModelLoaderRegistered = [] {
  AssetDatabase::RegisterLoader(".model.json", &LoadModel);
  return true;
}();

}  // namespace

// No fields are listed, since LoadModel fills the model directly.
WK_REGISTER(Model, Asset) {}
