// Counter_UI_Panel_Info: plain number panels.
#include "GamePlay/UI/Counter_UI_Panel_Info.h"

#include <climits>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GameSetting_ScriptableObject.h"
#include "Static_Events.h"

// Puts a number into the panel's text and passes it, as an int, to the virtual UpdateTransform,
// where derived panels decide about their place in the row. Awake and Start collect the parent and
// the camera that those panels use later, and ScreenToAnchored gives them the start point of a
// flying icon.
WK_REGISTER(Counter_UI_Panel_Info, Timer_Update) {
  t.Field("_Counter_Text", &Counter_UI_Panel_Info::_Counter_Text);
  t.Field("_Icon_Image", &Counter_UI_Panel_Info::_Icon_Image);
  t.Field("_Image_Parent", &Counter_UI_Panel_Info::_Image_Parent);
  t.Field("_GameSetting", &Counter_UI_Panel_Info::_GameSetting);
  t.Field("_AudioSource", &Counter_UI_Panel_Info::_AudioSource);
  t.Field("_Speed", &Counter_UI_Panel_Info::_Speed).Min(0);
}

void Counter_UI_Panel_Info::Awake() {
  // The row is remembered here, before UpdateTransform can move the panel elsewhere; read later,
  // parent() could be the wrong object to return to.
  Transform* p = transform()->parent();
  _Parent = p ? p->gameObject() : nullptr;
}

void Counter_UI_Panel_Info::Start() {
  Initialization();
  _Camera = Static_Events::Camera_Events.Get_Camera();
}

void Counter_UI_Panel_Info::OnDisable() {
  if (_Icon_Image) Tween::Pause(_Icon_Image->gameObject());
}

void Counter_UI_Panel_Info::UpdateCounter(GameObject* /*animal*/, int value,
                                          std::function<void(double)> /*CompleteFunc*/) {
  UpdateTransform(value);
}

void Counter_UI_Panel_Info::Update_UI(double Count) {
  if (_Counter_Text) _Counter_Text->SetText(GameData::DoubleText(Count));
  UpdateTransform(ToCount(Count));
}

int Counter_UI_Panel_Info::ToCount(double Count) {
  // Casting a double outside the int range is undefined in C++, hence the clamp first. Inside the
  // range the fraction is cut, so 0.9 counts as 0.
  if (Count >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (Count <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(Count);
}

Vec2 Counter_UI_Panel_Info::ScreenToAnchored(const RectTransform* child, const RectTransform* parent,
                                             Vec2 screenPx) {
  if (!child || !parent) return Vec2(0);
  const Rect space = parent->LocalRect();
  const Vec2 local = parent->ScreenToLocal(screenPx);
  // The child's anchor point inside the parent's rectangle, where anchoredPosition is 0.
  const Vec2 boxMin = space.min() + child->anchorMin * space.size();
  const Vec2 boxMax = space.min() + child->anchorMax * space.size();
  // The pivot picks the point between the two anchors. For a parent spanning x -100 to 100 and
  // both anchors at 1, that point is 100, so a local x of 30 gives -70.
  return local - (boxMin + (boxMax - boxMin) * child->pivot);
}
