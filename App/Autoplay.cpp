// Autoplay: scene reading, goal choice and joystick steering through Input.
#include "App/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMesh_Agent.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Communicator.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Animal/Animal_Detector.h"
#include "GamePlay/Animal/Animal_HealthInfo.h"
#include "GamePlay/Animal/Animal_Movement.h"
#include "GamePlay/Animal/Animal_Production_Manager.h"
#include "GamePlay/Animal/Intelligence/Attack_Animal_Intelligence.h"
#include "GamePlay/Animal/Intelligence/Line_Attack_Animal_Intelligence.h"
#include "GamePlay/Animal_Waypoint_Manager.h"
#include "GamePlay/Character/Character_Arrow_Handler.h"
#include "GamePlay/Character/Character_Communicator.h"
#include "GamePlay/Character/Character_Movement.h"
#include "GamePlay/Character/Customer/Customer_Communicator.h"
#include "GamePlay/Character/Customer/Customer_Movement.h"
#include "GamePlay/Character/Player/Player_Data_ScriptableObject.h"
#include "GamePlay/Character/Player/Player_Gun_Shoot_Button.h"
#include "GamePlay/Currency/Cash/Cash_Data_ScriptableObject.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Environment Info/Cage/Animal_Capture_Place_Handler.h"
#include "GamePlay/Environment Info/Cage/Cage_Upgrade_Handler.h"
#include "GamePlay/Environment Info/Environment_Cash_Counter.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Level/Level_XP_UI_Manager.h"
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "GamePlay/Prop/Prop_Data_ScriptableObject.h"
#include "GamePlay/Prop/Prop_Handler.h"
#include "GamePlay/Timer_Update.h"
#include "GamePlay/Tutorial_Manager/Tutorial_Manager.h"
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"
#include "GamePlay/UI/Upgrade/Cage_Upgrade_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/UpgradeButtonInfo.h"
#include "GamePlay/UI/Upgrade/UpgradeHandler.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Panel_Button_Info.h"
#include "GamePlay/Upgrade_Room_Manager.h"
#include "Tags.h"

namespace {
constexpr int kFinger = 7;             // any finger id the player is not using
constexpr float kDragPixels = 140.0f;  // well past the knob's reach: full deflection
constexpr int kRethinkFrames = 15;
constexpr float kHuntNearby = 12.0f;       // how near an animal must come to interrupt gathering
constexpr double kLockCashHandful = 100;   // the least cash the bot walks to a lock with
constexpr float kKeeperClearance = 0.45f;  // the keeper's radius and a little room
// While the locks ask for resources, about this share of the time goes to gathering them and
// the rest to hunting for the cages, as a player shares it; the share is taken over the last
// few minutes.
constexpr float kGatherShare = 0.5f;
constexpr float kShareWindow = 240.0f;
// A pile of cash is worth the walk back to the park once it holds this much, or when the keeper
// passes near it anyway; the counter keeps what lies there.
constexpr double kPileWorthWalk = 120;
constexpr float kPileNearby = 20.0f;
// A cage delivery that did not take is tried again after this many seconds.
constexpr double kStallRetry = 45;
// Seconds after the last opening from which the cash is saved for the next lock.
constexpr double kSaveForLockAfter = 180;
// How near a cage the keeper passes for an empty cage to get what is carried for it.
constexpr float kCageNearby = 30.0f;

}  // namespace

void Autoplay::Scan() {
  scene_ = world_.sceneName();
  keeper_ = nullptr;
  camera_ = nullptr;
  props_.clear();
  piles_.clear();
  locks_.clear();
  buttons_.clear();
  rooms_.clear();
  counters_.clear();
  cages_.clear();
  cageBoards_.clear();
  tutorials_.clear();
  levelGates_.clear();
  producers_.clear();
  panels_.clear();
  shoot_ = nullptr;
  levelDialogues_.clear();
  for (GameObject* o : world_.objects()) {
    for (const auto& c : o->components()) {
      Component* comp = c.get();
      if (auto* m = dynamic_cast<Character_Movement*>(comp))
        keeper_ = m;
      else if (auto* cam = dynamic_cast<Camera*>(comp))
        camera_ = camera_ ? camera_ : cam;
      else if (auto* p = dynamic_cast<Prop_Handler*>(comp))
        props_.push_back(p);
      else if (auto* pile = dynamic_cast<Pile_Of_Cash*>(comp))
        piles_.push_back(pile);
      else if (auto* lock = dynamic_cast<Locked_Handler*>(comp))
        locks_.push_back(lock);
      else if (auto* b = dynamic_cast<Upgrade_Panel_Button_Info*>(comp))
        buttons_.push_back(b);
      else if (auto* r = dynamic_cast<Upgrade_Room_Manager*>(comp))
        rooms_.push_back(r);
      else if (auto* cc = dynamic_cast<Environment_Cash_Counter*>(comp))
        counters_.push_back(cc);
      else if (auto* cage = dynamic_cast<Animal_Capture_Place_Handler*>(comp))
        cages_.push_back(cage);
      else if (auto* board = dynamic_cast<Cage_Upgrade_Handler*>(comp))
        cageBoards_.push_back(board);
      else if (auto* tm = dynamic_cast<Tutorial_Manager*>(comp))
        tutorials_.push_back(tm);
      else if (auto* g = dynamic_cast<Level_Locked_Handler*>(comp))
        levelGates_.push_back(g);
      else if (auto* pm = dynamic_cast<Animal_Production_Manager*>(comp))
        producers_.push_back(pm);
      else if (auto* sb = dynamic_cast<Player_Gun_Shoot_Button*>(comp))
        shoot_ = sb;
      else if (auto* cc = dynamic_cast<Environment_Cash_Counter*>(comp))
        counters_.push_back(cc);
      else if (auto* cage = dynamic_cast<Animal_Capture_Place_Handler*>(comp))
        cages_.push_back(cage);
      else if (auto* board = dynamic_cast<Cage_Upgrade_Handler*>(comp))
        cageBoards_.push_back(board);
      else if (auto* panel = dynamic_cast<Animal_Counter_UI_Panel_Info*>(comp))
        panels_.push_back(panel);
      else if (auto* d = dynamic_cast<Level_XP_UI_Manager*>(comp))
        levelDialogues_.push_back(d);
    }
  }
  if (Camera* main = Camera::main()) camera_ = main;
  goal_ = Goal::None;
  target_ = nullptr;
}

