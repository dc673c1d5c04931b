// Base of the HUD's number panels (cash, resources, level badge): a number, an icon, the place
// where flying icons land, and the HUD row it belongs to. This base only shows numbers; the
// animated panels add the flying icon and leaving the row at zero.
#pragma once

#include <functional>

#include "Engine/Core/Math.h"
#include "GamePlay/Timer_Update.h"

class AudioSource;
class Camera;
class GameSetting_ScriptableObject;
class Image;
class RectTransform;
class ScriptableObject;
class Sprite;
class Text;

class Counter_UI_Panel_Info : public Timer_Update {
 public:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  virtual void Initialization() {}
  // Something worth `value` was gained at `animal` (a scene object); `CompleteFunc`, when given,
  // is told the value once the icon has landed (animated panels).
  virtual void UpdateCounter(GameObject* animal, int value, std::function<void(double)> CompleteFunc);
  // Shows `Count` and puts the panel in or out of the row by it.
  virtual void Update_UI(double Count);
  virtual void UpdateTransform(int /*Count*/) {}
  // Whether this panel shows the given asset's amount.
  virtual bool IsEqual(const ScriptableObject* /*asset*/) { return false; }
  virtual Sprite* GetIcon() { return nullptr; }

  Text* _Counter_Text = nullptr;
  Image* _Icon_Image = nullptr;
  RectTransform* _Image_Parent = nullptr;
  Camera* _Camera = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
  float _Speed = 0.35f;
  GameObject* _Parent = nullptr;
  Vec2 tempvector2{0, 0};
  RectTransform* o = nullptr;

  // The anchored position that puts `child`, once a child of `parent`, over the screen pixel
  // `screenPx` (bottom-left origin), so a flying icon starts where the object is seen.
  static Vec2 ScreenToAnchored(const RectTransform* child, const RectTransform* parent, Vec2 screenPx);

 protected:
  // An amount as an int for UpdateTransform, clamped rather than overflowing.
  static int ToCount(double Count);
};
