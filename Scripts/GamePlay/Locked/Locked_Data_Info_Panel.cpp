// Locked_Data_Info_Panel.
#include "GamePlay/Locked/Locked_Data_Info_Panel.h"

#include <charconv>
#include <cmath>

#include "Engine/Reflect/Registry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Tween/Tween.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"

// Shows what a lock still owes in the currency at _Index, read afresh from the lock's data on each
// update. Initialiation has to run first, since without data Remaining is 0 and the tag hides.
// UpdateUI either writes the number at once or counts to it from _Shown, and Update_Position then
// sets the scale.
WK_REGISTER(Locked_Data_Info_Panel, Timer_Update) {
  t.Field("Pub_Parent", &Locked_Data_Info_Panel::Pub_Parent);
  t.Field("Pub_CurrenctText", &Locked_Data_Info_Panel::Pub_CurrenctText);
  t.Field("Pub_Image", &Locked_Data_Info_Panel::Pub_Image);
  t.Field("_Index", &Locked_Data_Info_Panel::_Index);
}

namespace {
// Whole units, halves to the even neighbour (2.5 shows 2, 3.5 shows 4).
long long WholeAmount(double v) { return std::llrint(v); }
}  // namespace

void Locked_Data_Info_Panel::Initialiation(Locked_Data_ScriptableObject* locked_Data, int index) {
  _Locked_Data = locked_Data;
  _Index = index;
  _Text.reserve(24);
}

double Locked_Data_Info_Panel::Remaining() const { return _Locked_Data ? _Locked_Data->RemainingPrice(_Index) : 0; }

// The id comes from the tag's own object, so pausing one tag's count leaves the other tags
// running.
int Locked_Data_Info_Panel::TweenId() const { return static_cast<int>(gameObject()->instanceId()); }

void Locked_Data_Info_Panel::WriteAmount(long long value) {
  _Shown = value;
  if (!Pub_CurrenctText) return;
  // Room for any long long, which takes at most 20 characters with its sign.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  Pub_CurrenctText->text.assign(buf, end);
}

void Locked_Data_Info_Panel::UpdateUI(bool Animation) {
  if (Pub_Image && _Locked_Data && _Index >= 0 && static_cast<size_t>(_Index) < _Locked_Data->Pub_Data.size()) {
    const Currency_Data_ScriptableObject* c = _Locked_Data->Pub_Data[static_cast<size_t>(_Index)].Pub_CurrencyData;
    if (c && c->Pub_Small_Currency_Sprite) Pub_Image->SetSprite(c->Pub_Small_Currency_Sprite);
  }
  const long long target = WholeAmount(Remaining());
  if (!Animation) {
    WriteAmount(target);
    Update_Position();
    return;
  }
  // A payment during a count goes on from the number in view: if a count from 100 to 40 is showing
  // 70 and the remainder drops to 10, the new count runs from 70 to 10.
  const float start = static_cast<float>(_Shown);
  Tween::PauseById(TweenId());
  Tween::To(
      this, [start] { return start; }, [this](float v) { WriteAmount(WholeAmount(v)); },
      static_cast<float>(target), 1.0f)
      .SetEase(Ease::InOutQuad)
      .SetId(TweenId())
      .OnComplete([this] { Update_Position(); });
}

// An animated update calls this only when its count ends, so a tag just paid off stays in view
// until it has reached 0.
void Locked_Data_Info_Panel::Update_Position() {
  transform()->SetLocalScale(Remaining() <= 0 ? Vec3(0) : Vec3(1));
}

void Locked_Data_Info_Panel::Timer_Complete() { Update_Position(); }