namespace {
// What a lock still asks for, a resource unit counted as this much cash (about what the park
// takes while the keeper gathers one).
constexpr double kResourceInCash = 15;

double Owed(const Locked_Data_ScriptableObject* data, const Currency_Data_ScriptableObject* currency) {
  double owed = 0;
  for (size_t i = 0; i < data->Pub_Data.size(); ++i)
    if (data->Pub_Data[i].Pub_CurrencyData == currency) owed += data->RemainingPrice(static_cast<int>(i));
  return owed;
}

double OwedCash(const Locked_Data_ScriptableObject* data) {
  double owed = 0;
  for (size_t i = 0; i < data->Pub_Data.size(); ++i)
    if (dynamic_cast<const Cash_Data_ScriptableObject*>(data->Pub_Data[i].Pub_CurrencyData))
      owed += data->RemainingPrice(static_cast<int>(i));
  return owed;
}
}  // namespace

const Locked_Handler* Autoplay::FocusLock() const {
  // A player works towards one lock at a time, the one nearest to opening; the others get only
  // what it does not ask for.
  const Locked_Handler* focus = nullptr;
  double least = std::numeric_limits<double>::max();
  for (const Locked_Handler* l : locks_) {
    if (!l->gameObject()->activeInHierarchy() || !l->IsLocked() || !l->_LockedData) continue;
    double left = 0;
    const auto& prices = l->_LockedData->Pub_Data;
    for (size_t i = 0; i < prices.size(); ++i) {
      const double owed = l->_LockedData->RemainingPrice(static_cast<int>(i));
      left += dynamic_cast<const Cash_Data_ScriptableObject*>(prices[i].Pub_CurrencyData)
                  ? owed
                  : owed * kResourceInCash;
    }
    if (left < least) {
      least = left;
      focus = l;
    }
  }
  return focus;
}

bool Autoplay::LockAffordable(const Locked_Handler* lock, const Locked_Handler* focus, bool cashToo) const {
  const Locked_Data_ScriptableObject* data = lock->_LockedData;
  if (!data || !lock->IsLocked()) return false;
  for (size_t i = 0; i < data->Pub_Data.size(); ++i) {
    const Currency_Data_ScriptableObject* currency = data->Pub_Data[i].Pub_CurrencyData;
    if (!currency) continue;
    if (focus && focus != lock && focus->_LockedData && Owed(focus->_LockedData, currency) > 0) continue;
    // Worth the walk: the wallet covers what is left, or a good handful of it.
    const double left = data->RemainingPrice(static_cast<int>(i));
    const double have = const_cast<Currency_Data_ScriptableObject*>(currency)->GetCurrency();
    // Cash is paid in as the piles come, a good handful at a time (the upgrades a player can
    // afford are bought first, see Choose); resources a good handful too (a quarter of what is
    // left, at least 3), so the walk to a far lock is worth it.
    const bool cash = dynamic_cast<const Cash_Data_ScriptableObject*>(currency) != nullptr;
    if (cash && !cashToo) continue;
    const double enough = cash ? std::min(left, kLockCashHandful) : std::min(left, std::max(3.0, left / 4));
    if (left > 0 && have > 0 && have >= enough) return true;
  }
  return false;
}

bool Autoplay::UpgradeAffordable(const Upgrade_Panel_Button_Info* button) const {
  return button && button->gameObject()->activeInHierarchy() &&
         const_cast<Upgrade_Panel_Button_Info*>(button)->CanBePurchased();
}

