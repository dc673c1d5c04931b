// The autoplay bot: plays the game as a person would, only through the on-screen joystick
// (a finger dragged on the screen) and taps. Once per frame, before the world steps, it looks
// at the scene, picks what to do and feeds Input. It never calls game code.
//
// Priorities: walk onto a pile of cash; serve the counter; bring a cage a load that fills its
// free places (or all the keeper may carry); stand in a lock the wallet can pay into (a cash
// price once half of it is at hand); tap an affordable upgrade at the keeper's board, unless
// saving for a lock; walk to the nearest standing prop that yields what a lock asks for and
// stand there until it falls; hunt the nearest wild animal of a species the keeper may still
// carry, those an open cage takes first (cutting off fleeing ones, keeping clear of the chased
// attacker while it telegraphs, tapping the shoot button at a strong animal): any animal when
// the locks ask for nothing a prop yields, else those that come near; otherwise any standing
// prop. Walks go round fences on a walk map of the solid colliders (BotPaths) when the
// straight line is blocked.
#pragma once

#include <string>
#include <vector>

#include "App/BotPaths.h"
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
class Animal_Production_Manager;
class Animal_Communicator;
class Player_Gun_Shoot_Button;
class Environment_Cash_Counter;
class Animal_Capture_Place_Handler;
class Cage_Upgrade_Handler;
class Animal_Counter_UI_Panel_Info;
class Animal_Data_ScriptableObject;
class Level_XP_UI_Manager;
class Customer_Movement;

struct AutoplayStats {
  int propsVisited = 0;
  int pilesVisited = 0;
  int locksVisited = 0;
  int upgradeTaps = 0;
  int detours = 0;
  int animalsChased = 0;
  int shots = 0;
  int dodges = 0;
  int cageVisits = 0;
  int serveVisits = 0;
};

class Autoplay {
 public:
  explicit Autoplay(World& world) : world_(world), paths_(world) {
    // The lists the bot refreshes while it plays: room for any population up front, so that a
    // refresh never allocates in the middle of a game.
    piles_.reserve(kLiveObjectsRoom);
    animals_.reserve(kLiveObjectsRoom);
    customers_.reserve(kLiveObjectsRoom);
  }
  void Feed();
  const AutoplayStats& stats() const { return stats_; }
  // What the bot is doing now, for progress lines ("prop Tree", "lock Lock_Wood", ...).
  const std::string& activity() const { return activity_; }

 private:
  enum class Goal { None, Prop, Pile, Lock, Upgrade, Hunt, Cage, Serve, CageUpgrade, Walk };

  void Scan();
  bool Choose();
  // Walks towards a point; with `findWay`, round the fences in the way (a dodge or a step
  // back is a short move straight away from something).
  void Steer(const Vec3& towards, float arriveDistance, bool findWay = true);
  static float ArriveDistance(Goal goal);
  void Drag(const Vec2& deflection);
  void ReleaseFinger();
  void Tap(const Vec3& world);
  // Worth the walk: the wallet covers a good handful of what the lock asks for, leaving out what
  // `focus` (another lock being worked towards) still asks for.
  bool LockAffordable(const Locked_Handler* lock, const Locked_Handler* focus = nullptr,
                      bool cashToo = true) const;
  const Locked_Handler* FocusLock() const;
  // The goal the tutorial's current step asks for, when it is one the bot knows how to do.
  bool ChooseTutorialGoal();
  // Walks to the lock closest to opening that the wallet can pay into (with `payOffOnly`, only
  // one the wallet pays off at once; without `cashToo`, only for the resources it holds).
  bool ChooseLock(bool payOffOnly, bool cashToo = true);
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
  // The park: the counter's pile, serving the counter, carried animals to their cage, cage boards.
  bool ChooseCounterPile(const Vec3& at);
  bool ChooseServeCounter();
  bool ChooseCageDelivery();
  bool ChooseCageUpgrade(bool cashAllowed);
  bool CustomersHeadingToCounter(const Environment_Cash_Counter* counter) const;
  void FeedCageUpgrade();
  // A cage the keeper stood in without handing anything over (no pet to place) is left alone
  // until its count or the carried count changes.
  const Animal_Capture_Place_Handler* stalledCage_ = nullptr;
  int stalledCarried_ = -1;
  int stalledCount_ = -1;
  double stalledAt_ = 0;
  int locksOpened_ = -1;  // locks seen open, and when that count last changed
  double lastOpening_ = 0;
  void SetActivity(const char* what, GameObject* target);
  // Hunting: the animal to chase (none when every species is carried to its limit), the chase
  // itself, and the shoot button.
  Animal_Communicator* ChooseAnimal() const;
  bool Full(const Animal_Data_ScriptableObject* species) const;
  bool ChooseHunt(float range);
  void FeedHunt();
  const Animal_Communicator* Telegraphing(const Vec3& near, float radius) const;
  void TapScreen(const Vec2& pixel);

  World& world_;
  std::string scene_;
  Character_Movement* keeper_ = nullptr;
  Camera* camera_ = nullptr;
  std::vector<Prop_Handler*> props_;
  static constexpr size_t kLiveObjectsRoom = 4096;
  std::vector<Pile_Of_Cash*> piles_;
  std::vector<Locked_Handler*> locks_;
  std::vector<Upgrade_Panel_Button_Info*> buttons_;
  std::vector<Upgrade_Room_Manager*> rooms_;
  std::vector<Tutorial_Manager*> tutorials_;
  std::vector<Level_Locked_Handler*> levelGates_;
  std::vector<Environment_Cash_Counter*> counters_;
  std::vector<Animal_Capture_Place_Handler*> cages_;
  std::vector<Cage_Upgrade_Handler*> cageBoards_;
  std::vector<Level_XP_UI_Manager*> levelDialogues_;
  std::vector<GameObject*> animals_;           // wild animals, looked up again every few seconds
  std::vector<Customer_Movement*> customers_;  // every customer object, looked up with them
  int refreshFrames_ = 0;
  float walkStanding_ = 0;         // seconds stood at a tutorial walk goal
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
  float progressTime_ = 0;      // seconds since progressFrom_ was taken
  Vec3 progressFrom_{0, 0, 0};  // where the keeper stood a second ago
  float detourTime_ = 0;
  float detourSign_ = 1;
  bool roomSeen_ = false;  // the board builds its buttons the first time it is shown
  std::vector<Animal_Production_Manager*> producers_;
  Player_Gun_Shoot_Button* shoot_ = nullptr;
  std::vector<Animal_Counter_UI_Panel_Info*> panels_;
  // Recent seconds spent hunting and gathering (older time counts less), to share the time
  // between the two while the locks ask for resources.
  float huntTime_ = 0;
  float gatherTime_ = 0;
  float closeTime_ = 0;    // seconds spent touching the chased animal
  float backOffTime_ = 0;  // stepping back so the melee zone meets the animal again
  int shotCooldown_ = 0;
  // Way finding round fences: the walk map, and the walk to the present goal while a straight
  // line to it is blocked.
  BotPaths paths_;
  std::vector<Vec3> path_;
  Vec3 pathGoal_{0, 0, 0};
  size_t pathIndex_ = 0;
  float pathAge_ = 0;
  float mapAge_ = 0;
  std::string pathsScene_;
};
