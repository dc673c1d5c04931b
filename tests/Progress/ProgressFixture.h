// A world on a scratch settings store, with the repository's content, for the level, tutorial
// and analytics tests. Restart() throws the world away and reopens the store, as a new run would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflect/Content.h"
#include "Engine/Reflect/Json.h"
#include "Engine/Services/Analytics.h"
#include "Engine/Storage/SettingsStore.h"
#include "GameData/GameData.h"
#include "TestUtil.h"

// Keeps every analytics event in memory; can be told to fail.
class MemorySink : public AnalyticsSink {
 public:
  explicit MemorySink(std::vector<AnalyticsEvent>* out, bool* fail = nullptr) : out_(out), fail_(fail) {}
  void Write(const AnalyticsEvent& e) override {
    if (fail_ && *fail_) throw std::runtime_error("analytics offline");
    out_->push_back(e);
  }

 private:
  std::vector<AnalyticsEvent>* out_;
  bool* fail_;
};

class ProgressTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    path_ = ScratchPath("progress.db");
    OpenStore();
    NewWorld();
    Analytics::SetSink(std::make_unique<MemorySink>(&events, &sinkFails));
    Analytics::Initialize();
    Log::SetSink([this](const std::string& level, const std::string& line) {
      if (level == "error") errors.push_back(line);
      if (level == "warning") warnings.push_back(line);
    });
  }
  void TearDown() override {
    world.reset();
    Analytics::SetSink(nullptr);
    Log::SetSink(nullptr);
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
  }
  void OpenStore() {
    SettingsStore::SetCurrent(nullptr);
    store_.reset();
    store_ = std::make_unique<SettingsStore>(path_);
    SettingsStore::SetCurrent(store_.get());
  }
  void NewWorld() {
    world.reset();
    world = std::make_unique<World>();
    db = &world->Service<AssetDatabase>();
    db->SetRoot(std::string(WK_SOURCE_DIR) + "/Content");
  }
  // A new run: the world goes, the store is closed and opened again.
  void Restart() {
    world.reset();
    OpenStore();
    NewWorld();
  }
  // A new run on a new save, as on a fresh install.
  void FreshInstall() {
    path_ = ScratchPath("progress.db");
    Restart();
  }
  void Build(const std::string& text) {
    db->BuildScene(*world, "Scenes/ProgressTest.scene.json", ParseJsonWithComments(text));
  }
  void Frames(int n) { StepFrames(*world, n, kFrame); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  GameObject* FindAny(const std::string& name) const {
    for (GameObject* o : world->objects())
      if (o->name() == name) return o;
    return nullptr;
  }
  template <class T>
  T* First() const {
    for (GameObject* o : world->objects())
      if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  // Clip names played through `source` so far.
  std::vector<std::string> PlayedBy(const AudioSource* source) {
    std::vector<std::string> out;
    for (const PlayRecord& r : world->Service<AudioSystem>().played())
      if (r.source == source) out.emplace_back(r.clipName);
    return out;
  }
  // The warnings about damaged saved data (other warnings say nothing about saved values).
  std::vector<std::string> SavedDataWarnings() const {
    std::vector<std::string> out;
    for (const std::string& w : warnings)
      if (w.find("saved data '") != std::string::npos) out.push_back(w);
    return out;
  }
  std::vector<std::string> DesignNames() const {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : events)
      if (e.kind == AnalyticsEvent::Kind::Design) out.push_back(e.name);
    return out;
  }

  std::string path_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<World> world;
  AssetDatabase* db = nullptr;
  std::vector<AnalyticsEvent> events;
  bool sinkFails = false;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