bool Autoplay::Choose() {
  const Vec3 at = keeper_->transform()->position();
  auto nearest = [&](auto& list, auto usable) -> GameObject* {
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (auto* c : list) {
      if (!c->gameObject()->activeInHierarchy() || !usable(c)) continue;
      const float d = Math::FlatDistance(at, c->transform()->position());
      if (d < bestD) {
        bestD = d;
        best = c->gameObject();
      }
    }
    return best;
  };
  if (ChooseTutorialGoal()) return true;
  if (GameObject* pile = nearest(piles_, [&](Pile_Of_Cash* p) {
        if (p->_CashList.empty() && p->_TotalCash <= 0) return false;
        return p->_TotalCash >= kPileWorthWalk ||
               Math::FlatDistance(at, p->transform()->position()) <= kPileNearby;
      })) {
    if (goal_ != Goal::Pile || target_ != pile) ++stats_.pilesVisited;
    goal_ = Goal::Pile;
    target_ = pile;
    SetActivity("cash pile", pile);
    return true;
  }
  if (ChooseCounterPile(at) || ChooseServeCounter() || ChooseCageDelivery()) return true;
  // A lock the wallet can pay off now is finished first; otherwise a step the wallet covers is
  // bought before cash goes into a lock: it pays for itself.
  if (ChooseLock(true)) return true;
  // When nothing has opened for a while, the cash goes to the lock worked towards before any
  // more steps are bought on the boards, as a player saves for the next area.
  const Locked_Handler* focus = FocusLock();
  int opened = 0;
  for (const Locked_Handler* l : locks_) opened += !l->IsLocked();
  if (opened != locksOpened_) {
    locksOpened_ = opened;
    lastOpening_ = world_.time().time;
  }
  const bool saveForLock = focus && focus->_LockedData && OwedCash(focus->_LockedData) > 0 &&
                           world_.time().time > lastOpening_ + kSaveForLockAfter;
  // The board builds its buttons when the game starts: read them from the rooms.
  buttons_.clear();
  for (auto* r : rooms_)
    if (r->_UpgradeHandler)
      for (auto* b : r->_UpgradeHandler->Buttons())
        if (b) buttons_.push_back(b);
  for (auto* b : buttons_) {
    if (saveForLock || !UpgradeAffordable(b)) continue;
    goal_ = Goal::Upgrade;
    target_ = b->gameObject();
    SetActivity("upgrade ", b->gameObject());
    return true;
  }
  if (!rooms_.empty() && !saveForLock) {
    // Walk into the room when a button there could be bought (or to see the board a first
    // time once there is cash to spend and a step left on it): the board shows when the
    // keeper enters.
    bool stepLeft = false;
    if (const UpgradeHandler* board = rooms_.front()->_UpgradeHandler; board && board->_Container)
      for (UpgradeScriptableObject* line : board->_Container->UpgradesData_List) {
        const std::optional<::Upgrade> saved = line ? line->Saved(board->_Container->Id) : std::nullopt;
        stepLeft |= line && (saved ? saved->index : 0) < line->LevelCount();
      }
    bool worthIt = !roomSeen_ && stepLeft && GameData::Get_Currency() > 0;
    for (auto* b : buttons_) worthIt |= b->CanBePurchased();
    if (worthIt) {
      goal_ = Goal::Upgrade;
      target_ = rooms_.front()->gameObject();
      SetActivity("upgrade room", rooms_.front()->gameObject());
      return true;
    }
  }
  if (ChooseCageUpgrade(!saveForLock)) return true;
  // Gather what the locks still ask for first; any standing prop otherwise.
  std::vector<int>& wanted = wanted_;
  wanted.clear();
  // What the lock being worked towards asks for first; what any lock asks for otherwise.
  for (const Locked_Handler* l : locks_) {
    if (l != focus || !l->_LockedData) continue;
    const auto& prices = l->_LockedData->Pub_Data;
    for (size_t i = 0; i < prices.size(); ++i)
      if (prices[i].Pub_CurrencyData &&
          !dynamic_cast<const Cash_Data_ScriptableObject*>(prices[i].Pub_CurrencyData) &&
          l->_LockedData->RemainingPrice(static_cast<int>(i)) > 0)
        wanted.push_back(prices[i].Pub_CurrencyData->Id);
  }
  for (Locked_Handler* l : locks_) {
    if (!wanted.empty()) break;
    if (!l->gameObject()->activeInHierarchy() || !l->IsLocked() || !l->_LockedData) continue;
    const auto& prices = l->_LockedData->Pub_Data;
    for (size_t i = 0; i < prices.size(); ++i)
      if (prices[i].Pub_CurrencyData && l->_LockedData->RemainingPrice(static_cast<int>(i)) > 0)
        wanted.push_back(prices[i].Pub_CurrencyData->Id);
  }
  auto yieldsWanted = [&wanted](Prop_Handler* p) {  // the list is reused: no allocation per look
    const Prop_Data_ScriptableObject* kind = p->PropType();
    return kind && kind->Data && std::find(wanted.begin(), wanted.end(), kind->Data->Id) != wanted.end();
  };
  GameObject* prop = nearest(
      props_, [&](Prop_Handler* p) { return !p->IsComplete() && yieldsWanted(p) && !BehindLevelGate(p); });
  // While it is gathering's turn, animals are hunted as they come near; otherwise (or with
  // nothing asked for) the hunt goes anywhere.
  // Until the tutorial is over its locks come first, as the tutorial asks.
  bool tutorialDone = !tutorials_.empty();
  for (const Tutorial_Manager* tm : tutorials_)
    tutorialDone &= GameData::Get_Tutorial() >= static_cast<int>(tm->Targets.size());
  // With the cash for the lock worked towards already in hand, only gathering brings it nearer.
  const bool cashInHand =
      focus && focus->_LockedData && OwedCash(focus->_LockedData) <= GameData::Get_Currency();
  // With every open cage empty the park earns nothing and shows nothing: the hunt comes first.
  bool parkEmpty = tutorialDone;
  for (const Animal_Capture_Place_Handler* cage : cages_)
    if (cage->_Trigger_Enter && cage->_Trigger_Enter->gameObject()->activeInHierarchy())
      parkEmpty &= cage->IsEmpty();
  const bool gatherTurn =
      prop && !parkEmpty &&
      (!tutorialDone || cashInHand || gatherTime_ <= kGatherShare * (gatherTime_ + huntTime_));
  // On gathering's turn a handful of cash waits in the wallet rather than take the keeper on
  // a walk to a far lock; what was gathered is paid in as always.
  if (ChooseLock(false, !tutorialDone || !gatherTurn || cashInHand)) return true;
  if (ChooseHunt(gatherTurn ? kHuntNearby : std::numeric_limits<float>::max())) return true;
  if (!prop) prop = nearest(props_, [&](Prop_Handler* p) { return !p->IsComplete() && !BehindLevelGate(p); });
  if (prop) {
    if (goal_ != Goal::Prop || target_ != prop) ++stats_.propsVisited;
    goal_ = Goal::Prop;
    target_ = prop;
    SetActivity("prop ", prop);
    return true;
  }
  goal_ = Goal::None;
  target_ = nullptr;
  SetActivity("idle", nullptr);
  return false;
}

bool Autoplay::ChooseLock(bool payOffOnly, bool cashToo) {
  // Of the locks the wallet can pay into, the one closest to opening: a player finishes one
  // lock before spreading resources over the next.
  GameObject* lock = nullptr;
  double bestLeft = std::numeric_limits<double>::max();
  const Locked_Handler* focus = FocusLock();
  for (Locked_Handler* l : locks_) {
    if (!l->gameObject()->activeInHierarchy() || !LockAffordable(l, focus, cashToo)) continue;
    double left = 0;
    bool payOff = true;
    for (size_t i = 0; i < l->_LockedData->Pub_Data.size(); ++i) {
      const double owed = l->_LockedData->RemainingPrice(static_cast<int>(i));
      left += owed;
      Currency_Data_ScriptableObject* currency = l->_LockedData->Pub_Data[i].Pub_CurrencyData;
      payOff &= owed <= 0 || (currency && currency->GetCurrency() >= owed);
    }
    if (payOffOnly && !payOff) continue;
    if (left < bestLeft) {
      bestLeft = left;
      lock = l->gameObject();
    }
  }
  if (!lock) return false;
  if (goal_ != Goal::Lock || target_ != lock) ++stats_.locksVisited;
  goal_ = Goal::Lock;
  target_ = lock;
  SetActivity("lock ", lock);
  return true;
}

