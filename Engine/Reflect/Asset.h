// Base of every shared, loaded-once asset: settings assets ("ScriptableObjects") and the
// engine's own assets (sounds, models, clips, controllers, sprites).
#pragma once

#include <string>

struct TypeInfo;

class Asset {
 public:
  virtual ~Asset() = default;
  // Path relative to the content root, as written in references.
  const std::string& assetPath() const { return assetPath_; }
  const TypeInfo* type() const { return type_; }
  // Called once after every field of the asset has been loaded.
  virtual void OnLoaded() {}

 private:
  friend class AssetDatabase;
  std::string assetPath_;
  const TypeInfo* type_ = nullptr;
};

// A settings asset authored as {"type": "<class>", ...fields}.
class ScriptableObject : public Asset {};
