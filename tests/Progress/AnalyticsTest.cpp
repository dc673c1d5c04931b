// Analytics: event names and order, holding events until the service starts, the JSON-lines
// file, a sink that cannot write or that throws, and the social start-up.
#include <fstream>

#include "Custom_Analytics.h"
#include "Engine/Services/SocialSdk.h"
#include "GamePlay/Currency/Currency_Data_ScriptableObject.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "GamePlay/Locked/Locked_Handler.h"
#include "ProgressFixture.h"
#include "Social_Manager.h"
#include "Static_Events.h"
#include "Tags.h"

namespace {

// One event a hub call should produce. The status is compared only for progression events, so the
// kStart in a design row is a filler that the aggregate needs and no check reads.
struct Expected {
  AnalyticsEvent::Kind kind;
  ProgressionStatus status;
  const char* name;
};
constexpr auto kProgression = AnalyticsEvent::Kind::Progression;
constexpr auto kDesign = AnalyticsEvent::Kind::Design;
constexpr auto kStart = ProgressionStatus::Start;
constexpr auto kComplete = ProgressionStatus::Complete;

// A file that cannot be opened gives an empty list, so a caller's size check fails before any line
// is indexed. The newline at the end of the last line adds no extra entry.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// One component serves all the cases, so each case has to set the counter and empty the event list
// itself.
TEST_F(ProgressTest, EachHubCallSendsItsEventsInOrder) {
  world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
  Frames(1);
  const struct {
    int progression;
    std::function<void()> call;
    // In sending order, since the loop compares by index. A tutorial call gives a progression
    // event first and its design event second.
    std::vector<Expected> expected;
  } cases[] = {
      {3,
       [] { Static_Events::Analytics.TutorialComplete(3); },
       {{kProgression, kComplete, "Progression3"}, {kDesign, kStart, "Tutorial:Complete:3"}}},
      {4,
       [] { Static_Events::Analytics.TutorialStart(4); },
       {{kProgression, kStart, "Progression4"}, {kDesign, kStart, "Tutorial:Start:4"}}},
      // The start event names the step, the design event the progression counter.
      {9,
       [] { Static_Events::Analytics.TutorialStart(2); },
       {{kProgression, kStart, "Progression2"}, {kDesign, kStart, "Tutorial:Start:9"}}},
      {0, [] { Static_Events::Analytics.Upgrade("25"); }, {{kDesign, kStart, "Upgrade:25"}}},
      {0,
       [] { Static_Events::Analytics.LogString("Cage:Rabbit"); },
       {{kDesign, kStart, "Unlocking:Cage:Rabbit"}}},
      {7,
       [] { Static_Events::Analytics.ProgressionEventForCage(); },
       {{kProgression, kStart, "Progression7"}, {kProgression, kComplete, "Progression7"}}},
  };
  for (const auto& c : cases) {
    // Must come before the call, or the events of the earlier cases would be counted with this
    // one's.
    events.clear();
    // The counter is set before the call because some names are built from it: with 9 stored,
    // TutorialStart(2) gives "Progression2" but "Tutorial:Start:9".
    GameData::Set_Progression(c.progression);
    c.call();
    // Fatal on a mismatch, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(events.size(), c.expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
      SCOPED_TRACE(c.expected[i].name);
      EXPECT_EQ(events[i].kind, c.expected[i].kind);
      EXPECT_EQ(events[i].name, c.expected[i].name);
      if (events[i].kind == kProgression) {
        EXPECT_EQ(events[i].status, c.expected[i].status);
      }
    }
  }
  // The last case stored 7, and its start and complete events for Progression7 must leave it at 7.
  EXPECT_EQ(GameData::Get_Progression(), 7) << "sending changes no counter";
}

// The fixture has already set a sink and initialised the service, so an empty list means that
// nothing listened to the hub, not that events are being held.
TEST_F(ProgressTest, WithoutTheComponentTheAnalyticsCallsDoNothing) {
  Static_Events::Analytics.TutorialStart(1);
  Static_Events::Analytics.Upgrade("11");
  Static_Events::Analytics.ProgressionEventForCage();
  EXPECT_TRUE(events.empty());
}

// The tutorial's first step begins in the same first frame as the service starts.
TEST_F(ProgressTest, EventsBeforeTheServiceStartsAreHeldAndSentInOrder) {
  // SetUp has already initialised the service. Setting a new sink takes it back to the
  // uninitialised state, which the next line confirms before the test relies on it.
  Analytics::SetSink(std::make_unique<MemorySink>(&events));
  ASSERT_FALSE(Analytics::IsInitialized());
  world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
  Static_Events::Analytics.TutorialStart(0);
  EXPECT_TRUE(events.empty()) << "held until the service is initialised";
  Frames(1);  // the component's first frame starts the service
  EXPECT_TRUE(Analytics::IsInitialized());
  // One TutorialStart call gives both events, and they come out of the holding queue in the order
  // they went in.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Progression0");
  EXPECT_EQ(events[1].name, "Tutorial:Start:0");
}

