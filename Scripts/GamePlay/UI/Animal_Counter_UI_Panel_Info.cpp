// Animal_Counter_UI_Panel_Info: carried animals on the HUD and in the saved data.
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"

#include <algorithm>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Pool_Release_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "GamePlay/UI/Counter_UI_Panel_Info.h"
#include "GameSetting_ScriptableObject.h"
#include "Sound/Sounds_Data_ScriptableObject.h"
#include "Static_Events.h"

// Shows how many animals of one kind are carried and keeps that number in GameData. UpdateAnimal
// saves a pickup at once and sends an icon flying from the animal to the counter, while the
// inherited timer delays the new number and the sound until the icon lands. CaptureUpdate takes
// animals off and refreshes without delay. The displayed number is read back from the saved count,
// so overlapping pickups do not lose any.
WK_REGISTER(Animal_Counter_UI_Panel_Info, Timer_Update) {
  t.Field("_AnimalData_ScriptableObject", &Animal_Counter_UI_Panel_Info::_AnimalData_ScriptableObject);
  t.Field("_Counter_Text", &Animal_Counter_UI_Panel_Info::_Counter_Text);
  t.Field("_Icon_Image", &Animal_Counter_UI_Panel_Info::_Icon_Image);
  t.Field("_Max_Image", &Animal_Counter_UI_Panel_Info::_Max_Image);
  t.Field("_Pooling_Objects_Manager", &Animal_Counter_UI_Panel_Info::_Pooling_Objects_Manager);
  t.Field("_GameSetting", &Animal_Counter_UI_Panel_Info::_GameSetting);
  t.Field("_AudioSource", &Animal_Counter_UI_Panel_Info::_AudioSource);
  t.Field("_Speed", &Animal_Counter_UI_Panel_Info::_Speed).Min(0);
  t.Operation("UpdateCredentials", &Animal_Counter_UI_Panel_Info::UpdateCredentials);
}

void Animal_Counter_UI_Panel_Info::Awake() {
  Transform* p = transform()->parent();
  // Remembered before Start, whose first refresh may already move the panel away when the count is
  // 0.
  _Parent = p ? p->gameObject() : nullptr;
}

void Animal_Counter_UI_Panel_Info::OnEnable() {
  Static_Events::Animals.UI.UpdateCredentials.Add(this, &Animal_Counter_UI_Panel_Info::UpdateCredentials);
}

void Animal_Counter_UI_Panel_Info::OnDisable() {
  Static_Events::Animals.UI.UpdateCredentials.Remove(this, &Animal_Counter_UI_Panel_Info::UpdateCredentials);
  if (_Icon_Image) Tween::Pause(_Icon_Image->gameObject());
}

void Animal_Counter_UI_Panel_Info::Start() {
  Initialization();
  _Camera = Static_Events::Camera_Events.Get_Camera();
}

int Animal_Counter_UI_Panel_Info::SavedCount() const {
  // Without animal data the count reads as 0, and the methods that save skip the write.
  return _AnimalData_ScriptableObject ? GameData::Get_Animal(_AnimalData_ScriptableObject->Id) : 0;
}

void Animal_Counter_UI_Panel_Info::Initialization() {
  if (_Icon_Image && _AnimalData_ScriptableObject) {
    _Icon_Image->SetSprite(_AnimalData_ScriptableObject->Icon);
    _Icon_Image->SetNativeSize();
  }
  Update_UI(SavedCount());
}

bool Animal_Counter_UI_Panel_Info::Is_Max() const {
  return _AnimalData_ScriptableObject && _AnimalData_ScriptableObject->IsMax();
}

void Animal_Counter_UI_Panel_Info::Update_UI(int Count) {
  if (_Counter_Text) _Counter_Text->SetText(std::to_string(Count));
  UpdateTransform(Count);
  // The maximum sign is refreshed along with the number; the hub event can also refresh it alone.
  UpdateCredentials();
}

void Animal_Counter_UI_Panel_Info::UpdateCredentials() {
  if (_Max_Image) _Max_Image->gameObject()->SetActive(Is_Max());
}

