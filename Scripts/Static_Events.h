// The global event hub: every scene-wide service is published here by the component that
// serves it and called by path, e.g. Static_Events::Currency.Cash.AddCash(10.0).
// Members start empty and the hub is never reset; each serving component adds its handlers
// when enabled and removes exactly those when disabled, so a reloaded scene finds it empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Hub_Member.h"

// Lays out a tree of notifications and getters, nested by the part of the game they serve, with
// one static object per group at its root. A notification carries its arguments from the caller to
// the handlers added to it, while a getter brings a result back. The engine and game classes named
// here are only declared, so a caller and a server can meet through this header without including
// each other.
class GameObject;
class Animal_Data_ScriptableObject;
class Prop_Data_ScriptableObject;
class Animal_Counter_UI_Panel_Info;
class Currency_Info;
class Pile_Of_Cash;
class Pooling_Objects_Manager;
class Customer_Communicator;
class Character_Communicator;
class Path_Info;
class CameraFollow;
class Camera;
class Joystick;
class Sprite;

struct GamePlay_Animal_Counter_UI_Manager_Events {
  Notification<GameObject*, int, Animal_Data_ScriptableObject*> UpdateCounter;
  Notification<int, Animal_Data_ScriptableObject*> CaptureUpdate;
  // The first type is the result and the second the argument: given an animal's data, it yields
  // that animal's counter panel.
  Getter<Animal_Counter_UI_Panel_Info*, Animal_Data_ScriptableObject*> Get_AnimalCounter;
};

struct GamePlay_Props_Counter_UI_Manager_Events {
  Notification<GameObject*, int, Prop_Data_ScriptableObject*> UpdateCounter;
  // Carries the prop data alone, without the object and the number that UpdateCounter takes.
  Notification<Prop_Data_ScriptableObject*> SimpleUpdateCounter;
};

struct GamePlay_UI_Events {
  GamePlay_Animal_Counter_UI_Manager_Events Animal_Counter;
  GamePlay_Props_Counter_UI_Manager_Events Props_Counter;
};

struct GamePlay_Events {
  Getter<Joystick*> GetJoyStick;
  Getter<GameObject*> Get_Object;
  GamePlay_UI_Events GamePlay_UI;
  Getter<GameObject*> Get_CloneParent;
  Notification<> PlayerIdleMovement;
  Notification<float> PlayerRunMovement;
};

struct Camera_Manager_Events {
  Notification<> Shake;
  Getter<Camera*> Get_Camera;
  Getter<CameraFollow*> Get_CameraFollow;
};

// The four species groups share their two members.
struct Species_Events {
  Getter<GameObject*> Get_Object;
  Getter<GameObject*> Get_PetObject;
};
// Four empty derivations keep the species apart as types while their members are written once.
struct Deer_Events : Species_Events {};
struct Elephant_Events : Species_Events {};
struct Rabbit_Events : Species_Events {};
struct Tiger_Events : Species_Events {};

struct Animal_Counter_UI_Events {
  Notification<> UpdateCredentials;
};

// The leading :: names the global struct; without it the type name would change its meaning inside
// this struct once the member of the same name is declared.
struct Animal_Events {
  ::Deer_Events Deer_Events;
  Animal_Counter_UI_Events UI;
  ::Elephant_Events Elephant_Events;
  ::Rabbit_Events Rabbit_Events;
  ::Tiger_Events Tiger_Events;
};

struct CustomerManager_Events {
  Getter<GameObject*, GameObject*> BringCustomer;
  Notification<GameObject*, Pooling_Objects_Manager*> RemoveCustomer;
  Notification<> ActivateCustomer;
};

struct Cash_UI_Events {
  Notification<double> UpdateUI;
  // The last argument is a callable that takes a double, so the caller can hand its own step over
  // with the request.
  Notification<GameObject*, int, std::function<void(double)>> updateCounter;
};

struct PileOfCash_Events {
  Getter<Pile_Of_Cash*> Get_PileOfCash;
  Notification<Pile_Of_Cash*> Release;
};

// Members every currency has.
struct Currency_Kind_Events {
  // Named for cash but present in every kind: wood is read through
  // Static_Events::Currency.Wood.GetCash.
  Getter<Currency_Info*> GetCash;
  Notification<GameObject*> Release;
  Notification<double> AddCash;
  Notification<double> RemoveCash;
};

struct Cash_Events : Currency_Kind_Events {
  Cash_UI_Events UI;
  // Exists for cash alone; the other three kinds add nothing to the shared members.
  Notification<double> CashUpdated;
  PileOfCash_Events PileOfCash;
};
struct Fiber_Events : Currency_Kind_Events {};
struct Stone_Events : Currency_Kind_Events {};
struct Wood_Events : Currency_Kind_Events {};

struct Currency_Events {
  Cash_Events Cash;
  Fiber_Events Fiber;
  Stone_Events Stone;
  Wood_Events Wood;
};

struct Environment_Cash_Counter_Events {
  Notification<Customer_Communicator*> TowardsCashCount;
  Notification<Customer_Communicator*> AddInWaitingList;  // declared; nobody serves or calls it
};

struct Environment_Events {
  // Yields a pointer to the list, not a copy, so the list must outlive the caller's use of it; the
  // const keeps callers from changing it.
  Getter<const std::vector<Path_Info*>*> Get_ReturnPath;
  Environment_Cash_Counter_Events Environment_Cash_Counter;
};

struct Locked_Events {
  Notification<GameObject*> Unlocked;
};

struct Level_Xp_UI_Events {
  Notification<Sprite*, std::string, int> Update;
};

// Two members are called Update: Level.Level_Xp.Update carries nothing, while
// Level.Level_Xp.UI.Update takes a sprite, a string and an int.
struct Level_Xp_Events {
  Notification<> Update;
  Level_Xp_UI_Events UI;
};

struct Level_Events {
  Level_Xp_Events Level_Xp;
};

struct Player_Upgrade_Transponder_Manager_Events {
  Notification<Animal_Data_ScriptableObject*> AddIn_AnimalData;
};

struct Player_Events {
  Getter<Character_Communicator*> Get_Player;
};

struct Tutorial_Events {
  Notification<GameObject*> Complete;
  Notification<GameObject*> AnimalSpawn;
  Getter<bool> GetMax;
};

struct Analytics_Events {
  Notification<int> TutorialStart;
  Notification<int> TutorialComplete;
  Notification<std::string> LogString;
  Notification<> ProgressionEventForCage;
  Notification<std::string> Upgrade;
};

// These are declarations; a group added here also needs its definition in Static_Events.cpp, or
// code that uses it fails to link.
struct Static_Events {
  static GamePlay_Events Game_Play_Events;
  static Camera_Manager_Events Camera_Events;
  static Animal_Events Animals;
  static CustomerManager_Events Customer;
  static Currency_Events Currency;
  static Environment_Events Environment;
  static Locked_Events Locked;
  static Level_Events Level;
  static Player_Upgrade_Transponder_Manager_Events Player_Upgrade;
  static Player_Events Player;
  static Tutorial_Events Tutorial;
  static Analytics_Events Analytics;
};
