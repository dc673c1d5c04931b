// Cash piles and pickup flights: filling the slots, the keeper's collection, the submit hop.
#include "Currency_Fixture.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "GameData/GameData.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash.h"
#include "GamePlay/Currency/Cash/Pile_Of_Cash_Manager.h"
#include "GamePlay/Generic_Trigger_Enter.h"
#include "Sound/Cash_Currency_SoundData_ScriptableObject.h"
#include "Tags.h"

// Checks a cash pile from filling to collection, and the hop a pickup makes when it is submitted
// to a lock. Tests fill a pile with CreateCash, raise its trigger through Enter and move the clock
// with Step. The owner's callback runs inside Enter, while the balance in GameData changes when
// the notes land, so tests with notes step the clock before they read it. HUD calls are read from
// the fixture's recorder.
class PileTest : public CurrencyFixture {
 protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    keeper = world.CreateObject("Keeper_Detection");
    // This tag is what lets the keeper collect: an object tagged Customer enters the same trigger
    // and the pile stays.
    keeper->SetTag(Tags::Character_Detection);
    keeper->transform()->SetPosition(Vec3(4, 0, 0));
    pile = MakePile(world.CreateObject("Pile"), 12);
  }

  // A pile with `slots` ground slots, each with its point above, and a trigger relay.
  Pile_Of_Cash* MakePile(GameObject* obj, int slots) {
    auto* p = obj->AddComponent<Pile_Of_Cash>();
    for (int i = 0; i < slots; ++i) {
      GameObject* slot = world.CreateObject("Slot" + std::to_string(i), obj->transform());
      slot->transform()->SetLocalPosition(Vec3(0.3f * i, 0, 0));
      GameObject* up = world.CreateObject("Up" + std::to_string(i), obj->transform());
      up->transform()->SetLocalPosition(Vec3(0.3f * i, 2, 0));
      // The two lists are filled in step, so index i names a slot and the point above it; the
      // flight test relies on this for note 1.
      p->_Positions.push_back(slot);
      p->_UpparPositions.push_back(up);
    }
    p->_Trigger_Enter =
        world.CreateObject("Trigger", obj->transform())->AddComponent<Generic_Trigger_Enter>();
    // The relay was set after OnEnable had run; re-enable so the pile listens, as a loaded one does.
    p->SetEnabled(false);
    p->SetEnabled(true);
    p->Intialize();
    return p;
  }

  // Raises the relay's event directly, so no collider has to overlap, and the pile has reacted by
  // the time this returns.
  void Enter(Pile_Of_Cash* p, GameObject* who) { p->_Trigger_Enter->Trigger_Enter_Event(who); }

  // Counts HUD refreshes alone, since a cash change through the manager also logs a "buttons"
  // entry.
  int CashUiCalls() const {
    int n = 0;
    for (const auto& e : recorder->log) n += e.what == "ui";
    return n;
  }

  GameObject* keeper = nullptr;
  Pile_Of_Cash* pile = nullptr;
};

