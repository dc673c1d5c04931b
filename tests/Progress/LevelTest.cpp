// Experience, level-ups, the HUD badge, and the level gates with their opening sequence.
#include <algorithm>
#include <climits>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GamePlay/Camera/CameraFollow.h"
#include "GamePlay/Door_System_Manager.h"
#include "GamePlay/Level/Level_XP_UI_Manager.h"
#include "GamePlay/Level/Level_Xp_Data_ScriptableObject.h"
#include "GamePlay/Level/Level_Xp_Manager.h"
#include "GamePlay/Locked/Level Lock/LevelLockUI.h"
#include "GamePlay/Locked/Level Lock/Level_Locked_Handler.h"
#include "GamePlay/Locked/Locked_Data_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"
#include "ProgressFixture.h"
#include "Static_Events.h"

namespace {

// Builds a level table in memory from plain thresholds: the first number belongs to level 1, the
// second to level 2, and so on. Tests use it when they need round numbers that don't move when the
// authored table is tuned.
Level_Xp_Data_ScriptableObject Table(std::vector<int> xp) {
  Level_Xp_Data_ScriptableObject t;
  for (int x : xp) t._Level_Xp_Data_Array.push_back({x});
  return t;
}

// The HUD with the badge and the level dialogue, the camera rig, and the meadow gate (level 2).
const char* kLevelScene = R"({
  "objects": [
    {"id": "gm", "name": "GamePlay_Manager", "components": [{"type": "GamePlay_Manager", "_CloneParent": {"ref": "clones"}}]},
    {"id": "clones", "name": "Clones"},
    {"id": "keeper", "name": "Keeper", "position": [0, 0, -4]},
    {"id": "rig", "name": "Camera_Rig",
     "components": [
       {"type": "CameraFollow", "target": {"ref": "keeper"}, "defaultTarget": {"ref": "keeper"}},
       {"type": "Camera_Manager", "_CameraFollow": {"ref": "rig#CameraFollow"}, "_Camera": {"ref": "cam#Camera"}}],
     "children": [{"id": "cam", "name": "Main Camera", "components": [{"type": "Camera"}]}]},
    {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
     "children": [
       {"id": "badge", "prefab": "Prefabs/UI/LevelBadge.prefab.json"},
       {"id": "dialogue", "prefab": "Prefabs/UI/LevelDialogue.prefab.json"}]},
    {"id": "meadow", "prefab": "Prefabs/Level/Level_Meadow.prefab.json", "position": [-46, 0, -36]}
  ]
})";

// Counts level-ups as the gates hear them.
struct LevelUpListener {
  // The event lives in static storage and outlasts the listener, so the constructor and destructor
  // pair Add with Remove. Without the removal a later test's level-up would call into a destroyed
  // object. Level-ups raised before construction aren't counted, so where a test declares the
  // listener decides what it measures.
  LevelUpListener() { Static_Events::Level.Level_Xp.Update.Add(this, &LevelUpListener::Up); }
  ~LevelUpListener() { Static_Events::Level.Level_Xp.Update.Remove(this, &LevelUpListener::Up); }
  void Up() { ++count; }
  int count = 0;
};

}  // namespace

TEST(LevelTableTest, ThresholdOfEachLevelAndLevelsBeyondTheTable) {
  const Level_Xp_Data_ScriptableObject two = Table({10, 20});
  // Rows count from level 1 and the lookup clamps at both ends. With {10, 20}, levels 3 and 50
  // take the last row's 20, while 0 and -3 take the first row's 10. An empty table has no row to
  // clamp to and yields 0.
  const struct { int level, expected; } cases[] = {{1, 10}, {2, 20}, {3, 20}, {50, 20}, {0, 10}, {-3, 10}};
  for (const auto& c : cases) EXPECT_EQ(two.Threshold(c.level), c.expected) << "level " << c.level;
  EXPECT_EQ(Table({7}).Threshold(4), 7);
  EXPECT_EQ(Table({}).Threshold(1), 0) << "an empty table has no threshold";
}

