// Keeps the tutorial's marker where the player can read it. The marker stands over its task's
// object while that spot is on screen and clear of the HUD panels; when it is off screen or
// would sit under a panel, an arrow at the edge of the play area points the way instead (at the
// object itself, from just below it, when the object is in the play area and only the marker
// above it would be under a panel). The marker also hides while it would cover the keeper (the
// keeper is there already), rises over a keeper it would cover on the way there, and hides
// once its object is gone (a felled tree). It sits on a HUD
// object; the tutorial tells it what to show.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/UI/Rect.h"

class Camera;
class Canvas;
class Collider;
class Image;
class MeshRenderer;
class RectTransform;
class Sprite;

class Tutorial_Marker_Pointer : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  // The marker to keep in view (none: nothing), and the object it stands over (none: it stays
  // where it is, as the animal marker riding its animal does).
  void Show(GameObject* marker, GameObject* target);

  RectTransform* _SafeArea = nullptr;     // where the edge arrow may go: clear of every HUD panel
  std::vector<RectTransform*> _Blockers;  // HUD panels a marker must not hide behind
  std::vector<GameObject*> _Popups;       // while one of them is open, no edge arrow
  RectTransform* _EdgeArrow = nullptr;
  Image* _EdgeArrowImage = nullptr;
  // One sprite per eighth of a turn: right, up-right, up, up-left, left, down-left, down, down-right.
  std::vector<Sprite*> _ArrowSprites;
  // The drawn part of a marker without meshes, in metres above its origin (a marker with
  // meshes is measured when shown), and the half width of every marker.
  float _MarkerBottom = 5.9f;
  float _MarkerTop = 8.3f;
  float _MarkerRadius = 0.7f;
  float _KeeperHeight = 2.2f;
  float _KeeperRadius = 0.6f;
  Transform* _Keeper = nullptr;  // fetched at the first frame when not authored
  // A keeper at the marked object (inside one of its trigger zones, which the keeper's
  // detection touches `_KeeperReach` metres out; within `_ArrivedRadius` of it for an object
  // without zones) is there: the marker over it hides. A keeper further off that the marker
  // would cover (just past the spot, seen from the camera) gets the marker lifted over its head
  // instead, `_LiftMargin` metres clear, at `_LiftSpeed` m/s.
  float _ArrivedRadius = 1.5f;
  float _KeeperReach = 0.5f;
  float _LiftMargin = 0.3f;
  float _LiftSpeed = 10.0f;

  bool MarkerVisible() const { return _MarkerVisible; }
  bool EdgeArrowVisible() const;
  // Where the marker's drawn part was on screen in the last frame (pixels).
  const Rect& MarkerScreenRect() const { return _MarkerRect; }

 private:
  void SetMarkerVisible(bool on);
  void MeasureMarker();
  void SetEdgeArrow(bool on);
  bool KeeperArrived(const Vec3& spot) const;
  // Moves the lift of a marker standing over `spot` towards what keeps the keeper clear.
  void UpdateLift(const Vec3& spot);
  // The screen rectangle of an upright body from `bottom` to `top` metres above `base`.
  bool ScreenBox(const Vec3& base, float bottom, float top, float radius, Rect* out) const;

  GameObject* _Marker = nullptr;
  GameObject* _Target = nullptr;
  std::vector<MeshRenderer*> _Renderers;  // the marker's, gathered when it is shown
  std::vector<Collider*> _Zones;          // the marked object's trigger zones, gathered likewise
  bool _MarkerVisible = true;
  float _Bottom = 0, _Top = 0;  // the shown marker's drawn part above its origin
  Rect _MarkerRect;
  float _Lift = 0;  // metres the marker stands above its object, to clear the keeper
  Camera* _Camera = nullptr;
  Canvas* _Canvas = nullptr;
};
