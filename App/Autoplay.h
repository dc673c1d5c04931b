// The autoplay bot: plays the game as a person would, only through the on-screen joystick
// (a finger dragged on the screen) and taps. Once per frame, before the world steps, it looks
// at the scene, picks what to do and feeds Input. It never calls game code.
//
// Priorities: walk onto a pile of cash; stand in a lock the wallet can pay into; tap an
// affordable upgrade at the keeper's board; otherwise walk to the nearest standing prop and
// stand there until it falls.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Math.h"

class World;
class GameObject;
class Prop_Handler;
class Pile_Of_Cash;
class Locked_Handler;
class Upgrade_Panel_Button_Info;
class Upgrade_Room_Manager;
class Character_Movement;
class Camera;
class Tutorial_Manager;
class Level_Locked_Handler;
class Level_XP_UI_Manager;

struct AutoplayStats {
  int propsVisited = 0;
  int pilesVisited = 0;
  int locksVisited = 0;
  int upgradeTaps = 0;
  int detours = 0;
};

class Autoplay {
 public:
  explicit Autoplay(World& world) : world_(world) {}
  void Feed();
  const AutoplayStats& stats() const { return stats_; }
  // What the bot is doing now, for progress lines ("prop Tree", "lock Lock_Wood", ...).
  const std::string& activity() const { return activity_; }

 private:
  enum class Goal { None, Prop, Pile, Lock, Upgrade, Walk };

  void Scan();
  bool Choose();
  void Steer(const Vec3& towards, float arriveDistance);
  void Drag(const Vec2& deflection);
  void ReleaseFinger();
  void Tap(const Vec3& world);
  bool LockAffordable(const Locked_Handler* lock) const;
  // The goal the tutorial's current step asks for, when it is one the bot knows how to do.
  bool ChooseTutorialGoal();
  // Presses "OK" on an open level dialogue, as a player reads it and goes on; true if it did.
  bool CloseLevelDialogue();
  // Piles and wild animals appear while the game runs.
  void RefreshLiveObjects();
  // Where the keeper's guide arrow points (none while it is hidden).
  GameObject* GuideArrowTarget() const;
  // Whether a prop stands inside a level area that has not opened yet (out of reach).
  bool BehindLevelGate(const Prop_Handler* prop) const;
  bool UpgradeAffordable(const Upgrade_Panel_Button_Info* button) const;
  Vec3 GoalPosition() const;
  void SetActivity(const char* what, GameObject* target);

  World& world_;
  std::string scene_;
  Character_Movement* keeper_ = nullptr;
  Camera* camera_ = nullptr;
  std::vector<Prop_Handler*> props_;
  std::vector<Pile_Of_Cash*> piles_;
  std::vector<Locked_Handler*> locks_;
  std::vector<Upgrade_Panel_Button_Info*> buttons_;
  std::vector<Upgrade_Room_Manager*> rooms_;
  std::vector<Tutorial_Manager*> tutorials_;
  std::vector<Level_Locked_Handler*> levelGates_;
  std::vector<Level_XP_UI_Manager*> levelDialogues_;
  std::vector<GameObject*> animals_;  // wild animals, looked up again every few seconds
  int refreshFrames_ = 0;
  float walkStanding_ = 0;       // seconds stood at a tutorial walk goal
  double tutorialPauseUntil_ = 0;  // game time before which the bot plays on its own

  Goal goal_ = Goal::None;
  GameObject* target_ = nullptr;
  std::string activity_ = "idle";
  const char* activityKind_ = "idle";
  GameObject* activityTarget_ = nullptr;
  std::vector<int> wanted_;  // currency ids the locks still ask for
  AutoplayStats stats_;
  bool fingerDown_ = false;
  Vec2 fingerStart_{0, 0};
  int framesSinceChoice_ = 0;
  int standingFrames_ = 0;
  int tapCooldown_ = 0;
  bool tapPending_ = false;
  Vec3 lastPosition_{0, 0, 0};
  float stuckTime_ = 0;
  float detourTime_ = 0;
  float detourSign_ = 1;
  bool roomSeen_ = false;  // the board builds its buttons the first time it is shown
};