// Both copies get their first frame before anything is counted. The handler count shows that only
// one is subscribed, and the event list shows the effect: one design event for one call.
TEST_F(ProgressTest, ASecondCopyOfTheComponentStandsDown) {
  world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
  world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
  Frames(1);
  EXPECT_EQ(Static_Events::Analytics.Upgrade.HandlerCount(), 1u);
  Static_Events::Analytics.Upgrade("13");
  EXPECT_EQ(DesignNames(), std::vector<std::string>{"Upgrade:13"}) << "each event once";
}

TEST_F(ProgressTest, FileSinkAppendsOneJsonLinePerEvent) {
  const std::string file = ScratchPath("analytics.jsonl");
  {
    // The inner block closes this stream, so the line is on disk before the sink opens the same
    // file.
    std::ofstream earlier(file);
    earlier << "{\"earlier\":true}\n";
  }
  Analytics::SetSink(std::make_unique<JsonLinesFileSink>(file));
  // Needed again after SetSink, otherwise the events below would be held and not written.
  Analytics::Initialize();
  Analytics::NewProgressionEvent(ProgressionStatus::Start, "Progression0");
  Analytics::NewDesignEvent("Tutorial:Start:0");
  Analytics::NewProgressionEvent(ProgressionStatus::Complete, "Progression0");
  // The quotes test the escaping: they must be escaped in the file for the line to parse, and
  // parsing must give back the plain name.
  Analytics::NewDesignEvent("Unlocking:Cage \"Rabbit\"");
  // The file is read while the sink is still installed, so the lines have to be pushed out first.
  Analytics::Flush();
  const std::vector<std::string> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 5u) << "appended after what the file held";
  const struct {
    const char* kind;
    // Null stands for a JSON null, which design events carry because they have no status.
    const char* status;
    const char* name;
  } expected[] = {{"progression", "start", "Progression0"},
                  {"design", nullptr, "Tutorial:Start:0"},
                  {"progression", "complete", "Progression0"},
                  {"design", nullptr, "Unlocking:Cage \"Rabbit\""}};
  for (size_t i = 0; i < 4; ++i) {
    // The first line is the one written before the sink existed, so expected[0] belongs to
    // lines[1].
    SCOPED_TRACE(lines[i + 1]);
    const Json j = Json::parse(lines[i + 1]);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The order counts as well as the names. The status key is required in design events too, so
    // every line written by the sink has the same four keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "kind", "status", "name"}));
    const std::string time = j["time"].get<std::string>();
    // Ten characters for the date, one T, twelve for the time with milliseconds and one Z make 24.
    EXPECT_EQ(time.size(), 24u) << "ISO 8601 UTC with milliseconds";
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(j["kind"], expected[i].kind);
    if (expected[i].status)
      EXPECT_EQ(j["status"], expected[i].status);
    else
      EXPECT_TRUE(j["status"].is_null());
    EXPECT_EQ(j["name"], expected[i].name);
  }
}

TEST_F(ProgressTest, UnwritableFileNeverStopsTheGame) {
  auto owned = std::make_unique<JsonLinesFileSink>("/nonexistent-dir/wildkeeper/analytics.jsonl");
  // The service takes ownership in the next line. This plain pointer stays usable only while that
  // sink is installed, which it is until the dropped lines are read.
  JsonLinesFileSink* sink = owned.get();
  Analytics::SetSink(std::move(owned));
  Analytics::Initialize();
  world->CreateObject("Analytics")->AddComponent<Custom_Analytics>();
  Frames(1);
  // Each event gets its own frame, so 200 events and the starting frame above make the 201 frames
  // checked at the end.
  for (int i = 0; i < 200; ++i) {
    Static_Events::Analytics.Upgrade("11");
    Frames(1);
  }
  // Lines still waiting are tried now, so the dropped count covers all 200.
  Analytics::Flush();
  EXPECT_EQ(sink->droppedLines(), 200);
  EXPECT_EQ(warnings.size(), 1u) << "reported once, not per event";
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(world->time().frameCount, 201u) << "every frame ran";
}

// "off" leaves no sink, an empty option puts analytics.jsonl in the folder of the save file, and
// other text is used as the path itself.
TEST_F(ProgressTest, RunOptionChoosesTheFile) {
  Analytics::ConfigureForRun("off", "/tmp/x/save.db");
  EXPECT_EQ(Analytics::CurrentSink(), nullptr);
  Analytics::ConfigureForRun("", "/tmp/somewhere/save.db");
  // The cast gives null for a missing sink or one of another type, so it is checked before path()
  // is called. The pointer is read before the next ConfigureForRun replaces the sink.
  auto* beside = dynamic_cast<JsonLinesFileSink*>(Analytics::CurrentSink());
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->path(), "/tmp/somewhere/analytics.jsonl");
  Analytics::ConfigureForRun("/tmp/other.jsonl", "/tmp/somewhere/save.db");
  auto* chosen = dynamic_cast<JsonLinesFileSink*>(Analytics::CurrentSink());
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->path(), "/tmp/other.jsonl");
}