GameObject* Autoplay::GuideArrowTarget() const {
  const auto* keeper = keeper_ ? keeper_->GetComponent<Character_Communicator>() : nullptr;
  const Character_Arrow_Handler* arrow = keeper ? keeper->Pub_Character_Arrow_Handler : nullptr;
  if (!arrow || !arrow->_Arrow || !arrow->_Arrow->activeSelf()) return nullptr;
  return arrow->_Target;
}

void Autoplay::RefreshLiveObjects() {
  piles_.clear();
  animals_.clear();
  customers_.clear();
  for (GameObject* o : world_.objects()) {
    if (auto* pile = o->GetComponent<Pile_Of_Cash>()) piles_.push_back(pile);
    if (o->CompareTag(Tags::Animal) && o->activeInHierarchy()) animals_.push_back(o);
    // Pooled: a customer object stays for the run, active while in the park.
    if (o->CompareTag("Customer"))
      if (auto* m = o->GetComponent<Customer_Movement>()) customers_.push_back(m);
  }
}

bool Autoplay::CloseLevelDialogue() {
  for (Level_XP_UI_Manager* d : levelDialogues_) {
    if (!d->_Dialogue || !d->_Dialogue->activeInHierarchy()) continue;
    auto* ok = d->_Dialogue->GetComponentInChildren<Button>();
    if (!ok) continue;
    const Vec2 at = ok->screenRect().center();
    if (at == Vec2(0)) continue;  // not laid out yet
    ReleaseFinger();
    Input::FeedTouch(kFinger + 1, 0, at);
    Input::FeedTouch(kFinger + 1, 3, at);
    tapCooldown_ = 20;
    return true;
  }
  return false;
}

bool Autoplay::ChooseTutorialGoal() {
  if (world_.time().time < tutorialPauseUntil_) return false;
  GameObject* wanted = GuideArrowTarget();
  if (!wanted || !wanted->activeInHierarchy()) return false;
  if (auto* prop = wanted->GetComponent<Prop_Handler>()) {
    if (prop->IsComplete()) return false;
    if (goal_ != Goal::Prop || target_ != wanted) ++stats_.propsVisited;
    goal_ = Goal::Prop;
    target_ = wanted;
    SetActivity("tutorial prop ", wanted);
    return true;
  }
  Locked_Handler* lock = wanted->GetComponent<Locked_Handler>();
  if (!lock) lock = wanted->GetComponentInChildren<Locked_Handler>();
  if (lock && lock->gameObject()->activeInHierarchy() && lock->IsLocked()) {
    if (!LockAffordable(lock)) return false;  // gather for it first, as the bot always does
    if (goal_ != Goal::Lock || target_ != lock->gameObject()) ++stats_.locksVisited;
    goal_ = Goal::Lock;
    target_ = lock->gameObject();
    SetActivity("tutorial lock ", lock->gameObject());
    return true;
  }
  // A roaming point of a species: the task is an animal of that species to catch.
  if (const auto* roam = wanted->GetComponentInParent<Animal_Waypoint_Manager>()) {
    const Vec3 at = keeper_->transform()->position();
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (GameObject* a : animals_) {
      if (!a->activeInHierarchy() || !a->CompareTag(Tags::Animal)) continue;
      const auto* detector = a->GetComponent<Animal_Detector>();
      const Animal_Communicator* animal = detector ? detector->_Animal_Communicator : nullptr;
      if (!animal || !animal->Pub_AnimalMovement ||
          animal->Pub_AnimalMovement->_Animal_Waypoint_Manager != roam)
        continue;
      const float d = Math::FlatDistance(at, a->transform()->position());
      if (d < bestD) {
        bestD = d;
        best = a;
      }
    }
    if (best) {
      goal_ = Goal::Walk;
      target_ = best;
      SetActivity("tutorial catch ", best);
      return true;
    }
    return false;
  }
  // A place to be: a cage to walk into, the counter to serve at (from its service side).
  GameObject* spot = wanted;
  Transform* wt = wanted->transform();
  for (int i = 0; i < wt->childCount(); ++i)
    if (wt->GetChild(i)->gameObject()->name() == "Service_Area") spot = wt->GetChild(i)->gameObject();
  if (goal_ != Goal::Walk || target_ != spot) walkStanding_ = 0;
  goal_ = Goal::Walk;
  target_ = spot;
  SetActivity("tutorial walk ", wanted);
  return true;
}

bool Autoplay::BehindLevelGate(const Prop_Handler* prop) const {
  const Vec3 p = prop->transform()->position();
  for (const Level_Locked_Handler* gate : levelGates_) {
    bool blocked = false;
    for (const GameObject* barrier : gate->_UnlockObjects) blocked |= barrier && barrier->activeInHierarchy();
    if (!blocked) continue;
    // The area is the gate's fenced floor: the first plane mesh under the gate.
    const GameObject* floor = gate->gameObject()->transform()->childCount() > 0
                                  ? gate->gameObject()->transform()->GetChild(0)->gameObject()
                                  : nullptr;
    const MeshRenderer* mesh = floor ? floor->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) continue;
    const Vec3 c = floor->transform()->position();
    if (std::abs(p.x - c.x) <= mesh->size.x * 0.5f && std::abs(p.z - c.z) <= mesh->size.z * 0.5f) return true;
  }
  return false;
}

void Autoplay::SetActivity(const char* what, GameObject* target) {
  // Rebuilt only when the goal changes, so a steady walk or cut allocates nothing.
  if (target == activityTarget_ && activityKind_ == what) return;
  activityTarget_ = target;
  activityKind_ = what;
  activity_ = what;
  if (target && what[std::strlen(what) - 1] == ' ') activity_ += target->name();
}

