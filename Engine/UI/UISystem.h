// The screen UI of a World: its canvases, the routing of touches to buttons and the joystick,
// and the drawing of every canvas. Created by the first enabled Canvas.
//
// Once per frame, before the first-frame and per-frame calls (the physics-step slot of the frame),
// it routes this frame's touches: a finger that goes down is given to the top-most PointerHandler
// under it, which then receives that finger's drags and its release. Only a finger going down or
// coming up needs the layout and a hit test; a frame without touches costs nothing, and a drag
// goes straight to the element that holds the finger.
//
// Each canvas tree is kept as a flat list of its objects with their RectTransform, graphics and
// pointer handlers looked up once. The list is made again when the hierarchy under a canvas
// changes (objects added, removed or moved, UI components made or freed); activation and
// enabled flags are read live. Each element's rectangle is worked out again only when its
// layout fields, its scale, its parent's rectangle or the screen changed.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/RectTransform.h"

class Canvas;
class Graphic;
class PointerHandler;
class UIBatch;

class UISystem : public EngineSystem {
 public:
  UISystem();
  int order() const override { return 50; }
  void PhysicsStep(float dt) override;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Lets go of every press `h` holds, without calling it (it is being disabled).
  void Forget(PointerHandler* h);

  // Routes this frame's input now (PhysicsStep calls it).
  void ProcessInput();
  // Draws every canvas for a screen of w x h pixels into a begun batch.
  void Draw(UIBatch& batch, int w, int h);

  // UI components call this when one is made or freed: the cached trees are made again.
  static void NoteStructureChange();
  // Grows with every such change (in any World), for others that cache UI lookups.
  static uint64_t structureSerial();

  // What the UI has done so far, for tests and benchmarks: input passes that laid out and
  // hit-tested the handlers, canvas trees made from the hierarchy, element rectangles worked out.
  uint64_t hitTestPasses() const { return hitTestPasses_; }
  uint64_t treeBuilds() const { return treeBuilds_; }
  uint64_t layoutComputations() const { return layoutComputations_; }

 private:
  struct Press {
    int fingerId = 0;
    PointerHandler* handler = nullptr;
  };
  // What an element's rectangle depends on, besides its parent's.
  struct LayoutKey {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    bool operator==(const LayoutKey&) const = default;
  };
  struct Node {
    GameObject* obj = nullptr;
    uint32_t instanceId = 0;        // never reused, so a freed object cannot pass for the cached one
    RectTransform* rect = nullptr;  // nullptr: the object passes its parent's space through
    int parent = -1;                // index of the parent node, -1 for a canvas root
    int end = 0;                    // one past the last node of this subtree
    int childCount = 0;             // the hierarchy as cached (children and components)
    int componentCount = 0;
    int firstGraphic = 0, graphicCount = 0;
    int firstHandler = 0, handlerCount = 0;
    // Layout: valid once worked out; `changed` tells the children of this pass.
    bool valid = false;
    bool changed = false;
    LayoutKey key{};
    Rect local;     // in the parent's coordinates
    UIMapping map;  // element coordinates -> canvas units
    Rect px;        // screen pixels
  };
  struct Tree {
    Canvas* canvas = nullptr;
    int first = 0, end = 0;
    int width = -1, height = -1;
    Vec2 referenceResolution{0, 0};
    float scale = 1;  // pixels per canvas unit
  };

  // Makes the trees again when the hierarchy changed, then lays out what changed for a
  // screen of w x h pixels.
  void Prepare(int w, int h);
  bool TreesMatchHierarchy() const;
  bool Matches(const GameObject* obj, int& at) const;
  void BuildTrees();
  void Add(GameObject* obj, int parent);
  void LayOut(Tree& t, int w, int h);
  // Lays out and lists this frame's live handlers, bottom to top.
  void PrepareHitTest();
  PointerHandler* HitTop(Vec2 px) const;

  std::vector<Canvas*> canvases_;
  std::vector<Tree> trees_;
  std::vector<Node> nodes_;
  std::vector<Graphic*> graphics_;
  std::vector<PointerHandler*> handlerRefs_;
  std::vector<PointerHandler*> handlers_;  // this frame's live handlers, bottom to top
  bool treesDirty_ = true;
  uint64_t seenStructure_ = 0;
  Press presses_[Input::kMaxTouches];
  int pressCount_ = 0;
  uint64_t hitTestPasses_ = 0;
  uint64_t treeBuilds_ = 0;
  uint64_t layoutComputations_ = 0;
};