// An empty counter leaves the HUD by moving under the clone parent, and any other count brings it
// back under its first parent. Without a clone parent it stays where it is.
void Animal_Counter_UI_Panel_Info::UpdateTransform(int Count) {
  if (Count != 0) {
    if (_Parent) transform()->SetParent(_Parent->transform(), false);
  } else if (GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent()) {
    transform()->SetParent(cloneParent->transform(), false);
  }
}

void Animal_Counter_UI_Panel_Info::UpdateAnimal(GameObject* animal, int value) {
  // Brings the panel back before the flight, so the icon has its target in place. The number
  // itself changes later, in Timer_Complete.
  UpdateTransform(value);
  Vec2 screen(0);
  if (animal && _Camera) {
    const Vec3 sp = _Camera->WorldToScreenPoint(animal->transform()->position());
    screen = Vec2(sp.x, sp.y);
  }
  GameObject* icon = _Pooling_Objects_Manager ? _Pooling_Objects_Manager->GetObject() : nullptr;
  if (icon) {
    icon->SetActive(true);
    if (Image* img = icon->GetComponent<Image>()) {
      img->SetSprite(_AnimalData_ScriptableObject ? _AnimalData_ScriptableObject->Icon : nullptr);
      img->SetNativeSize();
    }
    RectTransform* rt = icon->GetComponent<RectTransform>();
    RectTransform* target = _Icon_Image ? _Icon_Image->GetComponent<RectTransform>() : nullptr;
    // Parented before its position is set, because anchored positions are relative to the parent;
    // the flight's end at (0, 0) is therefore on the counter's icon.
    icon->transform()->SetParent(_Icon_Image ? _Icon_Image->transform() : nullptr, false);
    if (rt) {
      rt->SetAnchoredPosition(Counter_UI_Panel_Info::ScreenToAnchored(rt, target, screen));
      Tween::To(
          rt, [rt] { return rt->GetAnchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); },
          Vec2(0), _Speed)
          .SetEase(Ease::InBack)
          .SetDelay(_Speed);
    }
    Transform* t = icon->transform();
    t->SetLocalScale(Vec3(0.1f));
    // _Speed is a duration in seconds. With 0.5 the icon waits at the animal until 0.5, flies and
    // grows to 1.2 until 1.0, then settles to 1.0 by 1.5, which is when its release is due.
    Tween::DOScale(t, 1.2f, _Speed).SetEase(Ease::OutBack).SetDelay(_Speed);
    Tween::DOScale(t, 1.0f, _Speed).SetEase(Ease::InBack).SetDelay(2 * _Speed);
    // Icons go back to the pool once their flight is over, so the pool stays small.
    if (Pool_Release_Handler* release = icon->GetComponent<Pool_Release_Handler>())
      release->Initialization(_Pooling_Objects_Manager, 3 * _Speed);
  }
  // Matches the landing at twice _Speed. Another pickup restarts the wait: with 2 saved, two quick
  // pickups of 1 save 4, and a single refresh shows 4.
  SetTimer(2 * _Speed);
  if (_AnimalData_ScriptableObject)
    GameData::Set_Animal(_AnimalData_ScriptableObject->Id, SavedCount() + value);
}

void Animal_Counter_UI_Panel_Info::Timer_Complete() {
  Update_UI(SavedCount());
  if (_GameSetting && _GameSetting->SoundsData)
    _GameSetting->SoundsData->Play_Animal_UI_CounterCollectSound(_AudioSource);
}

void Animal_Counter_UI_Panel_Info::CaptureUpdate(int count) {
  // Never drops below zero: taking 3 from a saved 2 leaves 0.
  const int left = std::max(0, SavedCount() - count);
  if (_AnimalData_ScriptableObject) GameData::Set_Animal(_AnimalData_ScriptableObject->Id, left);
  Update_UI(left);
  if (!_Icon_Image) return;
  Tween::Pause(_Icon_Image->gameObject());
  Transform* t = _Icon_Image->transform();
  // The yoyo ends at the scale it started from, so a pulse begun halfway through another would
  // otherwise leave the icon enlarged.
  t->SetLocalScale(Vec3(1));
  Tween::DOScale(t, 1.2f, 1.0f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
}