void Autoplay::Feed() {
  if (world_.sceneName() != scene_) Scan();
  if (!keeper_ || !keeper_->gameObject()->activeInHierarchy()) {
    ReleaseFinger();
    return;
  }
  if (tapCooldown_ > 0) --tapCooldown_;
  // Read the level dialogue for a moment, then press its button.
  if (tapCooldown_ == 0 && world_.time().frameCount % 90 == 89 && CloseLevelDialogue()) return;
  if (--refreshFrames_ <= 0) {
    refreshFrames_ = 120;
    RefreshLiveObjects();
  }
  if (++framesSinceChoice_ >= kRethinkFrames || !target_ || !target_->activeInHierarchy()) {
    framesSinceChoice_ = 0;
    // Standing goals keep their target while they last, so the keeper is not pulled away
    // in the middle of a cut or a payment; a walk to a lock is not given up for a cash pile
    // on the way (the lock may stand at the far end of the wild).
    const bool keep = target_ && target_->activeInHierarchy() &&
                      ((goal_ == Goal::Prop && standingFrames_ > 0) || goal_ == Goal::Lock ||
                       (goal_ == Goal::Serve && standingFrames_ > 0 && !counters_.empty() &&
                        CustomersHeadingToCounter(counters_.front())));
    if (!keep && !Choose()) {
      ReleaseFinger();
      return;
    }
    if (keep && goal_ == Goal::Lock) {
      auto* lock = target_->GetComponent<Locked_Handler>();
      if (!lock || !LockAffordable(lock, FocusLock())) Choose();
    }
  }
  if (!target_) {
    ReleaseFinger();
    return;
  }
  const float dt = world_.time().unscaledDeltaTime;
  const float keep = std::max(0.0f, 1.0f - dt / kShareWindow);
  huntTime_ = huntTime_ * keep + (goal_ == Goal::Hunt ? dt : 0.0f);
  gatherTime_ = gatherTime_ * keep + (goal_ == Goal::Prop ? dt : 0.0f);
  switch (goal_) {
    case Goal::Prop:
    case Goal::Pile:
    case Goal::Lock:
    case Goal::Cage:
    case Goal::Serve:
      Steer(target_->transform()->position(), ArriveDistance(goal_));
      break;
    case Goal::Walk:
      Steer(target_->transform()->position(), 0.5f);
      if (standingFrames_ > 0) walkStanding_ += world_.time().unscaledDeltaTime;
      // A step that asks for more than being there (animals to bring, a customer to serve)
      // gets some time; then the bot plays on for a while (long enough to bring what the step
      // needs from the wild) and looks at the arrow again.
      if (walkStanding_ > 6.0f) {
        walkStanding_ = 0;
        tutorialPauseUntil_ = world_.time().time + 90.0;
        framesSinceChoice_ = kRethinkFrames;
      }
      break;
    case Goal::Upgrade: {
      auto* button = target_->GetComponent<Upgrade_Panel_Button_Info>();
      if (button && button->gameObject()->activeInHierarchy()) {
        ReleaseFinger();
        if (tapCooldown_ == 0) {
          Tap(button->transform()->position());
          ++stats_.upgradeTaps;
          tapCooldown_ = 20;
          framesSinceChoice_ = kRethinkFrames;  // look again once the purchase shows
        }
      } else {
        Steer(target_->transform()->position(), 0.8f);
        // Seen once the board shows: the keeper need not reach the middle of the room (the
        // board's buttons may stand in the way).
        const auto* room = target_->GetComponent<Upgrade_Room_Manager>();
        const bool boardShown =
            room && room->_UpgradeHandler && room->_UpgradeHandler->gameObject()->activeInHierarchy();
        if (standingFrames_ > 10 || boardShown) {
          roomSeen_ = true;
          framesSinceChoice_ = kRethinkFrames;
        }
      }
      break;
    }
    case Goal::Hunt:
      FeedHunt();
      break;
    case Goal::CageUpgrade:
      FeedCageUpgrade();
      break;
    case Goal::None:
      ReleaseFinger();
      break;
  }
}

// How close the keeper walks to a plain target: into a prop's reach, onto a pile, into a lock's
// or a cage's trigger, to the counter's service spot.
float Autoplay::ArriveDistance(Goal goal) {
  switch (goal) {
    case Goal::Prop:
      return 1.7f;
    case Goal::Pile:
      return 0.3f;
    case Goal::Lock:
      return 0.6f;
    case Goal::Cage:
      return 0.8f;
    case Goal::Serve:
      return 0.4f;
    default:
      return 0.5f;
  }
}

void Autoplay::Steer(const Vec3& towards, float arriveDistance, bool findWay) {
  const Vec3 at = keeper_->transform()->position();
  const float dt = world_.time().unscaledDeltaTime;
  Vec3 d = towards - at;
  d.y = 0;
  const float dist = glm::length(d);
  if (dist <= arriveDistance) {
    ReleaseFinger();
    ++standingFrames_;
    stuckTime_ = 0;
    return;
  }
  standingFrames_ = 0;
  d /= dist;
  // A fence in the way: follow a walk round it, aiming at the farthest point of the walk that
  // can be seen from here.
  mapAge_ -= dt;
  if (mapAge_ <= 0 || scene_ != pathsScene_) {
    paths_.Rebuild(keeper_->gameObject(), kKeeperClearance);
    pathsScene_ = scene_;
    mapAge_ = 3.0f;
    path_.clear();
  }
  // The goal itself may stand inside a collider (a stone, a lock's post): only the way up to
  // where the keeper stops must be open.
  const Vec3 stopAt = at + d * std::max(0.0f, dist - arriveDistance - 0.6f);
  if (findWay && !paths_.Clear(at, stopAt)) {
    pathAge_ -= dt;
    if (path_.empty() || pathAge_ <= 0 || Math::FlatDistance(pathGoal_, towards) > 1.5f) {
      paths_.Find(at, towards, &path_);
      pathGoal_ = towards;
      pathAge_ = 2.0f;
      pathIndex_ = 0;
    }
    if (!path_.empty()) {
      const size_t end = std::min(path_.size(), pathIndex_ + 12);
      for (size_t i = pathIndex_ + 1; i < end; ++i)
        if (Math::FlatDistance(at, path_[i]) < Math::FlatDistance(at, path_[pathIndex_])) pathIndex_ = i;
      size_t aim = pathIndex_;
      const size_t far = std::min(path_.size(), pathIndex_ + 40);
      for (size_t i = pathIndex_ + 1; i < far; ++i)
        if (paths_.Clear(at, path_[i])) aim = i;
      Vec3 via = path_[aim] - at;
      via.y = 0;
      if (glm::length(via) > 0.05f) d = glm::normalize(via);
    }
  } else {
    path_.clear();
  }
  // Stuck against something: sidestep for a moment, alternating sides. Sliding to and fro
  // along a trunk counts too: less than a stride made good in a second of walking.
  const float moved = Math::FlatDistance(at, lastPosition_);
  lastPosition_ = at;
  if (fingerDown_ && moved < 0.01f)
    stuckTime_ += dt;
  else
    stuckTime_ = 0;
  progressTime_ += dt;
  if (progressTime_ >= 1.0f) {
    if (fingerDown_ && detourTime_ <= 0 && Math::FlatDistance(at, progressFrom_) < 0.3f) stuckTime_ = 1.0f;
    progressTime_ = 0;
    progressFrom_ = at;
  }
  if (stuckTime_ > 0.6f) {
    stuckTime_ = 0;
    detourTime_ = 0.8f;
    detourSign_ = -detourSign_;
    ++stats_.detours;
  }
  if (detourTime_ > 0) {
    detourTime_ -= dt;
    d = glm::normalize(d + detourSign_ * 1.5f * Vec3(d.z, 0, -d.x));
  }
  Vec3 forward(0, 0, 1), right(1, 0, 0);
  if (camera_) {
    const Vec3 f = camera_->transform()->forward();
    const Vec3 r = camera_->transform()->right();
    if (glm::length(Vec2(f.x, f.z)) > 1e-4f) forward = glm::normalize(Vec3(f.x, 0, f.z));
    if (glm::length(Vec2(r.x, r.z)) > 1e-4f) right = glm::normalize(Vec3(r.x, 0, r.z));
  }
  // Slow down near the goal so the keeper does not overshoot it.
  const float speed = std::clamp(dist / 1.5f, 0.35f, 1.0f);
  Drag(Vec2(glm::dot(d, right), glm::dot(d, forward)) * speed);
}

