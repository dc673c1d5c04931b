// The tutorial's marker kept readable: over its object while that spot is on screen and clear
// of the HUD, an edge arrow pointing the way when it is off screen or under a panel, hidden
// while it would cover the keeper, gone with its object.
#include "Engine/Input/Input.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Marker_Pointer.h"
#include "ProgressFixture.h"

class TutorialPointerTest : public ProgressTest {
 protected:
  // A camera 12 m up and 12 m back looking down at the origin; a 540 x 960 screen whose top
  // band is a HUD panel; the play area between that band and the bottom quarter.
  void SetUpScene() {
    Input::SetScreenSize(540, 960);
    Build(R"({"objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -12], "rotation": [45, 0, 0],
       "components": [{"type": "Camera"}]},
      {"id": "keeper", "name": "Keeper", "position": [10, 0, 0]},
      {"id": "target", "name": "Target"},
      {"id": "marker", "name": "Marker", "children": [
        {"id": "head", "name": "Head", "position": [0, 4.2, 0], "components": [{"type": "MeshRenderer", "mesh": "cone"}]}]},
      {"id": "popup", "name": "Popup", "active": false},
      {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
       "children": [
        {"id": "band", "name": "Top_Band", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 360]}]},
        {"id": "pointer", "name": "Pointer", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Tutorial_Marker_Pointer", "_SafeArea": {"ref": "safe#RectTransform"},
           "_EdgeArrow": {"ref": "arrow#RectTransform"}, "_EdgeArrowImage": {"ref": "arrow#Image"},
           "_Blockers": [{"ref": "band#RectTransform"}], "_Popups": [{"ref": "popup"}], "_Keeper": {"ref": "keeper"},
           "_ArrowSprites": [
             {"asset": "Assets/Tutorial/Edge_Arrow_E.sprite.json"}, {"asset": "Assets/Tutorial/Edge_Arrow_NE.sprite.json"},
             {"asset": "Assets/Tutorial/Edge_Arrow_N.sprite.json"}, {"asset": "Assets/Tutorial/Edge_Arrow_NW.sprite.json"},
             {"asset": "Assets/Tutorial/Edge_Arrow_W.sprite.json"}, {"asset": "Assets/Tutorial/Edge_Arrow_SW.sprite.json"},
             {"asset": "Assets/Tutorial/Edge_Arrow_S.sprite.json"}, {"asset": "Assets/Tutorial/Edge_Arrow_SE.sprite.json"}]}],
         "children": [{"id": "safe", "name": "Safe", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
           "anchorMax": [1, 1], "pivot": [0.5, 0], "anchoredPosition": [0, 480], "sizeDelta": [-40, -960]}]}]},
        {"id": "arrow", "name": "Edge_Arrow", "active": false, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [120, 120]},
          {"type": "Image"}]}]}]})");
    pointer = First<Tutorial_Marker_Pointer>();
    marker = FindAny("Marker");
    target = FindAny("Target");
    Frames(1);
    pointer->Show(marker, target);
  }
  void PlaceAt(const Vec3& at) {
    marker->transform()->SetPosition(at);
    target->transform()->SetPosition(at);
    Frames(1);
  }
  bool Drawn() const { return FindAny("Head")->GetComponent<MeshRenderer>()->enabled(); }
  Rect ArrowRect() const { return FindAny("Edge_Arrow")->GetComponent<RectTransform>()->ScreenRect(); }
  Sprite* ArrowSprite(int k) const { return pointer->_ArrowSprites[static_cast<size_t>(k)]; }

  Tutorial_Marker_Pointer* pointer = nullptr;
  GameObject *marker = nullptr, *target = nullptr;
};

TEST_F(TutorialPointerTest, MarkerInViewOrAnEdgeArrowTowardsIt) {
  SetUpScene();
  const Rect safe = FindAny("Safe")->GetComponent<RectTransform>()->ScreenRect();
  const struct {
    const char* where;
    Vec3 at;
    bool marker;
    int sprite;  // the edge arrow's eighth of a turn; -1: no edge arrow
  } cases[] = {
      {"in the middle of the view", Vec3(0, 0, 0), true, -1},
      {"under the top panel", Vec3(0, 0, 10), false, 2},
      {"in the play area, its marker under the top panel", Vec3(0, 0, 5), false, 2},
      {"off the left edge", Vec3(-30, 0, 0), false, 4},
      {"off the right edge", Vec3(30, 0, 0), false, 0},
      {"behind the camera", Vec3(0, 0, -40), false, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    PlaceAt(c.at);
    EXPECT_EQ(Drawn(), c.marker);
    EXPECT_EQ(pointer->EdgeArrowVisible(), c.sprite >= 0);
    if (c.sprite < 0) continue;
    EXPECT_EQ(pointer->_EdgeArrowImage->sprite, ArrowSprite(c.sprite));
    const Rect r = ArrowRect();
    EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                r.y + r.height <= safe.y + safe.height + 0.5f)
        << "the edge arrow stays in the play area, clear of the panels";
  }
}