// A failure inside the analytics handling of an opening is logged; the lock opens all the same.
// A wood lock that reports progression, paid off by a keeper standing in it.
const char* const kProgressionLockScene = R"({
    "objects": [
      {"id": "gm", "name": "GamePlay_Manager", "components": [{"type": "GamePlay_Manager", "_CloneParent": {"ref": "clones"}}]},
      {"id": "clones", "name": "Clones"},
      {"id": "analytics", "name": "Analytics", "components": [{"type": "Custom_Analytics"}]},
      {"id": "wood_manager", "name": "Wood_Manager",
       "components": [
         {"type": "Pooling_Objects_Manager", "Prefab": {"prefab": "Prefabs/Currency/Wood_Pickup.prefab.json"}},
         {"type": "Wood_Currency_Manager", "_CurrencyData": {"asset": "Assets/Currency/Wood.asset.json"},
          "_PoolingManager": {"ref": "wood_manager#Pooling_Objects_Manager"}}]},
      {"id": "area", "name": "Area"},
      {"id": "lock", "prefab": "Prefabs/Locked/Lock.prefab.json", "name": "Locked_Test",
       "overrides": {"lock": {"Locked_Handler": {
         "_LockedData": {"asset": "Assets/Locked/Lock_Wood.asset.json"},
         "_UnlockObject": {"ref": "area"}, "_SendProgressionEvent": true}}}}
    ]
  })";

class ProgressionLockTest : public ProgressTest {
 protected:
  // Wood 12 against a price of 10, progression count 7; returns the lock after 1.5 s.
  Locked_Handler* PayOff() {
    Build(kProgressionLockScene);
    Frames(1);
    auto* lock = First<Locked_Handler>();
    // ASSERT macros need a function returning void, so a missing lock is passed on as null and
    // each test asserts on the result.
    if (!lock) return nullptr;
    GameData::Set_Wood(12);
    GameData::Set_Progression(7);
    GameObject* keeper = world->CreateObject("KeeperDetection");
    keeper->SetTag(Tags::Character_Detection);
    // The trigger is called directly with a tagged object, so no physics contact is needed to
    // place the keeper in the lock.
    lock->_TriggerEnter->Trigger_Enter_Event(keeper);
    // 90 frames of 1/60 s make the 1.5 s. The idle event is raised again before each frame so that
    // the payment goes on.
    for (int i = 0; i < 90; ++i) {
      Static_Events::Game_Play_Events.PlayerIdleMovement();
      Frames(1);
    }
    return lock;
  }
};

// The opening is named by the count before it: with 7 it sends Progression7, then counts 8.
TEST_F(ProgressionLockTest, OpenedLockSendsItsProgressionByTheCountBeforeIt) {
  Locked_Handler* lock = PayOff();
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->IsLocked());
  // Design events are left out, since the opening may send those as well.
  std::vector<std::string> progression;
  for (const auto& e : events)
    if (e.kind == kProgression) progression.push_back(e.name);
  // The name comes twice, matching the start and complete pair that ProgressionEventForCage sends.
  EXPECT_EQ(progression, (std::vector<std::string>{"Progression7", "Progression7"}));
  EXPECT_EQ(GameData::Get_Progression(), 8);
}

TEST_F(ProgressionLockTest, ThrowingAnalyticsLeavesTheLockOpenedAndRewarded) {
  // The sink installed in SetUp holds a pointer to this flag, so setting it here makes each later
  // write throw.
  sinkFails = true;
  Locked_Handler* lock = PayOff();
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->IsLocked());
  EXPECT_TRUE(FindAny("Area")->activeSelf()) << "the lock opened";
  // 12 wood less the price of 10.
  EXPECT_EQ(GameData::Get_Wood(), 2) << "the payment stands";
  EXPECT_EQ(GameData::Get_Xp(), 5) << "and its reward";
  EXPECT_EQ(GameData::Get_Progression(), 8);
  // One error for the whole opening, carrying the message that MemorySink throws.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("analytics offline"), std::string::npos);
}

TEST_F(ProgressTest, SocialStartUpActivatesAndPausesUnderItsScreens) {
  // The SDK state is static and outlives the world, so it is reset here and again at the end to
  // keep tests independent of their order.
  SocialSdk::Reset();
  world->CreateObject("Social")->AddComponent<Social_Manager>();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(SocialSdk::activationCount(), 1) << "activation once initialised";
  world->CreateObject("Social")->AddComponent<Social_Manager>();
  EXPECT_EQ(SocialSdk::activationCount(), 2) << "an initialised SDK hears of the activation directly";
  // Hiding the game stops world time through the time scale, and showing it again must bring back
  // the normal 1.
  SocialSdk::SetGameShown(false);
  EXPECT_EQ(world->time().timeScale, 0.0f);
  SocialSdk::SetGameShown(true);
  EXPECT_EQ(world->time().timeScale, 1.0f);
  SocialSdk::Reset();
}