void Autoplay::Drag(const Vec2& deflection) {
  const float w = static_cast<float>(Input::screenWidth());
  const float h = static_cast<float>(Input::screenHeight());
  if (!fingerDown_) {
    fingerStart_ = Vec2(w * 0.5f, h * 0.22f);  // low in the joystick's area
    Input::FeedTouch(kFinger, 0, fingerStart_);
    fingerDown_ = true;
    return;
  }
  Input::FeedTouch(kFinger, 1, fingerStart_ + deflection * kDragPixels);
}

void Autoplay::ReleaseFinger() {
  if (!fingerDown_) return;
  Input::FeedTouch(kFinger, 3, fingerStart_);
  fingerDown_ = false;
}

void Autoplay::Tap(const Vec3& world) {
  if (!camera_) return;
  const Vec3 screen = camera_->WorldToScreenPoint(world);
  if (screen.z <= 0) return;
  // Down and up within the frame: seen as Began this frame and Ended the next.
  Input::FeedTouch(kFinger + 1, 0, Vec2(screen));
  Input::FeedTouch(kFinger + 1, 3, Vec2(screen));
}

// --- Hunting ---------------------------------------------------------------------------------

namespace {
constexpr float kDartDamage = 2;        // what a dart takes off (the bot reads the health bar)
constexpr float kKeepClear = 8.5f;      // distance kept from a telegraphing attacker
constexpr float kShootingRange = 7.5f;  // inside the gun's reach, outside the sensing zones

bool Huntable(const Animal_Communicator* a) {
  return a && a->gameObject()->activeInHierarchy() && !const_cast<Animal_Communicator*>(a)->IsDead() &&
         a->Pub_AnimalHealthInfo && a->Pub_AnimalHealthInfo->gameObject()->CompareTag("Animal");
}

const Attack_Animal_Intelligence* Attacker(const Animal_Communicator* a) {
  return a ? dynamic_cast<const Attack_Animal_Intelligence*>(a->Pub_AnimalIntelligence) : nullptr;
}

// The attack is coming: a line attacker aiming or charging, a circle attacker's disc growing.
bool IsTelegraphing(const Attack_Animal_Intelligence* ai) {
  if (!ai) return false;
  if (dynamic_cast<const Line_Attack_Animal_Intelligence*>(ai)) return ai->IsAttackMode();
  return ai->timer_Update && ai->timer_Update->IsBusy();
}
}  // namespace

bool Autoplay::Full(const Animal_Data_ScriptableObject* species) const {
  for (const Animal_Counter_UI_Panel_Info* p : panels_)
    if (p->_AnimalData_ScriptableObject == species && !p->gameObject()->isTemplate())
      return p->_Max_Image && p->_Max_Image->gameObject()->activeSelf();
  return false;
}

Animal_Communicator* Autoplay::ChooseAnimal() const {
  if (!keeper_) return nullptr;
  const Vec3 at = keeper_->transform()->position();
  // Only animals that an open cage takes are hunted: the others could only be carried about
  // until their cage opens. 0 when no open cage takes the species, 2 when its cage is empty and
  // nothing is carried for it, 1 otherwise.
  auto caged = [this](const Animal_Data_ScriptableObject* species) {
    for (const Animal_Capture_Place_Handler* cage : cages_)
      if (cage->_AnimalData_ScriptableObject == species && cage->_Trigger_Enter &&
          cage->_Trigger_Enter->gameObject()->activeInHierarchy())
        return cage->IsEmpty() && GameData::Get_Animal(species->Id) == 0 ? 2 : 1;
    return 0;
  };
  double cheapest = std::numeric_limits<double>::max();
  for (const Animal_Production_Manager* pm : producers_)
    if (pm && pm->_AnimalData && !pm->_AnimalData->_Prices.empty())
      cheapest = std::min(cheapest, pm->_AnimalData->_Prices.front());
  Animal_Communicator* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (Animal_Production_Manager* pm : producers_) {
    // A species carried to its limit is not hunted (the zone would refuse it anyway): its HUD
    // counter shows its "full" image, as the player sees it.
    if (!pm || !pm->_AnimalData || Full(pm->_AnimalData)) continue;
    const int cage = caged(pm->_AnimalData);
    if (!cage) continue;
    // An empty cage is a sorry sight: its species is worth a longer walk; so is a dearer
    // animal, which a customer pays more for.
    const double price = pm->_AnimalData->_Prices.empty() ? cheapest : pm->_AnimalData->_Prices.front();
    const float value = price > 0 && cheapest > 0 && cheapest < price
                            ? static_cast<float>(std::sqrt(cheapest / price))
                            : 1.0f;
    const float weight = (cage == 2 ? 0.25f : 1.0f) * value;
    for (GameObject* o : pm->_AnimalsList) {
      Animal_Communicator* a = o ? o->GetComponent<Animal_Communicator>() : nullptr;
      if (!Huntable(a)) continue;
      const float d = weight * Math::FlatDistance(at, o->transform()->position());
      if (d < bestD) {
        bestD = d;
        best = a;
      }
    }
  }
  return best;
}

