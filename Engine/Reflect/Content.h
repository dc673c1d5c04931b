// Loading of authored content: scenes, prefabs (templates) and assets, strict and all-or-nothing.
//
//   Content/Scenes/<Name>.scene.json   {"objects": [object, ...]}
//   Content/Prefabs/<X>.prefab.json    one object
//   Content/Assets/**/<X>.asset.json   {"type": "<class>", ...fields}
//
// An object: {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
// "components": [{"type": "<class>", ...fields}], "children": [...]}, or a prefab placement
// {"id", "prefab": "Prefabs/X.prefab.json", "name", "active", "position", ...,
// "overrides": {"<id inside the prefab>": {"active": false, "<class>": {...fields}}}}.
// A reference into a placed prefab is written "<placement id>/<inner id>".
//
// Any error throws ContentError with the file, the object id and the field; nothing of a
// failed load is left running. Besides unknown types, fields and kinds and dangling references,
// the loader refuses a key written twice, nesting past a fixed depth, prefab reference cycles,
// a "#Type" the object lacks, layers outside Layers.json, numbers that do not fit their field,
// values outside a field's registered range and unset required references.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "Engine/Core/World.h"
#include "Engine/Reflect/Registry.h"

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AssetDatabase : public EngineSystem {
 public:
  using Loader =
      std::function<std::unique_ptr<Asset>(const std::string& path, const Json& doc, LoadContext& ctx)>;

  // Engine asset kinds (sounds, models, clips, ...) register a loader by file suffix.
  static void RegisterLoader(const std::string& suffix, Loader loader);
  // A check across the loaded assets (two locks sharing one save key, say), run after every
  // scene build; it throws ContentError naming the file and the field it refuses.
  using ContentCheck = std::function<void(const AssetDatabase& db)>;
  static void RegisterContentCheck(ContentCheck check);
  // Every loaded asset of kind T, in path order.
  template <class T>
  void ForEach(const std::function<void(const T&)>& f) const {
    for (const auto& [path, asset] : assets_)
      if (const T* a = dynamic_cast<const T*>(asset.get())) f(*a);
  }

  void SetRoot(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }
  std::string FullPath(const std::string& relative) const { return root_ + "/" + relative; }

  // Loaded once, kept for the life of the World (assets outlive scenes).
  Asset* LoadAsset(const std::string& path);
  template <class T>
  T* Load(const std::string& path) {
    return dynamic_cast<T*>(LoadAsset(path));
  }
  // The template tree of a prefab file, built once. A prefab whose own references lead back
  // to it through prefabs is a ContentError naming the cycle; an asset named on the way may
  // point back at it (a species asset naming its animal prefab), as it only keeps the pointer.
  GameObject* LoadPrefab(const std::string& path);
  // The cycle "A -> B -> A" that loading `path` now would close, or "" when there is none.
  std::string PrefabCycle(const std::string& path) const;
  // The root of `path` while its file is being built, else null.
  GameObject* PrefabInProgress(const std::string& path) const;
  // Builds Content/Scenes/<name>.scene.json into the world and starts it.
  void LoadScene(World& world, const std::string& name);
  // Builds a scene from a file path or from a parsed document (tests).
  void BuildScene(World& world, const std::string& path, const Json& doc);

  // The id a template object had in its prefab file.
  const std::string* TemplateId(const GameObject* obj) const;

  // Reads a whole file; throws ContentError when it cannot.
  static std::string ReadFile(const std::string& fullPath);
  Json ReadJson(const std::string& relative) const;
  // Parses authored JSON (comments allowed). A malformed text, a key written twice in one
  // object, nesting deeper than a sane bound or a number beyond a double's range throws a
  // ContentError naming `file` and the place.
  static Json ParseJson(const std::string& text, const std::string& file);

  // Layer names, from Content/Layers.json ("layers": [...]) when present; without that file
  // only "Default" exists. -1 for an unknown name; a malformed table throws ContentError.
  int LayerFromName(const std::string& name) const;
  // Whether Content/Layers.json exists (an unknown layer then names the missing file).
  bool hasLayerTable() const;
  const std::vector<std::string>& layerNames() const { return layers_; }
  void SetLayerNames(std::vector<std::string> names) { layers_ = std::move(names); }

 private:
  friend class FileContext;

 public:
  void SetTemplateId(const GameObject* obj, std::string id) { templateIds_[obj] = std::move(id); }
  // The prefab file being built made its root object.
  void SetPrefabRoot(GameObject* root) {
    if (!loadingPrefabs_.empty() && !loadingPrefabs_.back().root) loadingPrefabs_.back().root = root;
  }

 private:
  std::string root_ = "Content";
  std::map<std::string, std::unique_ptr<Asset>> assets_;
  std::map<std::string, GameObject*> prefabs_;
  struct PrefabBuild {
    std::string path;
    GameObject* root = nullptr;  // set as soon as the root object exists
  };
  std::vector<PrefabBuild> loadingPrefabs_;  // prefab files being built, outermost first
  std::unordered_map<const GameObject*, std::string> templateIds_;
  std::unordered_map<std::string, std::unordered_map<std::string, GameObject*>> prefabIds_;
  std::vector<std::string> layers_ = {"Default"};
  bool layersRead_ = false;
};

// Deep copy of an object tree. References inside the copied tree point at the copies;
// references outside it are kept. The copy's root is placed under `parent` with the
// template's local pose. A copy of an inactive template starts (Awake) only when activated.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(component->gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}
// The copy without its lifecycle started; `map` receives template -> copy.
GameObject* InstantiateUnbuilt(const GameObject* original, Transform* parent, CopyContext& map);
