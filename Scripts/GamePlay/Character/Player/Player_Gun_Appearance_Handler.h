// How the dart gun sits in the keeper's hands: three poses for standing, slow walking and
// running, tweened once when the gait changes, and the recoil of a shot.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/Ease.h"

class Character_Communicator;
class GameSetting_ScriptableObject;
class Animator;

class Player_Gun_Appearance_Handler : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // `value`: 0 standing, else the joystick's magnitude.
  virtual void Gun_Handler(float value);
  // Tweens `obj` to the pose (p, r) unless pose `Index` is the current one.
  void Animation(GameObject* obj, const Vec3& p, const Vec3& r, int Index);
  void ShootAnimation();

  GameObject* _Gun = nullptr;
  GameObject* _GunChild = nullptr;
  GameObject* rig_RightHand = nullptr;
  GameObject* _RightHandObj = nullptr;
  GameObject* _LeftHandObj = nullptr;
  GameObject* _RightArmObj = nullptr;
  GameObject* _LeftArmObj = nullptr;
  Character_Communicator* _CharacterCommunicator = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Animator* _Animator = nullptr;
  float _Speed = 0.25f;
  Ease _Ease = Ease::Linear;
  int _Index = 0;
  Vec3 default_Gun_VectorPosition{0.02474096f, 0.0711648f, 0.01866191f};
  Vec3 default_Gun_VectorEulerAngles{-75.554f, 65.761f, 30.611f};
  Vec3 Run_Gun_VectorPosition{-0.0047f, 0.087f, 0.0175f};
  Vec3 Run_Gun_VectorEulerAngles{-69.012f, 78.373f, 8.305f};
  Vec3 r_IdleCrouch_VectorPosition{0.03f, 0.778f, 0.37f};
  Vec3 r_IdleCrouch_VectorEulerAngles{-4.185f, 8.889f, -89.511f};
  Vec3 r_MidCrouch_VectorPosition{0.1329998f, 1.057f, 0.2130001f};
  Vec3 r_MidCrouch_VectorEulerAngles{-4.437f, -1.039f, -94.774f};
  Vec3 l_IdleCrouch_VectorPosition{-0.029f, 0.752f, 0.462f};
  Vec3 l_IdleCrouch_VectorEulerAngles{0, 0, 93.01f};
  Vec3 l_MidCrouch_VectorPosition{0.028f, 1.059f, 0.426f};
  Vec3 l_MidCrouch_VectorEulerAngles{-2.871f, 71.15f, -163.888f};
  int _PoseTweens = 0;  // pose tweens started so far (a changed gait starts a handful)
};