bool Autoplay::ChooseHunt(float range) {
  Animal_Communicator* prey = ChooseAnimal();
  if (!prey) return false;
  // A chase once begun goes on; a new one starts only within `range`.
  const bool chasing = goal_ == Goal::Hunt && target_ == prey->gameObject();
  if (!chasing && Math::FlatDistance(keeper_->transform()->position(), prey->transform()->position()) > range)
    return false;
  if (goal_ != Goal::Hunt || target_ != prey->gameObject()) {
    ++stats_.animalsChased;
    closeTime_ = 0;
    backOffTime_ = 0;
  }
  goal_ = Goal::Hunt;
  target_ = prey->gameObject();
  SetActivity("hunt ", target_);
  return true;
}

const Animal_Communicator* Autoplay::Telegraphing(const Vec3& near, float radius) const {
  for (Animal_Production_Manager* pm : producers_) {
    if (!pm) continue;
    for (GameObject* o : pm->_AnimalsList) {
      const Animal_Communicator* a = o ? o->GetComponent<Animal_Communicator>() : nullptr;
      if (!a || !o->activeInHierarchy() || const_cast<Animal_Communicator*>(a)->IsDead()) continue;
      if (IsTelegraphing(Attacker(a)) && Math::FlatDistance(near, o->transform()->position()) < radius)
        return a;
    }
  }
  return nullptr;
}

void Autoplay::TapScreen(const Vec2& pixel) {
  Input::FeedTouch(kFinger + 2, 0, pixel);
  Input::FeedTouch(kFinger + 2, 3, pixel);
}

void Autoplay::FeedHunt() {
  auto* prey = target_ ? target_->GetComponent<Animal_Communicator>() : nullptr;
  if (!Huntable(prey)) {
    framesSinceChoice_ = kRethinkFrames;
    ReleaseFinger();
    return;
  }
  const float dt = world_.time().unscaledDeltaTime;
  const Vec3 at = keeper_->transform()->position();
  const Vec3 preyAt = target_->transform()->position();
  const float dist = Math::FlatDistance(at, preyAt);
  const Animal_HealthInfo* health = prey->Pub_AnimalHealthInfo;
  const Character_Communicator* keeper = keeper_->_CharacterCommunicator;
  const float damage =
      keeper && keeper->Pub_PlayerData ? static_cast<float>(keeper->Pub_PlayerData->Damage) : 1.0f;
  const bool strong = static_cast<float>(health->_Health) > damage;  // one swing will not do
  const bool attacker = Attacker(prey) != nullptr;

  // The shoot button shows while an animal is within the gun's reach: dart the strong ones
  // a dart will not kill outright (a dart-killed animal cannot be collected).
  if (shotCooldown_ > 0) --shotCooldown_;
  if (shoot_ && shoot_->_Button && shoot_->_Button->activeInHierarchy() && shotCooldown_ == 0 && attacker &&
      strong && static_cast<float>(health->_Health) > kDartDamage) {
    if (auto* rt = shoot_->_Button->GetComponent<RectTransform>()) {
      ReleaseFinger();
      TapScreen(rt->ScreenRect().center());
      ++stats_.shots;
      shotCooldown_ = 45;
      return;
    }
  }

  // An attack coming from the animal being chased, that would not be over before it lands:
  // keep clear of it. Another attacker's blow only holds the keeper for a moment, so the chase
  // goes on through it, as a player's would.
  if (const Animal_Communicator* danger = Telegraphing(at, kKeepClear)) {
    if (strong && danger == prey) {
      Vec3 away = at - danger->transform()->position();
      away.y = 0;
      if (glm::length(away) < 1e-3f) away = Vec3(1, 0, 0);
      ++stats_.dodges;
      Steer(at + glm::normalize(away) * 4.0f, 0.1f, false);
      return;
    }
  }
  // A strong attacker is darted from outside its sensing zone first.
  if (attacker && strong && static_cast<float>(health->_Health) > kDartDamage) {
    Vec3 off = at - preyAt;
    off.y = 0;
    if (glm::length(off) < 1e-3f) off = Vec3(0, 0, -1);
    Steer(preyAt + glm::normalize(off) * kShootingRange, 0.8f);
    return;
  }
  // Stepping back so the melee zone meets a survivor again.
  if (backOffTime_ > 0) {
    backOffTime_ -= dt;
    Vec3 away = at - preyAt;
    away.y = 0;
    if (glm::length(away) < 1e-3f) away = Vec3(0, 0, -1);
    Steer(at + glm::normalize(away) * 3.0f, 0.1f, false);
    return;
  }
  if (dist < 1.6f) {
    closeTime_ += dt;
    if (closeTime_ > 0.8f) {
      closeTime_ = 0;
      backOffTime_ = 0.5f;
    }
  } else {
    closeTime_ = 0;
  }
  // Cut off a fleeing animal: aim where it will be by the time the keeper gets there.
  Vec3 lead = preyAt;
  if (prey->Pub_AnimalMovement && prey->Pub_AnimalMovement->_NavMeshAgent &&
      prey->Pub_AnimalMovement->_NavMeshAgent->isOnNavMesh()) {
    const float speed = std::max(keeper_->moveSpeed, 1.0f);
    lead += prey->Pub_AnimalMovement->_NavMeshAgent->velocity() * std::clamp(dist / speed, 0.0f, 1.2f);
  }
  Steer(lead, 0.2f);
}

// --- The park -------------------------------------------------------------------------------

