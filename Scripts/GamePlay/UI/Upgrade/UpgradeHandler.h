// One upgrade board: builds a button per upgrade of its container at its anchors, faces the
// camera, and passes purchases on to its owner's transponder. The owner (the keeper's upgrade
// manager, a cage) may hand over its container and itself before the board is first shown.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"

class GameSetting_ScriptableObject;
class SpriteRenderer;
class Upgrade_Data_Container_ScriptableObject;
class Upgrade_Panel_Button_Info;
class Upgrade_Transponder;

class UpgradeHandler : public Component {
 public:
  void Awake() override;
  void Start() override;

  // Builds the buttons now when the board was created without a container.
  void Set_Container(Upgrade_Data_Container_ScriptableObject* upgrade_Data_Container_ScriptableObject);
  SpriteRenderer* GetArrow() const { return _Arrow; }
  void Set_UpgradeTransponder(Upgrade_Transponder* upgrade_Transponder) { _Upgrade_Transponder = upgrade_Transponder; }
  // A purchase on one of the buttons: tells the owner, then lets the other buttons re-check
  // what the wallet can still pay.
  void Upgrade(int id, int startindex, int index);

  const std::vector<Upgrade_Panel_Button_Info*>& Buttons() const { return _Buttons; }

  Upgrade_Data_Container_ScriptableObject* _Container = nullptr;
  SpriteRenderer* _Arrow = nullptr;
  std::vector<GameObject*> _Positions;
  Upgrade_Panel_Button_Info* _ButtonPrefab = nullptr;
  GameSetting_ScriptableObject* _GameSetting = nullptr;
  Upgrade_Transponder* _Upgrade_Transponder = nullptr;

 private:
  void BuildButtons();

  std::vector<Upgrade_Panel_Button_Info*> _Buttons;
  bool _Built = false;
};