TEST_F(ProgressTest, AuthoredLevelTableIsTheSettingsTableWithTenRisingLevels) {
  auto* settings = db->Load<GameSetting_ScriptableObject>("Assets/GameSetting.asset.json");
  ASSERT_NE(settings, nullptr);
  // These null checks are ASSERTs because the next statement dereferences the pointer; an EXPECT
  // would carry on and crash the run.
  ASSERT_NE(settings->LevelXpData, nullptr) << "the settings asset names the level table";
  const auto& rows = settings->LevelXpData->_Level_Xp_Data_Array;
  ASSERT_GE(rows.size(), 10u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_GT(rows[i].XP, 0) << "level " << i + 1;
    // The first row has no predecessor, so the comparison starts at the second. Equal neighbours
    // fail too: the thresholds must rise strictly.
    if (i > 0) {
      EXPECT_GT(rows[i].XP, rows[i - 1].XP) << "each level needs more than the one before";
    }
  }
}

// A lock opened: its reward is already in the saved points when the badge hears of it.
TEST_F(ProgressTest, BadgeRaisesTheLevelAtItsThresholdOncePerOpenedLock) {
  // Declared outside the loop because the badge is given its address, not a copy; the table has to
  // stay alive while the frames of each case run.
  Level_Xp_Data_ScriptableObject table = Table({10, 20});
  const struct {
    int level, xp, reward;
    int expectLevel, expectXp;
    float expectFill;
    // Points past a threshold are dropped, not carried over. Saved 8 plus a reward of 5 is 13
    // against 10: level 2 starts from 0, not 3. With a reward of 40 the total of 48 passes both 10
    // and 20, yet one opened lock still gives one level. At level 3 the total of 20 meets the last
    // row's 20 exactly, and meeting it is enough.
    const char* what;
  } cases[] = {
      {1, 8, 5, 2, 0, 0.0f, "reaching the threshold: level 2, points from 0, bar empty of 20"},
      {1, 3, 5, 1, 8, 0.8f, "below the threshold: same level, bar 8 of 10"},
      {1, 8, 40, 2, 0, 0.0f, "crossing two thresholds at once still gives one level"},
      {3, 15, 5, 4, 0, 0.0f, "past the table the last threshold holds"},
      {4, 19, 0, 4, 19, 0.95f, "one short of the last threshold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from clean saved data, then saves its own level and points before the
    // scene is built, so the badge starts from the case's state and not from what the previous
    // case left.
    FreshInstall();
    GameData::Set_Level(c.level);
    GameData::Set_Xp(c.xp);
    Build(kLevelScene);
    auto* badge = First<Level_Xp_Manager>();
    ASSERT_NE(badge, nullptr);
    // Swaps the authored table for the small one before the first frame is stepped, so the
    // expected fills are fractions of 10 and 20.
    badge->_Level_Xp_Data = &table;
    Frames(1);
    LevelUpListener ups;
    GameObject* lock = world->CreateObject("Locked_Test");
    // The reward must be saved before the event is raised. The badge judges the saved points when
    // it hears of the lock, so in the opposite order the first case would see 8 of 10 and stay at
    // level 1.
    GameData::Set_Xp(GameData::Get_Xp() + c.reward);
    Static_Events::Locked.Unlocked(lock);
    // No frame has passed since the lock was announced: level, points and the level-up event are
    // settled inside that call. The drawn badge follows later, after the star's flight.
    EXPECT_EQ(GameData::Get_Level(), c.expectLevel);
    EXPECT_EQ(GameData::Get_Xp(), c.expectXp);
    // The difference is 0 or 1 in this table, so this proves both that a level-up is announced and
    // that it isn't announced twice.
    EXPECT_EQ(ups.count, c.expectLevel - c.level);
    Seconds(badge->_Speed + 0.05f);  // the star lands, the badge is drawn again
    EXPECT_EQ(badge->_LevelText->text, std::to_string(c.expectLevel));
    EXPECT_NEAR(badge->_FillBarImage->GetFillAmount(), c.expectFill, 1e-5f);
  }
}

TEST_F(ProgressTest, BadgeIsSilentWhenFirstDrawnAndChimesWhenAStarLands) {
  GameData::Set_Xp(5);
  Build(kLevelScene);
  Frames(2);
  auto* badge = First<Level_Xp_Manager>();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->_LevelText->text, "1");
  EXPECT_NEAR(badge->_FillBarImage->GetFillAmount(), 5.0f / 25.0f, 1e-5f)
      << "the authored first threshold is 25";
  EXPECT_TRUE(PlayedBy(badge->_AudioSource).empty()) << "no star sound at creation";

  // 10 points stay below the authored 25, so this follows a plain reward with no level-up: the bar
  // goes from 0.2 to 0.4.
  GameData::Set_Xp(10);
  Static_Events::Locked.Unlocked(world->CreateObject("Locked_Test"));
  Frames(1);
  int flying = 0;
  // A find result of 0 means the name begins with the prefix, so suffixed names match too.
  // Inactive objects are skipped because they aren't a star in flight.
  for (GameObject* o : world->objects())
    if (o->name().find("FlyIcon") == 0 && o->activeInHierarchy()) ++flying;
  EXPECT_EQ(flying, 1) << "one star flies from the opened lock";
  EXPECT_TRUE(PlayedBy(badge->_AudioSource).empty()) << "the sound waits for the star";
  // Together with the single frame stepped above, this takes the clock just past the flight time,
  // so the star has landed when the sound and the bar are checked.
  Seconds(badge->_Speed);
  EXPECT_EQ(PlayedBy(badge->_AudioSource), std::vector<std::string>{"StarCollect"});
  EXPECT_NEAR(badge->_FillBarImage->GetFillAmount(), 10.0f / 25.0f, 1e-5f);
}

