// Storage of the hub's groups; all members start empty when the program starts.
#include "Static_Events.h"

GamePlay_Events Static_Events::Game_Play_Events;
Camera_Manager_Events Static_Events::Camera_Events;
Animal_Events Static_Events::Animals;
CustomerManager_Events Static_Events::Customer;
Currency_Events Static_Events::Currency;
Environment_Events Static_Events::Environment;
Locked_Events Static_Events::Locked;
Level_Events Static_Events::Level;
Player_Upgrade_Transponder_Manager_Events Static_Events::Player_Upgrade;
Player_Events Static_Events::Player;
Tutorial_Events Static_Events::Tutorial;
Analytics_Events Static_Events::Analytics;
