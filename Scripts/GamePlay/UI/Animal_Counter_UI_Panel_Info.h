// An animal panel of the HUD: the number of animals of one species the keeper carries, which
// it also keeps in the saved data ("Animal" + species id). A pick-up flies the species icon in
// and shows the new number when it lands; a hand-over to a cage subtracts (never below 0).
// The panel leaves the HUD row at 0, and shows its "full" image while the keeper carries the
// species' limit.
#pragma once

#include "Engine/Core/Math.h"
#include "GamePlay/Timer_Update.h"

class Animal_Data_ScriptableObject;
class AudioSource;
class Camera;
class GameSetting_ScriptableObject;
class Image;
class Pooling_Objects_Manager;
class Text;

class Animal_Counter_UI_Panel_Info : public Timer_Update {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Timer_Complete() override;

  virtual void Initialization();
  // `value` animals were picked up by `animal` (the keeper): saved at once, shown on landing.
  virtual void UpdateAnimal(GameObject* animal, int value);

  bool Is_Match(const Animal_Data_ScriptableObject* data) const {
    return data && _AnimalData_ScriptableObject == data;
  }
  bool Is_Max() const;
  void Update_UI(int Count);
  void UpdateCredentials();
  // `count` animals were handed to a cage.
  void CaptureUpdate(int count);
  void UpdateTransform(int Count);

  Animal_Data_ScriptableObject* _AnimalData_ScriptableObject = nullptr;
  Text* _Counter_Text = nullptr;
  Image* _Icon_Image = nullptr;
  Image* _Max_Image = nullptr;
  Camera* _Camera = nullptr;
  Pooling_Objects_Manager* _Pooling_Objects_Manager = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  AudioSource* _AudioSource = nullptr;
  float _Speed = 0.5f;
  GameObject* _Parent = nullptr;

 private:
  int SavedCount() const;
};
