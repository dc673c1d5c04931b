// Overlay: drawers sorted by depth, drawn into the shared UI batch in screen pixels.
#include "Engine/UI/Overlay.h"

#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/ScreenPass.h"
#include "Engine/UI/Font.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIBatch.h"

namespace {

// Keeps one shared list of GUI drawers and runs them in a screen pass. Add and Remove edit the
// list; DrawScreen sorts it, opens the shared batch and calls each OnGUI. DrawTexture and Label
// only have an effect during those calls, while `drawing` is set, and use the height stored by the
// pass.
struct Entry {
  GuiDrawer* drawer;
  int depth;
};

struct OverlayState {
  std::vector<Entry> entries;
  int depth = 0;
  bool drawing = false;
  int height = 0;
};

OverlayState& S() {
  static OverlayState s;
  return s;
}

class OverlayPass : public ScreenPass {
 public:
  int order() const override { return 100; }
  void DrawScreen(int width, int height) override {
    OverlayState& s = S();
    if (s.entries.empty()) return;
    // Deeper drawers first, so lower depths end up on top; stable for equal depths.
    for (size_t i = 1; i < s.entries.size(); ++i)
      for (size_t j = i; j > 0 && s.entries[j - 1].depth < s.entries[j].depth; --j)
        std::swap(s.entries[j - 1], s.entries[j]);
    UIBatch& batch = UIBatch::Shared();
    batch.Begin(width, height);
    s.drawing = true;
    s.height = height;
    // Goes by index and rereads the size, because OnGUI may call Add, which can reallocate the
    // vector; a drawer added that way still runs in this pass.
    for (size_t i = 0; i < s.entries.size(); ++i) {
      if (!s.entries[i].drawer) continue;
      s.entries[i].drawer->OnGUI();
      // A depth set in OnGUI sorts the drawer from the next pass on. A drawer that sets none takes
      // the value left by the one before it.
      s.entries[i].depth = s.depth;
    }
    s.drawing = false;
    batch.End();
    s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return !e.drawer; }),
                    s.entries.end());
  }
};

// Flips y between a top-left and a bottom-left origin: at screen height 600, a rect at y 10 with
// height 50 lands at 540.
Rect ToScreen(const Rect& r) { return Rect(r.x, static_cast<float>(S().height) - r.y - r.height, r.width, r.height); }

}  // namespace

void Overlay::Add(GuiDrawer* d) {
  OverlayState& s = S();
  for (const Entry& e : s.entries)
    if (e.drawer == d) return;
  s.entries.push_back({d, s.depth});
  if (World* w = World::Current()) w->Service<Renderer>().AddScreenPass(&Pass());  // repeats are ignored
}

void Overlay::Remove(GuiDrawer* d) {
  OverlayState& s = S();
  for (Entry& e : s.entries)
    if (e.drawer == d) e.drawer = nullptr;  // compacted after the pass; safe from inside OnGUI
  // During the pass, erasing would shift entries under the running loop.
  if (!s.drawing)
    s.entries.erase(std::remove_if(s.entries.begin(), s.entries.end(), [](const Entry& e) { return !e.drawer; }),
                    s.entries.end());
}

void Overlay::SetDepth(int depth) { S().depth = depth; }
int Overlay::depth() { return S().depth; }

void Overlay::DrawTexture(const Rect& r, const UITexture* texture) {
  if (!S().drawing) return;
  UIBatch::Shared().Quad(ToScreen(r), Rect(0, 0, 1, 1), Color(1, 1, 1, 1), texture);
}

void Overlay::Label(const Rect& r, const char* text, int fontSize, const Color& color) {
  if (!S().drawing) return;
  Text::DrawString(UIBatch::Shared(), Font::Regular(), text, ToScreen(r), static_cast<float>(fontSize),
                   TextAnchor::UpperLeft, true, 1.0f, color, Color(0, 0, 0, 0), 0.0f);
}

ScreenPass& Overlay::Pass() {
  static OverlayPass pass;
  return pass;
}