TEST_F(ProgressTest, LevelAndPointsSurviveARestart) {
  GameData::Set_Xp(20);
  Build(kLevelScene);
  Frames(1);
  GameData::Set_Xp(25);  // a lock worth 5 reaches the first threshold
  Static_Events::Locked.Unlocked(world->CreateObject("Locked_A"));
  // Adds to whatever the first lock left instead of setting a fixed number. The level-up has
  // brought 25 back to 0, so the second lock's 5 ends as exactly 5; surplus or unreset points
  // would show up in the check below.
  GameData::Set_Xp(GameData::Get_Xp() + 5);
  Static_Events::Locked.Unlocked(world->CreateObject("Locked_B"));
  Seconds(1);
  ASSERT_EQ(GameData::Get_Level(), 2);
  ASSERT_EQ(GameData::Get_Xp(), 5);

  Restart();
  Build(kLevelScene);
  Frames(1);
  auto* badge = First<Level_Xp_Manager>();
  ASSERT_NE(badge, nullptr);
  // The rebuilt badge has heard no lock in this run, so its level 2 and its bar of 5/40 = 0.125
  // can come from saved data alone.
  EXPECT_EQ(badge->_CurrentLevel, 2);
  EXPECT_EQ(badge->_LevelText->text, "2");
  EXPECT_NEAR(badge->_FillBarImage->GetFillAmount(), 5.0f / 40.0f, 1e-5f) << "level 2 needs 40";
}