bool Autoplay::ChooseCounterPile(const Vec3& at) {
  // The counter takes its pile from the pool during play, so it is read from the counter.
  for (Environment_Cash_Counter* c : counters_) {
    Pile_Of_Cash* pile = c->_PileOfCash;
    if (!pile || !pile->gameObject()->activeInHierarchy() ||
        (pile->_CashList.empty() && pile->_TotalCash <= 0))
      continue;
    if (pile->_TotalCash < kPileWorthWalk &&
        Math::FlatDistance(at, pile->transform()->position()) > kPileNearby)
      continue;
    if (goal_ != Goal::Pile || target_ != pile->gameObject()) ++stats_.pilesVisited;
    goal_ = Goal::Pile;
    target_ = pile->gameObject();
    SetActivity("cash pile", target_);
    return true;
  }
  return false;
}

bool Autoplay::CustomersHeadingToCounter(const Environment_Cash_Counter* counter) const {
  if (!counter->_Waitlist.empty()) return true;
  if (counter->_Path.empty()) return false;
  const Path_Info* payingPlace = counter->_Path.back();
  for (const Customer_Movement* m : customers_)
    if (m->gameObject()->activeInHierarchy() && !m->waypoints.empty() && m->waypoints.back() == payingPlace)
      return true;
  return false;
}

bool Autoplay::ChooseServeCounter() {
  for (Environment_Cash_Counter* c : counters_) {
    if (c->_Cordinator && c->_Cordinator->CompareTag("SupportStaff")) continue;  // the staff serves it
    if (!c->_CashCountTriggerEnter || !CustomersHeadingToCounter(c)) continue;
    if (goal_ != Goal::Serve) ++stats_.serveVisits;
    goal_ = Goal::Serve;
    target_ = c->_CashCountTriggerEnter->gameObject();
    SetActivity("serve counter", target_);
    return true;
  }
  return false;
}

bool Autoplay::ChooseCageDelivery() {
  const Vec3 at = keeper_->transform()->position();
  bool tutorialDone = !tutorials_.empty();
  for (const Tutorial_Manager* tm : tutorials_)
    tutorialDone &= GameData::Get_Tutorial() >= static_cast<int>(tm->Targets.size());
  for (Animal_Capture_Place_Handler* cage : cages_) {
    if (!cage->_Trigger_Enter || !cage->_Trigger_Enter->gameObject()->activeInHierarchy() ||
        !cage->CanCapture())
      continue;
    const int carried =
        cage->_AnimalData_ScriptableObject ? GameData::Get_Animal(cage->_AnimalData_ScriptableObject->Id) : 0;
    // A player brings a load worth the walk: enough to fill the free places, or all the
    // keeper can carry; but an empty cage the keeper passes near gets whatever is carried for
    // it (once the tutorial, which fills the first cage, is over).
    const bool delivering = goal_ == Goal::Cage && target_ == cage->_Trigger_Enter->gameObject();
    const bool passingEmpty = tutorialDone && carried > 0 && cage->IsEmpty() &&
                              Math::FlatDistance(at, cage->transform()->position()) <= kCageNearby;
    if (!delivering && !passingEmpty && carried < static_cast<int>(cage->FreeSpots()) &&
        !Full(cage->_AnimalData_ScriptableObject))
      continue;
    if (goal_ == Goal::Cage && target_ == cage->_Trigger_Enter->gameObject() && standingFrames_ > 90) {
      stalledCage_ = cage;
      stalledCarried_ = carried;
      stalledCount_ = cage->CaptureCount();
      stalledAt_ = world_.time().time;
    }
    if (cage == stalledCage_ && carried == stalledCarried_ && cage->CaptureCount() == stalledCount_ &&
        world_.time().time < stalledAt_ + kStallRetry)
      continue;
    if (goal_ != Goal::Cage || target_ != cage->_Trigger_Enter->gameObject()) ++stats_.cageVisits;
    goal_ = Goal::Cage;
    target_ = cage->_Trigger_Enter->gameObject();
    SetActivity("cage ", cage->gameObject());
    return true;
  }
  return false;
}

bool Autoplay::ChooseCageUpgrade(bool cashAllowed) {
  for (Cage_Upgrade_Handler* board : cageBoards_) {
    if (!board->_Trigger_Enter || !board->_Trigger_Enter->gameObject()->activeInHierarchy() ||
        !board->_UpgradeHandler)
      continue;
    auto* cage = board->GetComponent<Animal_Capture_Place_Handler>();
    Cage_Upgrade_ScriptableObject* up = cage ? cage->_Cage_Upgrade_Data : nullptr;
    if (!up || !cage->_AnimalData_ScriptableObject) continue;
    const auto level = GameData::GetUpgrade(cage->_AnimalData_ScriptableObject->Id, up->Id);
    const size_t index = level ? static_cast<size_t>(std::max(0, level->index)) : 0;
    // A step priced in cash waits while the cash is saved for a lock; one priced in a resource
    // is bought whenever the wallet covers it.
    const bool cash = dynamic_cast<const Cash_Data_ScriptableObject*>(up->Currency) != nullptr;
    if (index >= up->prices.size() || !up->Currency || (cash && !cashAllowed) ||
        up->Currency->GetCurrency() < up->PriceAt(static_cast<int>(index)))
      continue;
    goal_ = Goal::CageUpgrade;
    target_ = board->_Trigger_Enter->gameObject();
    SetActivity("cage upgrade ", cage->gameObject());
    return true;
  }
  return false;
}

void Autoplay::FeedCageUpgrade() {
  // Stand in the upgrade area until the board shows, then tap its affordable button.
  for (Cage_Upgrade_Handler* board : cageBoards_) {
    if (!board->_Trigger_Enter || board->_Trigger_Enter->gameObject() != target_ || !board->_UpgradeHandler)
      continue;
    if (board->_UpgradeHandler->gameObject()->activeInHierarchy()) {
      for (Upgrade_Panel_Button_Info* b : board->_UpgradeHandler->Buttons()) {
        if (!UpgradeAffordable(b)) continue;
        ReleaseFinger();
        if (tapCooldown_ == 0) {
          Tap(b->transform()->position());
          ++stats_.upgradeTaps;
          tapCooldown_ = 20;
          framesSinceChoice_ = kRethinkFrames;
        }
        return;
      }
    }
    Steer(target_->transform()->position(), 0.5f);
    return;
  }
}