TEST_F(PileTest, NoteCountIsAtLeastOneAndAtMostTheLimit) {
  // Each row gives the count asked for, the pile's value and the notes expected. The count is held
  // to 1..12, the slot limit, while the value is kept whole: 40 notes worth 480 give 12 notes and
  // a total of 480, and -4 worth 5 gives one note and a total of 5.
  struct Case {
    int count;
    double value;
    size_t notes;
  } cases[] = {{3, 36, 3}, {0, 5, 1}, {-4, 5, 1}, {12, 144, 12}, {40, 480, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    // A new pile per row, because CreateCash adds to what a pile already holds.
    Pile_Of_Cash* p = MakePile(world.CreateObject("Pile" + std::to_string(c.count)), 12);
    p->CreateCash(c.count, nullptr, c.value);
    EXPECT_EQ(p->_CashList.size(), c.notes);
    EXPECT_EQ(p->_TotalCash, c.value);
    for (size_t i = 0; i < p->_CashList.size(); ++i)
      EXPECT_EQ(p->_CashList[i]->transform()->parent(), p->_Positions[i]->transform())
          << "slots fill in order";
  }
}

TEST_F(PileTest, NotesPopInOneDelayStepApart) {
  // Note i starts after i * 0.05 s, so the starts are at 0, 0.05 and 0.10 s. The steps below stop
  // at 0.03, 0.07 and 0.12 s, each after one start and before the next.
  pile->CreateCash(
      3, [](double) {}, 36);
  ASSERT_EQ(pile->_CashList.size(), 3u);
  auto scale = [&](int i) { return pile->_CashList[static_cast<size_t>(i)]->transform()->localScale().x; };
  EXPECT_EQ(scale(0), 0) << "every note starts at scale 0";
  Step(0.03f);
  EXPECT_GT(scale(0), 0);
  EXPECT_EQ(scale(1), 0) << "the second waits 0.05 s";
  EXPECT_EQ(scale(2), 0);
  Step(0.04f);  // 0.07 s
  EXPECT_GT(scale(1), 0);
  EXPECT_EQ(scale(2), 0) << "the third waits 0.10 s";
  Step(0.05f);  // 0.12 s
  EXPECT_GT(scale(2), 0);
  Step(0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(scale(i), 1.0f);
}

TEST_F(PileTest, FullPileTakesMoreValueButNoMoreNotes) {
  double toldFirst = -1, toldSecond = -1;
  pile->CreateCash(
      40, [&](double v) { toldFirst = v; }, 480);
  // The first call has filled all 12 slots, so this one adds 480 to the total and no note. Its
  // callback is later given the whole 960, not just its own share.
  pile->CreateCash(
      40, [&](double v) { toldSecond = v; }, 480);
  EXPECT_EQ(pile->_CashList.size(), 12u);
  EXPECT_EQ(pile->_TotalCash, 960);
  Enter(pile, keeper);
  EXPECT_EQ(toldFirst, -1) << "a later CreateCash replaces the callback";
  EXPECT_EQ(toldSecond, 960);
  Step(1.5f);
  EXPECT_EQ(GameData::Get_Currency(), 960) << "the value without a note is credited with the others";
}

TEST_F(PileTest, WalkingOntoAPileCreditsItsValueOnceAfterTheFlight) {
  GameData::Set_Currency(20);
  double told = -1;
  pile->CreateCash(
      40, [&](double v) { told = v; }, 480);
  Step(0.5f);
  // The pointers are taken now because collecting empties _CashList and the test still has to
  // follow the notes.
  std::vector<GameObject*> notes;
  for (Currency_Info* n : pile->_CashList) notes.push_back(n->gameObject());

  GameObject* stranger = world.CreateObject("Customer");
  stranger->SetTag(Tags::Customer);
  Enter(pile, stranger);
  EXPECT_TRUE(pile->gameObject()->activeSelf()) << "only the keeper's detection collider takes a pile";

  Enter(pile, keeper);
  EXPECT_EQ(told, 480) << "the owner hears of it at once";
  EXPECT_FALSE(pile->gameObject()->activeSelf());
  for (GameObject* n : notes) {
    EXPECT_TRUE(n->activeSelf()) << "notes fly on after the pile is gone";
    EXPECT_EQ(n->transform()->parent(), keeper->transform());
  }
  // The credit falls between 1.2 and 1.3 s after entry and comes as one sum: 20 + 480 = 500.
  Step(1.2f);
  EXPECT_EQ(GameData::Get_Currency(), 20) << "nothing is credited during the flight";
  Step(0.1f);
  EXPECT_EQ(GameData::Get_Currency(), 500);
  EXPECT_EQ(CashUiCalls(), 1) << "one amount, one HUD refresh";
  for (GameObject* n : notes) {
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(n->transform()->parent(), cashManager->_PoolingManager->transform()) << "back in the cash pool";
  }

  Enter(pile, keeper);  // the keeper walks onto the spot again
  Step(2.0f);
  EXPECT_EQ(GameData::Get_Currency(), 500) << "a collected pile gives nothing more";
  EXPECT_EQ(CashUiCalls(), 1);
}

TEST_F(PileTest, NotesRiseToTheirPointsThenHopIntoTheKeeper) {
  pile->CreateCash(2, nullptr, 24);
  Step(0.5f);
  Currency_Info* second = pile->_CashList[1];
  const Vec3 above = pile->_UpparPositions[1]->transform()->position();
  Enter(pile, keeper);
  // Half a second in, the note is at its upper point; by 1.05 s it is at the keeper. The later
  // check uses the local position because collecting makes the keeper the note's parent.
  Step(0.5f);
  EXPECT_NEAR(glm::distance(second->transform()->position(), above), 0.0f, 0.05f);
  Step(0.55f);
  EXPECT_NEAR(glm::length(second->transform()->localPosition()), 0.0f, 0.05f) << "landed on the keeper";
  EXPECT_NEAR(second->transform()->localScale().x, 0.0f, 0.05f) << "and shrunk away";
}

TEST_F(PileTest, SelfFillingPileShowsEveryNoteAndIsWorthItsDefault) {
  GameObject* obj = world.CreateObject("AutoPile");
  Pile_Of_Cash* autoPile = MakePile(obj, 12);
  // The flag is set after MakePile has called Intialize and still works, because the pile fills
  // itself on its first frame.
  autoPile->_AutoGenerate = true;
  EXPECT_EQ(autoPile->_AutoGenerateCash, 100);
  Step(0.02f);  // its first frame
  EXPECT_EQ(autoPile->_CashList.size(), 12u);
  EXPECT_EQ(autoPile->_TotalCash, 100);
  Enter(autoPile, keeper);
  Step(1.5f);
  EXPECT_EQ(GameData::Get_Currency(), 100);
}

TEST_F(PileTest, PileWithoutSlotsStillCreditsItsValue) {
  Pile_Of_Cash* bare = MakePile(world.CreateObject("Bare"), 0);
  double told = -1;
  bare->CreateCash(
      3, [&](double v) { told = v; }, 50);
  EXPECT_TRUE(bare->_CashList.empty());
  Enter(bare, keeper);
  EXPECT_EQ(told, 50);
  // With no note there is no flight to wait for, so the credit comes inside Enter. The later Step
  // shows that no second credit follows.
  EXPECT_EQ(GameData::Get_Currency(), 50) << "the value is not lost for want of notes";
  Step(2.0f);
  EXPECT_EQ(GameData::Get_Currency(), 50);
}

TEST_F(PileTest, PooledPilesComeBackEmpty) {
  GameObject* pileTemplate = world.CreateObject("PileTemplate");
  MakePile(pileTemplate, 4);
  auto* pool = world.CreateObject("PilePool")->AddComponent<Pooling_Objects_Manager>();
  pool->Prefab = pileTemplate;
  auto* piles = world.CreateObject("PileManager")->AddComponent<Pile_Of_Cash_Manager>();
  piles->pooling_Objects_Manager = pool;

  // The manager answers this hub call from the pool set above. Intialize follows each fetch,
  // before the pile is filled.
  Pile_Of_Cash* p = Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_NE(p->_Trigger_Enter, pileTemplate->GetComponent<Pile_Of_Cash>()->_Trigger_Enter)
      << "each copy listens to its own trigger";
  p->Intialize();
  p->CreateCash(3, nullptr, 36);
  Enter(p, keeper);
  Step(1.5f);
  EXPECT_EQ(GameData::Get_Currency(), 36);

  Static_Events::Currency.Cash.PileOfCash.Release(p);
  Pile_Of_Cash* again = Static_Events::Currency.Cash.PileOfCash.Get_PileOfCash();
  EXPECT_EQ(again, p) << "reused from the pool";
  again->Intialize();
  again->CreateCash(1, nullptr, 12);
  EXPECT_EQ(again->_CashList.size(), 1u) << "no note of the earlier collection is left on it";
  Enter(again, keeper);
  Step(1.5f);
  // 36 from the first use plus 12 from the second; a leftover value would show here.
  EXPECT_EQ(GameData::Get_Currency(), 48);
}

TEST_F(PileTest, OnlyTheLastNotePlaysTheCollectSound) {
  AudioClip clip("Collect", std::vector<int16_t>(100, 0), 22050);
  Cash_Currency_SoundData_ScriptableObject sounds;
  sounds._CashCollectSounds = {&clip};
  cash.SoundData = &sounds;
  // The source is put on the pool's template before the pile is filled, so each of the five notes
  // carries its own.
  for (Currency_Info* tmpl : {cashManager->_PoolingManager->Prefab->GetComponent<Currency_Info>()}) {
    GameObject* audio = world.CreateObject("Audio", tmpl->transform());
    tmpl->_AudioSource = audio->AddComponent<AudioSource>();
    tmpl->_AudioSource->playOnAwake = false;
  }
  pile->CreateCash(5, nullptr, 60);
  Step(0.3f);
  auto& audio = world.Service<AudioSystem>();
  // Drops whatever played while the pile was filled, so the count below covers the collection
  // alone.
  audio.ClearPlayed();
  Enter(pile, keeper);
  Step(0.05f);
  int plays = 0;
  for (const PlayRecord& r : audio.played()) plays += r.clip == &clip && r.oneShot;
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(pile->_CashList.size(), 0u);
  // The note's sound source was moved under the clone parent, so it plays on after the note is gone.
  Step(1.5f);
  int detached = 0;
  for (Transform* c : cloneParent->transform()->children())
    detached += c->gameObject()->GetComponent<AudioSource>() != nullptr;
  EXPECT_EQ(detached, 5);
}

TEST_F(PileTest, SubmitHopCallsTheLockBackOnceAndCreditsNothing) {
  GameObject* lock = world.CreateObject("Lock");
  lock->transform()->SetPosition(Vec3(0, 0, 10));
  std::vector<bool> calls;
  Currency_Info* a = wood.Object3DFetch();
  Currency_Info* b = wood.Object3DFetch();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  GameData::Set_Wood(3);
  // What matters here is the target, whether the pickup is the last of its group, and the delay.
  // The first pickup lands and reports nothing; the second starts 0.2 s later and makes the one
  // callback.
  a->PlaySimpleJumpAnimation(
      lock, false, 0.0f, [&](bool v) { calls.push_back(v); }, 0.5f);
  b->PlaySimpleJumpAnimation(
      lock, true, 0.2f, [&](bool v) { calls.push_back(v); }, 0.5f);
  Step(0.45f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(recorder->log.empty());
  Step(0.1f);  // 0.55 s: the first has landed
  EXPECT_TRUE(calls.empty()) << "only the last pickup of a group calls back";
  ASSERT_EQ(recorder->log.size(), 1u);
  EXPECT_EQ(recorder->log[0].prop, &woodProp) << "each landing redraws the wood panel";
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // The lock stands at (0, 0, 10), so an XFactor of 0.5 gives x = 0 + 0.5 and z = 10 + 0.5.
  EXPECT_NEAR(glm::distance(a->transform()->position(), Vec3(0.5f, 0, 10.5f)), 0.0f, 0.05f)
      << "it landed at (XFactor, 0, XFactor) in the lock's space";
  Step(0.2f);  // 0.75 s: the last one, 0.2 s later
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0]);
  EXPECT_EQ(GameData::Get_Wood(), 3) << "a submit hop credits nothing";
  EXPECT_EQ(wood.Object3DFetch(), b) << "both are back in the wood pool";
}
