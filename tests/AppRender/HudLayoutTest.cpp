// The HUD of the real gameplay scene laid out at phone and tablet sizes, in the states a game
// reaches: every element drawn gets its screen rectangle and no two of them may overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "App/Window.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/SettingsStore.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Fps.h"
#include "GameData/GameData.h"
#include "GamePlay/Character/Player/Player_Gun_Shoot_Button.h"
#include "GamePlay/UI/Settings_Panel.h"
#include "Static_Events.h"
#include "TestUtil.h"

namespace {

struct HudLayout_Element {
  std::string name;
  Rect px;  // screen pixels, bottom-left origin
};

bool HudLayout_Drawn(const Graphic* g) {
  if (!g || !g->enabled() || !g->gameObject()->activeInHierarchy()) return false;
  if (g->color.a * g->tint.a <= 0.01f) return false;
  if (const auto* t = dynamic_cast<const Text*>(g)) return !t->text.empty();
  return true;
}

Rect HudLayout_Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The drawn area of `t` and everything under it.
bool HudLayout_Extent(Transform* t, Rect* out) {
  if (!t->gameObject()->activeInHierarchy()) return false;
  bool any = false;
  Rect r;
  std::vector<Graphic*> graphics;
  t->gameObject()->GetComponents<Graphic>(graphics);
  for (Graphic* g : graphics)
    if (HudLayout_Drawn(g)) {
      r = g->gameObject()->GetComponent<RectTransform>()->ScreenRect();
      any = true;
      break;
    }
  for (Transform* c : t->children()) {
    Rect cr;
    if (!HudLayout_Extent(c, &cr)) continue;
    r = any ? HudLayout_Union(r, cr) : cr;
    any = true;
  }
  if (any) *out = r;
  return any;
}

// An element is the first object down a canvas's tree that draws something; its children are
// part of it. A graphic that fills the whole screen is a backdrop and is looked through.
void HudLayout_Collect(Transform* t, Vec2 screen, std::vector<HudLayout_Element>& out) {
  GameObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  std::vector<Graphic*> graphics;
  o->GetComponents<Graphic>(graphics);
  bool draws = false;
  for (Graphic* g : graphics) draws = draws || HudLayout_Drawn(g);
  if (draws) {
    const Rect own = o->GetComponent<RectTransform>()->ScreenRect();
    const bool backdrop =
        own.x <= 0.5f && own.y <= 0.5f && own.width >= screen.x - 1 && own.height >= screen.y - 1;
    if (!backdrop) {
      Rect r;
      if (HudLayout_Extent(t, &r)) out.push_back({o->name(), r});
      return;
    }
  }
  for (Transform* c : t->children()) HudLayout_Collect(c, screen, out);
}

std::vector<HudLayout_Element> HudLayout_Elements(World& world, int w, int h, bool fpsShown) {
  std::vector<HudLayout_Element> out;
  for (GameObject* o : world.objects())
    if (const Canvas* canvas = o->GetComponent<Canvas>();
        canvas && canvas->isActiveAndEnabled() && canvas->drawn)
      for (Transform* c : o->transform()->children()) HudLayout_Collect(c, Vec2(w, h), out);
  // The frame-rate overlay: 300 x 50 pixels at (5, 5) from the top-left, unscaled.
  if (fpsShown) out.push_back({"FPS overlay", Rect(5, static_cast<float>(h - 55), 300, 50)});
  return out;
}

// By name, active or not.
GameObject* HudLayout_Find(World& world, const char* name) {
  for (GameObject* o : world.objects())
    if (o->name() == name) return o;
  return nullptr;
}

bool HudLayout_Overlap(const Rect& a, const Rect& b) {
  const float slack = 0.5f;  // rounding of shared edges
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

std::string HudLayout_Str(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[x %.0f..%.0f, y %.0f..%.0f]", r.x, r.x + r.width, r.y, r.y + r.height);
  return buf;
}

// WK_HUD_LAYOUT_SHOTS names a directory for a PNG of every state checked, to look at.
void HudLayout_Check(World& world, int w, int h, bool fpsShown, const std::string& state) {
  if (const char* dir = std::getenv("WK_HUD_LAYOUT_SHOTS")) {
    std::string file = state;
    for (char& c : file)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    RenderToPng(world, w, h,
                std::string(dir) + "/" + file + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  }
  const auto elements = HudLayout_Elements(world, w, h, fpsShown);
  SCOPED_TRACE(state + " at " + std::to_string(w) + "x" + std::to_string(h));
  if (std::getenv("WK_HUD_LAYOUT_DUMP"))
    for (const auto& e : elements)
      std::fprintf(stderr, "  %-24s %s\n", e.name.c_str(), HudLayout_Str(e.px).c_str());
  for (size_t i = 0; i < elements.size(); ++i) {
    const Rect& r = elements[i].px;
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
        << elements[i].name << " " << HudLayout_Str(r) << " leaves the screen";
    for (size_t j = i + 1; j < elements.size(); ++j)
      EXPECT_FALSE(HudLayout_Overlap(r, elements[j].px))
          << elements[i].name << " " << HudLayout_Str(r) << " overlaps " << elements[j].name << " "
          << HudLayout_Str(elements[j].px);
  }
}

}  // namespace

TEST(HudLayoutTest, NoTwoElementsOverlapInAnyStateAtPhoneAndTabletSizes) {
  const int sizes[][2] = {{540, 960}, {720, 1280}, {1080, 2400}, {1536, 2048}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    Input::SetScreenSize(w, h);
    SettingsStore store(ScratchPath("hud_layout.db"));
    SettingsStore::SetCurrent(&store);
    {
      // A fresh game: the first tutorial step, cash only.
      World world;
      LoadContentScene(world, "GamePlay");
      HudLayout_Check(world, w, h, false, "the first frame drawn");
      StepFrames(world, 60);
      HudLayout_Check(world, w, h, false, "tutorial banner");
      world.UnloadScene();
    }
    {
      // Every counter of the row showing, the shoot button up, the frame-rate overlay on, the
      // tutorial's edge arrow out.
      GameData::Set_Currency(123456);
      GameData::Set_Wood(88888);
      GameData::Set_Stone(88888);
      GameData::Set_Fiber(88888);
      for (int id = 1; id <= 4; ++id) GameData::Set_Animal(id, 8);
      GameData::Set_Tutorial(4);  // the counter's cash to collect, off screen: the edge arrow shows
      World world;
      LoadContentScene(world, "GamePlay");
      StepFrames(world, 60);
      GameObject* shoot = HudLayout_Find(world, "Shoot_Button");
      ASSERT_NE(shoot, nullptr);
      // As when an animal is within the gun's reach; its controller would hide it again here.
      HudLayout_Find(world, "Hunt_HUD")->GetComponent<Player_Gun_Shoot_Button>()->SetEnabled(false);
      shoot->SetActive(true);
      Settings_Panel* settings = world.Find("Settings_Panel")->GetComponent<Settings_Panel>();
      if (!Settings_Panel::FpsOn()) settings->ToggleFps();
      StepFrames(world, 2);
      ASSERT_TRUE(HudLayout_Find(world, "Tutorial_Edge_Arrow")->activeInHierarchy());
      HudLayout_Check(world, w, h, true, "every counter, shoot button, frame rate, edge arrow");

      Static_Events::Level.Level_Xp.UI.Update(nullptr, "A new area is open: the meadow!", 2);
      StepFrames(world, 90);
      HudLayout_Check(world, w, h, true, "level up popup");
      HudLayout_Find(world, "Level_Dialogue")->SetActive(false);

      settings->Open();
      StepFrames(world, 60);
      HudLayout_Check(world, w, h, true, "settings open");
      world.UnloadScene();
    }
    SettingsStore::SetCurrent(nullptr);
  }
}