// The meadow opens at level 2: at 1.5 s the camera flies to the sign, at 3.5 s the crates start
// shrinking, at 4.5 s the effect starts, at 6.5 s the camera comes back and the dialogue opens.
TEST_F(ProgressTest, LevelGateOpensWithItsSequenceOnTheLevelUpThatReachesIt) {
  Build(kLevelScene);
  Frames(1);
  auto* gate = First<Level_Locked_Handler>();
  auto* follow = First<CameraFollow>();
  auto* dialogue = First<Level_XP_UI_Manager>();
  ASSERT_TRUE(gate && follow && dialogue);
  // at() throws on an empty list where [] would be undefined, so a prefab that lost its barrier,
  // sign or door fails the test cleanly.
  GameObject* barrier = gate->_UnlockObjects.at(0);
  GameObject* sign = gate->_LevelLockUI_List.at(0)->gameObject();
  Door_System_Manager* door = gate->_Doors.at(0);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->Locked) << "the gate's door is held shut below the level";
  Transform* keeper = follow->defaultTarget;
  EXPECT_TRUE(barrier->activeInHierarchy());
  EXPECT_TRUE(sign->activeInHierarchy());
  EXPECT_EQ(FindAny("Level")->GetComponent<TextMesh>()->text, "Lvl 2");
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf());

  // The saved level has to be in place before the event, since the event carries no level and the
  // gate must look it up. Raising it directly leaves the badge, its points and its star out of
  // this test.
  GameData::Set_Level(2);
  Static_Events::Level.Level_Xp.Update();  // as the badge calls it
  // The checks sit about 0.1 s either side of a step where its timing matters: 1.4 and 1.6 s
  // bracket the camera's departure at 1.5, and 4.6 s follows the effect's start at 4.5. Retiming
  // the sequence means moving these waits along with it.
  Seconds(1.4f);
  EXPECT_EQ(follow->target, keeper);
  Seconds(0.2f);  // 1.6 s
  EXPECT_EQ(follow->target, sign->transform()) << "the camera flies to the sign";
  EXPECT_FLOAT_EQ(follow->smoothTime, 1.0f);
  // The sign is already switched off while the camera flies to it. Its transform still serves as
  // the target, so it must be deactivated and not destroyed.
  EXPECT_FALSE(sign->activeInHierarchy());
  EXPECT_EQ(PlayedBy(gate->_AudioSource), std::vector<std::string>{"LevelAreaOpen"});
  EXPECT_TRUE(barrier->activeInHierarchy());
  EXPECT_EQ(barrier->transform()->localScale(), Vec3(1));
  Seconds(2.6f);  // 4.2 s
  // The crates have scaled to nothing but are still active objects; they are found inactive at the
  // 6.6 s check.
  EXPECT_NEAR(barrier->transform()->localScale().x, 0.0f, 1e-4f) << "the crates have shrunk away";
  EXPECT_FALSE(gate->_UnlockParticle->activeSelf());
  EXPECT_FALSE(door->open);
  Seconds(0.4f);  // 4.6 s
  EXPECT_TRUE(gate->_UnlockParticle->activeSelf()) << "the gate opens with its effect";
  EXPECT_TRUE(door->open) << "the doors swing open with the effect";
  EXPECT_FALSE(door->Locked);
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf());
  Seconds(2.0f);  // 6.6 s
  EXPECT_EQ(follow->target, keeper) << "the camera is back on the keeper";
  EXPECT_FALSE(door->open) << "the doors close with the dialogue";
  EXPECT_FALSE(barrier->activeInHierarchy());
  ASSERT_TRUE(dialogue->_Dialogue->activeSelf()) << "the level dialogue announces the meadow";
  EXPECT_EQ(dialogue->_LevelText->text, "2");
  EXPECT_EQ(dialogue->_Text->text, gate->_Name);
  EXPECT_EQ(dialogue->_Icon->sprite, gate->_LevelUnLockSprite);

  dialogue->CloseButton();
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf());
  GameData::Set_Level(3);
  Static_Events::Level.Level_Xp.Update();
  // 7 s outlasts the whole 6.5 s sequence, so a replayed opening would have reached its dialogue
  // by now.
  Seconds(7);
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf()) << "a later level does not replay the opening";
}

// A level-up while the tutorial keeps the camera on the keeper (it asks the player to walk): the
// visit waits, and so does the dialogue that ends it; both come once the task is done, in order.
TEST_F(ProgressTest, ALevelGatesDialogueWaitsWithItsVisitWhileTheTutorialHoldsTheCamera) {
  Build(kLevelScene);
  Frames(1);
  auto* gate = First<Level_Locked_Handler>();
  auto* follow = First<CameraFollow>();
  auto* dialogue = First<Level_XP_UI_Manager>();
  ASSERT_TRUE(gate && follow && dialogue);
  Transform* keeper = follow->defaultTarget;
  Transform* sign = gate->_LevelLockUI_List.at(0)->transform();
  // The hold is set before the level-up, so the gate's request meets a camera that is already
  // held.
  follow->HoldShows(true);
  GameData::Set_Level(2);
  Static_Events::Level.Level_Xp.Update();
  // Well past the 6.5 s at which an unheld sequence opens its dialogue, which shows that the
  // dialogue waits for the visit and doesn't run on its own timer.
  Seconds(10);
  EXPECT_EQ(follow->target, keeper);
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf()) << "the dialogue came over the task, before its visit";

  // Releasing the hold starts the waiting visit at once and returns how long it lasts. The waits
  // below are measured from that value: 0.4 s before its end, then 0.4 s after it. The lower bound
  // of 0.5 keeps the first wait positive.
  const float visit = follow->HoldShows(false);  // the task is done
  ASSERT_GT(visit, 0.5f);
  EXPECT_EQ(follow->target, sign);
  Seconds(visit - 0.4f);
  EXPECT_FALSE(dialogue->_Dialogue->activeSelf()) << "the dialogue cut the visit short";
  Seconds(0.8f);
  EXPECT_EQ(follow->target, keeper);
  ASSERT_TRUE(dialogue->_Dialogue->activeSelf()) << "the dialogue never came after the held visit";
  EXPECT_EQ(dialogue->_Text->text, gate->_Name);
}

