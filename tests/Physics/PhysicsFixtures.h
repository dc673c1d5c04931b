// Small scene builders and an event recorder shared by the collision tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"

// One line per trigger event a component received: "<receiver> enter <other>".
struct EventLog {
  std::vector<std::string> lines;
  // Enters minus exits per (receiver object, other object); must stay 0 or 1.
  std::map<std::pair<std::string, std::string>, int> open;
  bool unbalanced = false;

  void Add(const std::string& self, const std::string& other, bool enter) {
    lines.push_back(self + (enter ? " enter " : " exit ") + other);
    int& n = open[{self, other}];
    n += enter ? 1 : -1;
    if (n < 0 || n > 1) unbalanced = true;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  void Clear() { lines.clear(); }
};

// Records every trigger event its object receives.
class Recorder : public Component {
 public:
  EventLog* log = nullptr;
  void OnTriggerEnter(Collider* other) override {
    log->Add(gameObject()->name(), other->gameObject()->name(), true);
  }
  void OnTriggerExit(Collider* other) override {
    log->Add(gameObject()->name(), other->gameObject()->name(), false);
  }
};

template <class C>
C* AddCollider(World& w, EventLog& log, const char* name, const Vec3& pos, bool trigger, int layer = 0) {
  GameObject* o = w.CreateObject(name);
  o->SetLayer(layer);
  o->transform()->SetPosition(pos);
  o->AddComponent<Recorder>()->log = &log;
  C* c = o->AddComponent<C>();
  c->isTrigger = trigger;
  return c;
}

inline BoxCollider* AddBox(World& w, const char* name, const Vec3& pos, const Vec3& size, int layer = 0) {
  GameObject* o = w.CreateObject(name);
  o->SetLayer(layer);
  o->transform()->SetPosition(pos);
  BoxCollider* b = o->AddComponent<BoxCollider>();
  b->size = size;
  return b;
}

constexpr float kDt = 1.0f / 60.0f;
