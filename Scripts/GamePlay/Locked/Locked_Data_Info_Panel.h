// One floating price tag of a lock: the small icon of one currency and the whole amount still
// owed in it. It counts down with an animation when the lock takes a payment and shrinks to
// nothing once its currency is paid off.
#pragma once

#include <string>

#include "GamePlay/Timer_Update.h"

class TextMesh;
class SpriteRenderer;
class Locked_Data_ScriptableObject;

class Locked_Data_Info_Panel : public Timer_Update {
 public:
  Locked_Data_ScriptableObject* GetData() const { return _Locked_Data; }
  void Initialiation(Locked_Data_ScriptableObject* locked_Data, int index);
  // Shows the remaining price: at once, or counting from the shown number over one second.
  void UpdateUI(bool Animation);
  // Hidden (scale zero) once nothing is owed in this currency.
  void Update_Position();
  void Timer_Complete() override;

  GameObject* Pub_Parent = nullptr;
  TextMesh* Pub_CurrenctText = nullptr;
  SpriteRenderer* Pub_Image = nullptr;
  Locked_Data_ScriptableObject* _Locked_Data = nullptr;
  int _Index = 0;

 private:
  double Remaining() const;
  void WriteAmount(long long value);
  int TweenId() const;

  std::string _Text;  // reused for every number written, so counting does not allocate
  long long _Shown = 0;
};
