// Counter_UI_Panel_Info_Animation: flying icons and the HUD row.
#include "GamePlay/UI/Counter_UI_Panel_Info_Animation.h"

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "GamePlay/Pool_Release_Handler.h"
#include "GamePlay/Pooling_Objects_Manager.h"
#include "Static_Events.h"

// Brings the panel back into the row on a gain and flies a pooled icon from the object's screen
// position to _Image_Parent. A caller that passes a callback also starts the timer, and
// Timer_Complete then reports the stored value. The start point and the current icon are kept in
// the inherited tempvector2 and o.
WK_REGISTER(Counter_UI_Panel_Info_Animation, Counter_UI_Panel_Info) {
  t.Field("_Pooling_Objects_Manager", &Counter_UI_Panel_Info_Animation::_Pooling_Objects_Manager);
}

namespace {
// A landed icon lingers this long past its flight before it goes back to the pool.
constexpr float kIconLinger = 1.0f;
}  // namespace

void Counter_UI_Panel_Info_Animation::UpdateCounter(GameObject* animal, int value,
                                                    std::function<void(double)> CompleteFunc) {
  UpdateTransform(value);
  if (CompleteFunc) {
    completeFunc = std::move(CompleteFunc);
    _actionVallue = value;
    // The timer runs as long as the flight, so the callback comes as the icon lands.
    SetTimer(_Speed);
  }
  FlyIcon(animal);
}

void Counter_UI_Panel_Info_Animation::FlyIcon(GameObject* animal) {
  // Without an object or a camera, tempvector2 keeps its last value and the icon starts from
  // there.
  if (animal && _Camera) {
    const Vec3 sp = _Camera->WorldToScreenPoint(animal->transform()->position());
    tempvector2 = Vec2(sp.x, sp.y);
  }
  if (!_Pooling_Objects_Manager) return;
  GameObject* icon = _Pooling_Objects_Manager->GetObject();
  if (!icon) return;
  if (GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent())
    icon->transform()->SetParent(cloneParent->transform(), false);
  if (Image* img = icon->GetComponent<Image>()) {
    img->SetSprite(GetIcon());
    img->SetNativeSize();
  }
  // With _Speed at its default of 0.35 the icon is due back after 1.35, so the release cannot cut
  // the flight short.
  if (Pool_Release_Handler* release = icon->GetComponent<Pool_Release_Handler>())
    release->Initialization(_Pooling_Objects_Manager, _Speed + kIconLinger);
  icon->SetActive(true);

  o = icon->GetComponent<RectTransform>();
  // A reused icon may still carry the tween of an earlier flight, which would pull against the new
  // one.
  Tween::Pause(icon);
  if (o) Tween::Pause(o);
  // Anchored positions count from the parent, so the icon changes parent before its start point is
  // set.
  icon->transform()->SetParent(_Image_Parent ? _Image_Parent->transform() : nullptr, false);
  if (o) {
    o->SetAnchoredPosition(ScreenToAnchored(o, _Image_Parent, tempvector2));
    // The tween captures this local copy, because the member o is overwritten by the next icon
    // while this one is still flying.
    RectTransform* rt = o;
    Tween::To(
        rt, [rt] { return rt->GetAnchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, Vec2(0),
        _Speed)
        .SetEase(Ease::InBack);
  }
  icon->transform()->SetLocalScale(Vec3(1));
}

void Counter_UI_Panel_Info_Animation::UpdateTransform(int Count) {
  // A negative count stays in the row too. At 0 the panel moves under the clone parent, or stays
  // where it is when there is none.
  if (Count != 0) {
    if (_Parent) transform()->SetParent(_Parent->transform(), false);
  } else if (GameObject* cloneParent = Static_Events::Game_Play_Events.Get_CloneParent()) {
    transform()->SetParent(cloneParent->transform(), false);
  }
}

void Counter_UI_Panel_Info_Animation::Timer_Complete() {
  if (completeFunc) completeFunc(_actionVallue);
}