TEST_F(ProgressTest, LevelGateStateAtTheStartOfARun) {
  const struct {
    int savedLevel;
    bool open;
  } cases[] = {{1, false}, {2, true}, {3, true}, {11, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("saved level " + std::to_string(c.savedLevel));
    FreshInstall();
    GameData::Set_Level(c.savedLevel);
    Build(kLevelScene);
    Frames(1);
    auto* gate = First<Level_Locked_Handler>();
    auto* follow = First<CameraFollow>();
    ASSERT_TRUE(gate && follow);
    EXPECT_EQ(gate->_UnlockObjects.at(0)->activeInHierarchy(), !c.open);
    EXPECT_EQ(gate->_LevelLockUI_List.at(0)->gameObject()->activeInHierarchy(), !c.open);
    ASSERT_FALSE(gate->_Doors.empty());
    EXPECT_EQ(gate->_Doors.at(0)->Locked, !c.open) << "the door is locked only below the level";
    // Long enough for the full opening to have played, so an unmoved camera and a closed dialogue
    // mean it never began.
    Seconds(7);
    EXPECT_EQ(follow->target, follow->defaultTarget) << "an area opened in an earlier run opens silently";
    EXPECT_FALSE(First<Level_XP_UI_Manager>()->_Dialogue->activeSelf());
  }
}

TEST_F(ProgressTest, LevelUpPastTheGateLevelDoesNotPlayItsOpening) {
  Build(kLevelScene);
  Frames(1);
  auto* gate = First<Level_Locked_Handler>();
  // Jumps from 1 to 3 by hand. The badge gives one level per lock, so it passes through 2 and
  // doesn't skip the gate like this.
  GameData::Set_Level(3);  // the gate wants exactly 2
  Static_Events::Level.Level_Xp.Update();
  Seconds(7);
  EXPECT_TRUE(gate->_UnlockObjects.at(0)->activeInHierarchy()) << "it opens at the next start instead";
  EXPECT_FALSE(First<Level_XP_UI_Manager>()->_Dialogue->activeSelf());
}

// What the badge finds saved at the start of a run: the state a run cut short between a lock's
// commit and its level-up's, and levels or points no lock of the content could have given.
TEST_F(ProgressTest, SavedLevelAndPointsAreMadeGoodAtTheStartOfARun) {
  // The park's locks and the authored table, read from the content so the cases follow tuning.
  const char* locks[] = {
      "Assets/Locked/Lock_Wood.asset.json",        "Assets/Locked/Lock_Wood_Stone.asset.json",
      "Assets/Locked/Lock_Cash.asset.json",        "Assets/Park/Lock_Cage_Rabbit.asset.json",
      "Assets/Park/Lock_Cage_Deer.asset.json",     "Assets/Park/Lock_Cage_Tiger.asset.json",
      "Assets/Park/Lock_Cage_Elephant.asset.json", "Assets/Park/Lock_Staff.asset.json"};
  // The largest reward bounds what an interrupted run can leave behind. Before a lock opens, the
  // points are at most one short of the threshold, so the highest believable total is threshold -
  // 1 + reward.
  int reward = 0;  // the largest one lock adds
  for (const char* l : locks) {
    auto* lock = db->Load<Locked_Data_ScriptableObject>(l);
    ASSERT_NE(lock, nullptr) << l;
    reward = std::max(reward, lock->Pub_XP_Reward);
  }
  auto* table = db->Load<Level_Xp_Data_ScriptableObject>("Assets/Level/Level_Xp_Data.asset.json");
  ASSERT_NE(table, nullptr);
  const int last = static_cast<int>(table->_Level_Xp_Data_Array.size());
  // The cases below use level 3 as one the table names, so a shorter table would make their
  // expectations meaningless.
  ASSERT_GE(last, 3);
  const auto threshold = [&](int level) { return table->Threshold(level); };
  const struct {
    int level, xp;
    int expectLevel, expectXp;
    const char* damagedKey;  // the key a warning names, or null
    const char* what;
  } cases[] = {
      {1, threshold(1), 2, 0, nullptr, "the lock's reward met the threshold, the level-up was never saved"},
      {2, threshold(2) - 1 + reward, 3, 0, nullptr,
       "the largest reward on top of one point short of the threshold"},
      {2, threshold(2) + reward, 2, 0, "Xp", "more than any lock adds past the threshold"},
      {1, INT_MAX, 1, 0, "Xp", "points no lock gives"},
      {INT_MAX, 0, 1, 0, "Level", "a level no run reaches"},
      {last, threshold(last) - 1, last, threshold(last) - 1, nullptr,
       "the last level the table names, below its threshold"},
      {3, threshold(3) - 1, 3, threshold(3) - 1, nullptr, "one short of the threshold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshInstall();
    warnings.clear();
    GameData::Set_Level(c.level);
    GameData::Set_Xp(c.xp);
    // The scene text lists none of these locks, so their assets are loaded after the fresh install
    // and before the badge starts.
    for (const char* l : locks) ASSERT_NE(db->LoadAsset(l), nullptr);
    // Created before the scene is built, unlike in the badge test, so that a level-up announced
    // during the start itself would be counted.
    LevelUpListener ups;
    Build(kLevelScene);
    Frames(1);
    EXPECT_EQ(GameData::Get_Level(), c.expectLevel);
    EXPECT_EQ(GameData::Get_Xp(), c.expectXp);
    EXPECT_EQ(First<Level_Xp_Manager>()->_LevelText->text, std::to_string(c.expectLevel));
    EXPECT_EQ(ups.count, 0) << "a level reached in an earlier run opens its gates silently";
    const std::vector<std::string> mended = SavedDataWarnings();
    if (c.damagedKey) {
      ASSERT_EQ(mended.size(), 1u);
      // The key is searched for with its quotes, so a longer key that merely contains the same
      // letters doesn't match.
      EXPECT_NE(mended[0].find(std::string("'") + c.damagedKey + "'"), std::string::npos) << mended[0];
    } else {
      // Reading mended[0] is fine here because the message is evaluated when the expectation
      // fails, and then the list has an entry.
      EXPECT_TRUE(mended.empty()) << mended[0];
    }
    // Made good once: the next start finds nothing to mend.
    Restart();
    // Drops the first start's warnings, so the final check speaks for the second start alone.
    warnings.clear();
    Build(kLevelScene);
    Frames(1);
    EXPECT_EQ(GameData::Get_Level(), c.expectLevel);
    EXPECT_EQ(GameData::Get_Xp(), c.expectXp);
    EXPECT_TRUE(SavedDataWarnings().empty());
  }
}

// A level at the largest int rises no further instead of wrapping to a negative one.
TEST_F(ProgressTest, LevelUpAtTheLargestLevelDoesNotWrap) {
  Build(kLevelScene);
  Frames(1);
  auto* badge = First<Level_Xp_Manager>();
  ASSERT_NE(badge, nullptr);
  // Set on the running badge instead of in the saved data, because the start of a run turns a
  // saved level of INT_MAX into 1.
  badge->_CurrentLevel = INT_MAX;
  GameData::Set_Xp(1000);
  Static_Events::Locked.Unlocked(world->CreateObject("Locked_Test"));
  EXPECT_EQ(GameData::Get_Level(), INT_MAX);
  // The points are still spent, which shows that the level-up was taken and the level merely held
  // at its limit.
  EXPECT_EQ(GameData::Get_Xp(), 0);
}