TEST_F(TutorialPointerTest, HiddenOverTheKeeperWhenItsObjectIsGoneAndBehindPopups) {
  SetUpScene();
  PlaceAt(Vec3(0, 0, 0));
  ASSERT_TRUE(Drawn());
  // The keeper at the marked spot, just behind it: the marker would sit on it, and it is there.
  pointer->_ArrivedRadius = 5;
  FindAny("Keeper")->transform()->SetPosition(Vec3(0, 0, 4));
  Frames(1);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(pointer->EdgeArrowVisible()) << "the keeper is there: nothing to point at";
  pointer->_ArrivedRadius = 1.5f;
  FindAny("Keeper")->transform()->SetPosition(Vec3(10, 0, 0));
  Frames(1);
  EXPECT_TRUE(Drawn());

  target->SetActive(false);  // a felled tree
  Frames(1);
  EXPECT_FALSE(Drawn());
  EXPECT_FALSE(pointer->EdgeArrowVisible());
  target->SetActive(true);

  PlaceAt(Vec3(-30, 0, 0));
  ASSERT_TRUE(pointer->EdgeArrowVisible());
  FindAny("Popup")->SetActive(true);
  Frames(1);
  EXPECT_FALSE(pointer->EdgeArrowVisible()) << "no edge arrow over an open popup";

  pointer->Show(nullptr, nullptr);
  FindAny("Popup")->SetActive(false);
  Frames(1);
  EXPECT_FALSE(pointer->EdgeArrowVisible());
  EXPECT_TRUE(Drawn()) << "a marker let go gets its renderers back";
}

// The object is in the play area but the marker over it would sit under a panel: the arrow
// points at the object from just below it (what stands over the object, a lock's price tags,
// stays readable), not from the area's edge pointing on past it.
TEST_F(TutorialPointerTest, AnObjectInViewWithItsMarkerUnderAPanelGetsTheArrowAtIt) {
  SetUpScene();
  PlaceAt(Vec3(3, 0, 5));
  ASSERT_FALSE(Drawn());
  ASSERT_TRUE(pointer->EdgeArrowVisible());
  EXPECT_EQ(pointer->_EdgeArrowImage->sprite, ArrowSprite(2));
  const Vec3 foot = FindAny("Main Camera")->GetComponent<Camera>()->WorldToScreenPoint(Vec3(3, 0, 5));
  const Rect r = ArrowRect();
  EXPECT_NEAR(r.x + r.width * 0.5f, foot.x, 0.5f);
  EXPECT_NEAR(r.y + r.height, foot.y, 0.5f) << "the arrow's tip is at the object, the arrow below it";
}

// The keeper on its way, just past the marked spot as the camera sees it (a counter the keeper
// walked round): the marker would sit on the keeper's body, which is not there yet, so it rises
// over the keeper's head instead of going (the player was left with nothing to say where to
// stand), and comes back down once the keeper has moved off.
TEST_F(TutorialPointerTest, OverAKeeperNotYetThereTheMarkerRisesClearOfIt) {
  SetUpScene();
  PlaceAt(Vec3(0, 0, -3));
  const float rest = FindAny("Head")->transform()->position().y;
  Camera* camera = FindAny("Main Camera")->GetComponent<Camera>();
  Transform* keeper = FindAny("Keeper")->transform();
  for (float behind : {2.0f, 3.0f}) {
    SCOPED_TRACE(behind);
    keeper->SetPosition(Vec3(0, 0, behind - 3));
    Frames(60);
    EXPECT_TRUE(Drawn()) << "the marker still shows where to go";
    EXPECT_FALSE(pointer->EdgeArrowVisible());
    const Vec3 head = camera->WorldToScreenPoint(keeper->position() + Vec3(0, pointer->_KeeperHeight, 0));
    EXPECT_GT(pointer->MarkerScreenRect().y, head.y) << "the marker is drawn over the keeper's head";
  }
  keeper->SetPosition(Vec3(10, 0, 0));
  Frames(60);
  EXPECT_NEAR(FindAny("Head")->transform()->position().y, rest, 1e-3f) << "back at its place";

  // A tree is chopped from anywhere in its ring: a keeper in it is there, and the marker stays
  // over the tree, out of the way (risen, it stood over the next tree along).
  auto* ring = target->AddComponent<SphereCollider>();
  ring->isTrigger = true;
  ring->radius = 2.6f;
  pointer->Show(marker, target);
  keeper->SetPosition(Vec3(0, 0, -0.5f));
  Frames(60);
  EXPECT_FALSE(Drawn());
  EXPECT_NEAR(FindAny("Head")->transform()->position().y, rest, 1e-3f) << "not risen";
}
