// Fuzz target: the content loader on one damaged file among the real content.
//
// An input is "<path under Content/>\n<file text>". The text replaces that file in a scratch
// copy of Content/ and is loaded as its kind asks: a scene is built, a prefab is loaded and
// instantiated, Layers.json is read into the physics layers, anything else is an asset. The
// loader may refuse the file with a ContentError; any other way out is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Storage/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

std::string g_root;
std::unique_ptr<SettingsStore> g_store;

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only plain relative paths inside the scratch tree; anything else loads as a prefab.
std::string SafePath(const std::string& p) {
  if (p.empty() || p.size() > 120 || p[0] == '/' || p.find("..") != std::string::npos)
    return "Prefabs/Fuzz.prefab.json";
  for (char c : p)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-'))
      return "Prefabs/Fuzz.prefab.json";
  return p;
}

std::optional<std::string> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

void Load(const std::string& path) {
  World world;
  AssetDatabase& db = world.Service<AssetDatabase>();
  db.SetRoot(g_root);
  try {
    world.Service<PhysicsWorld>().LoadLayers(db);
    if (path == "Layers.json") return;
    if (EndsWith(path, ".scene.json") && path.rfind("Scenes/", 0) == 0) {
      db.LoadScene(world, path.substr(7, path.size() - 7 - 11));
    } else if (EndsWith(path, ".prefab.json")) {
      if (GameObject* t = db.LoadPrefab(path)) Instantiate(t);
    } else {
      db.LoadAsset(path);
    }
  } catch (const ContentError&) {
    // Refused with a message: what the loader is for.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);
  Log::SetSink([](const std::string&, const std::string&) {});
  char tmpl[] = "/tmp/wk-fuzz-content-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  g_root = std::string(tmpl) + "/Content";
  fs::copy(std::string(WK_SOURCE_DIR) + "/Content", g_root, fs::copy_options::recursive);
  // Components that read saved data when created find a store, as in the game.
  g_store = std::make_unique<SettingsStore>(std::string(tmpl) + "/fuzz.db");
  SettingsStore::SetCurrent(g_store.get());
  std::atexit([] {
    SettingsStore::SetCurrent(nullptr);
    g_store.reset();
    std::error_code ec;
    fs::remove_all(fs::path(g_root).parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nl = input.find('\n');
  const std::string path = SafePath(nl == std::string::npos ? "" : input.substr(0, nl));
  const std::string text = nl == std::string::npos ? input : input.substr(nl + 1);
  const fs::path file = fs::path(g_root) / path;
  const std::optional<std::string> original = ReadAll(file);
  WriteAll(file, text);
  Load(path);
  std::error_code ec;
  if (original)
    WriteAll(file, *original);
  else
    fs::remove(file, ec);
  return 0;
}
