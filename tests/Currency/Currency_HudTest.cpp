// HUD counters: the cash panel, the resource panels and the animal panels.
#include "Currency_Fixture.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GameData/GameData.h"
#include "GamePlay/Animal/Animal_Data_ScriptableObject.h"
#include "GamePlay/Pool_Release_Handler.h"
#include "GamePlay/UI/Animal_Counter_UI_Panel_Info.h"
#include "GamePlay/UI/Cash_UI_Panel_Info.h"
#include "GamePlay/UI/GamePlay_Animal_Counter_UI_Manager.h"
#include "GamePlay/UI/GamePlay_Props_Counter_UI_Manager.h"
#include "GamePlay/UI/Prop_Counter_UI_Panel_Info.h"
#include "GamePlay/UI/Upgrade/UpgradePanelScriptableObject.h"
#include "GamePlay/UI/Upgrade/Upgrade_Data_Container_ScriptableObject.h"
#include "GameSetting_ScriptableObject.h"

namespace {
// Serves the gameplay camera, as the camera manager does in the scene.
class Camera_Server : public Component {
 public:
  void OnEnable() override { Static_Events::Camera_Events.Get_Camera.Add(this, &Camera_Server::Get); }
  void OnDisable() override { Static_Events::Camera_Events.Get_Camera.Remove(this, &Camera_Server::Get); }
  // Reads the field at the time of the call, so the camera may be assigned after the component was
  // added; until then the answer is null.
  Camera* Get() { return camera; }
  Camera* camera = nullptr;
};
}  // namespace

class HudTest : public CurrencyFixture {
 protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    // Fixed so that anchors and projected points land on the same pixels in every run.
    Input::SetScreenSize(540, 960);
    GameObject* camObj = world.CreateObject("Camera");
    // Above and behind the origin, looking down at it, which keeps objects placed near the origin
    // in front of the camera.
    camObj->transform()->SetPosition(Vec3(0, 10, -10));
    camObj->transform()->LookAt(Vec3(0, 0, 0));
    camera = camObj->AddComponent<Camera>();
    world.CreateObject("CameraServer")->AddComponent<Camera_Server>()->camera = camera;

    canvas = world.CreateObject("HUD");
    canvas->AddComponent<Canvas>();
    row = Ui("Row", canvas, Vec2(0.5f, 0.9f));
    iconPool = world.CreateObject("IconPool")->AddComponent<Pooling_Objects_Manager>();
    // This object serves as the pool's template, so every component a flying icon needs has to be
    // added here.
    GameObject* icon = world.CreateObject("FlyIcon");
    icon->AddComponent<RectTransform>();
    icon->AddComponent<Image>();
    icon->AddComponent<Pool_Release_Handler>();
    iconPool->Prefab = icon;
  }

  GameObject* Ui(const std::string& name, GameObject* parent, Vec2 anchor) {
    GameObject* o = world.CreateObject(name, parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    // Equal minimum and maximum anchors pin the element to one point of its parent instead of
    // stretching it.
    rt->anchorMin = rt->anchorMax = anchor;
    return o;
  }

  // A number panel in the row: text, icon and the landing place of its flying icons.
  template <class Panel>
  Panel* MakePanel(const std::string& name) {
    // The panel and its parts are created unbuilt, so the references between them can be filled in
    // first. The caller sets its own data, such as _PropData, and then passes the panel to Build.
    GameObject* obj = world.CreateUnbuilt(name, row->transform());
    obj->AddComponent<RectTransform>();
    auto* p = obj->AddComponent<Panel>();
    GameObject* text = world.CreateUnbuilt(name + "_Text", obj->transform());
    text->AddComponent<RectTransform>();
    p->_Counter_Text = text->AddComponent<Text>();
    GameObject* icon = world.CreateUnbuilt(name + "_Icon", obj->transform());
    icon->AddComponent<RectTransform>();
    p->_Icon_Image = icon->AddComponent<Image>();
    // Cash and prop panels derive from Counter_UI_Panel_Info and get a landing place for icons;
    // the animal panel takes the other branch and gets a maximum image instead. The choice is made
    // at compile time, since neither kind needs to have the other's members.
    if constexpr (std::is_base_of_v<Counter_UI_Panel_Info, Panel>) {
      p->_Image_Parent = icon->GetComponent<RectTransform>();
      p->_Pooling_Objects_Manager = iconPool;
    } else {
      GameObject* max = world.CreateUnbuilt(name + "_Max", obj->transform());
      max->AddComponent<RectTransform>();
      p->_Max_Image = max->AddComponent<Image>();
      p->_Pooling_Objects_Manager = iconPool;
    }
    return p;
  }
  template <class Panel>
  Panel* Build(Panel* p) {
    // Saved values and data references must be set before this point, because the tests expect the
    // right number after the single frame that follows.
    world.FinishBuild(p->gameObject());
    Step(0.01f);  // first frame
    return p;
  }

  // Looks at the direct parent only: a panel leaves the row by being moved under another parent,
  // not by being hidden.
  bool InRow(Component* p) const { return p->transform()->parent() == row->transform(); }
  std::string Shown(Text* t) const { return t->GetText(); }

  Camera* camera = nullptr;
  GameObject* canvas = nullptr;
  GameObject* row = nullptr;
  Pooling_Objects_Manager* iconPool = nullptr;
};

TEST_F(HudTest, CashPanelShowsTheShortFormAndNeverLeavesTheRow) {
  GameData::Set_Currency(1500);
  auto* panel = Build(MakePanel<Cash_UI_Panel_Info>("Cash"));
  EXPECT_EQ(Shown(panel->_Counter_Text), "1.5 K") << "the saved balance at the first frame";
  struct Case {
    double balance;
    const char* shown;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1.0 K"}, {1234567, "1.2 M"}};
  // The short form starts at 1000 and keeps one decimal: 1234567 shows as 1.2 M, while 999 is
  // still written out. A balance of 0 is included because a resource panel would leave the row
  // there.
  for (const Case& c : cases) {
    Static_Events::Currency.Cash.UI.UpdateUI(c.balance);
    EXPECT_EQ(Shown(panel->_Counter_Text), c.shown);
    EXPECT_TRUE(InRow(panel)) << "also at " << c.balance;
  }
  // The UpdateUI calls above changed only the text, so the saved balance is still 1500, and 1500 +
  // 8500 gives 10000.
  Static_Events::Currency.Cash.AddCash(8500.0);  // income through the cash manager
  EXPECT_EQ(GameData::Get_Currency(), 10000);
  EXPECT_EQ(Shown(panel->_Counter_Text), "10.0 K") << "the HUD shows the balance the manager announced";
}

TEST_F(HudTest, ResourcePanelAddsEachHarvestToTheSavedTotal) {
  auto* managerObj = world.CreateObject("PropsCounter");
  auto* manager = managerObj->AddComponent<GamePlay_Props_Counter_UI_Manager>();
  auto* woodPanel = MakePanel<Prop_Counter_UI_Panel_Info>("Wood");
  woodPanel->_PropData = &woodProp;
  // The manager finds the panel for a harvest through this list, so a kind that is not listed is
  // neither shown nor saved.
  manager->_PropCounter_UI_Panel_Infos = {woodPanel};
  Build(woodPanel);
  EXPECT_FALSE(InRow(woodPanel)) << "no wood yet: the panel is out of the row";
  EXPECT_EQ(woodPanel->transform()->parent(), cloneParent->transform());

  GameObject* tree = world.CreateObject("Tree");
  // A reference to the shared event, so each call below goes through the manager as a real harvest
  // would.
  auto& harvest = Static_Events::Game_Play_Events.GamePlay_UI.Props_Counter.UpdateCounter;
  harvest(tree, 1, &woodProp);
  EXPECT_TRUE(InRow(woodPanel)) << "the first harvest brings it back";
  EXPECT_EQ(Shown(woodPanel->_Counter_Text), "1") << "the new total shows at once";
  harvest(tree, 2, &woodProp);
  EXPECT_EQ(GameData::Get_Wood(), 3);
  EXPECT_EQ(Shown(woodPanel->_Counter_Text), "3");

  harvest(tree, 1, &fiberProp);  // no fibre panel in this HUD
  EXPECT_EQ(GameData::Get_Fiber(), 0) << "a kind without a panel is ignored";

  // Spending elsewhere redraws through the simple form; at 0 the panel leaves the row.
  wood.RemoveCurrency(3);
  // The removal lowers the saved total from 3 to 0, and this call makes the panel show it.
  wood.AutoUpdateUI();
  EXPECT_EQ(Shown(woodPanel->_Counter_Text), "0");
  EXPECT_FALSE(InRow(woodPanel));
}

TEST_F(HudTest, FlyingIconStartsOverTheObjectAndLandsInThePanel) {
  auto* panel = MakePanel<Prop_Counter_UI_Panel_Info>("Stone");
  panel->_PropData = &stoneProp;
  Build(panel);
  GameObject* rock = world.CreateObject("Rock");
  rock->transform()->SetPosition(Vec3(3, 0, 2));
  // Calls the panel directly, without a manager, and passes null for the prop; the panel's own
  // _PropData was set before Build.
  panel->UpdateCounter(rock, 1, nullptr);

  RectTransform* icon = panel->o;
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->gameObject()->activeInHierarchy());
  EXPECT_EQ(icon->transform()->parent(), panel->_Image_Parent->transform());
  // The expected start is projected through the same camera that Camera_Server hands out, so both
  // sides of the comparison share one view. One pixel of difference is allowed.
  const Vec3 seen = camera->WorldToScreenPoint(rock->transform()->position());
  const Vec2 start = icon->ScreenRect().center();
  EXPECT_NEAR(start.x, seen.x, 1.0f);
  EXPECT_NEAR(start.y, seen.y, 1.0f);

  Step(panel->_Speed + 0.02f);
  // The icon is a child of the landing place, so an anchored position of zero means it has arrived
  // there. The 0.02 s added to the flight leaves two frames to spare.
  EXPECT_NEAR(glm::length(icon->GetAnchoredPosition()), 0.0f, 1e-3f) << "landed in the panel";
  EXPECT_TRUE(icon->gameObject()->activeSelf());
  // Together with those two frames this passes the full second after landing, when the icon is
  // switched off and goes back under its pool.
  Step(1.0f);
  EXPECT_FALSE(icon->gameObject()->activeSelf()) << "back in the icon pool a second after landing";
  EXPECT_EQ(icon->transform()->parent(), iconPool->transform());
}

TEST_F(HudTest, AnimatedUpdateTellsItsCallerAfterTheFlight) {
  auto* panel = Build(MakePanel<Cash_UI_Panel_Info>("Cash"));
  // Starts at a value the panel would not report, so a call that comes too early can be told from
  // no call.
  double told = -1;
  Static_Events::Currency.Cash.UI.updateCounter(world.CreateObject("Counter"), 36,
                                                [&](double v) { told = v; });
  // Stops 0.05 s before the flight ends; the next 0.1 s carries the time 0.05 s past it. The
  // callback must run within that window and hand back the same 36.
  Step(panel->_Speed - 0.05f);
  EXPECT_EQ(told, -1);
  Step(0.1f);
  EXPECT_EQ(told, 36);
}

// Adds one deer panel and its manager to the HUD scene. The panel is left unbuilt so that each
// test can save a count first and then call Build. The rabbit is never given a panel and stands
// for a species this HUD does not know.
class AnimalHudTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The saved count is stored under this Id, which is why the tests read and write animal 2.
    deer.Id = 2;
    // With no upgrade data attached, the lower value is the carrying limit, so 3 deer are the
    // maximum.
    deer.MinMaxMaximumCaptureAllowed = Vec2(3, 10);
    manager = world.CreateObject("AnimalCounter")->AddComponent<GamePlay_Animal_Counter_UI_Manager>();
    panel = MakePanel<Animal_Counter_UI_Panel_Info>("Deer");
    panel->_AnimalData_ScriptableObject = &deer;
    manager->_Animal_Counter_UI_Panel_Infos = {panel};
  }
  Animal_Data_ScriptableObject deer;
  Animal_Data_ScriptableObject rabbit;
  GamePlay_Animal_Counter_UI_Manager* manager = nullptr;
  Animal_Counter_UI_Panel_Info* panel = nullptr;
};

TEST_F(AnimalHudTest, PickUpIsSavedAtOnceAndShownWhenTheIconLands) {
  GameData::Set_Animal(2, 1);
  Build(panel);
  EXPECT_EQ(Shown(panel->_Counter_Text), "1");
  EXPECT_TRUE(InRow(panel));
  GameObject* keeper = world.CreateObject("Keeper");
  // The saved count goes from 1 to 3 here, before any frame runs; the text lags behind until the
  // flight is over.
  Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.UpdateCounter(keeper, 2, &deer);
  EXPECT_EQ(GameData::Get_Animal(2), 3) << "saved at once";
  // 0.95 s is just short of the 1 s flight, and the 0.1 s step further down goes just past it.
  Step(0.95f);
  EXPECT_EQ(Shown(panel->_Counter_Text), "1") << "the old number until the icon lands (2 x 0.5 s)";
  EXPECT_FALSE(panel->_Max_Image->gameObject()->activeSelf());
  Step(0.1f);
  EXPECT_EQ(Shown(panel->_Counter_Text), "3");
  EXPECT_TRUE(panel->_Max_Image->gameObject()->activeSelf()) << "3 carried of a limit of 3";

  Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.UpdateCounter(keeper, 1, &rabbit);
  EXPECT_EQ(GameData::Get_Animal(rabbit.Id), 0) << "a species without a panel is not counted";
  // Asks for a panel by its data asset; a species without one yields null, so callers have to
  // check the result.
  EXPECT_EQ(Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.Get_AnimalCounter(&deer), panel);
  EXPECT_EQ(Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.Get_AnimalCounter(&rabbit), nullptr);
}

TEST_F(AnimalHudTest, HandOverNeverGoesBelowZeroAndLeavesTheRow) {
  // The last case hands over more than is carried: 1 - 5 must be saved and shown as 0, not -4.
  struct Case {
    int carried;
    int handed;
    int left;
  } cases[] = {{3, 1, 2}, {2, 2, 0}, {1, 5, 0}};
  GameData::Set_Animal(2, 3);
  Build(panel);
  for (const Case& c : cases) {
    GameData::Set_Animal(2, c.carried);
    Static_Events::Game_Play_Events.GamePlay_UI.Animal_Counter.CaptureUpdate(c.handed, &deer);
    EXPECT_EQ(GameData::Get_Animal(2), c.left);
    EXPECT_EQ(Shown(panel->_Counter_Text), std::to_string(c.left));
    // Membership of the row follows the remaining count: 2 left keeps the panel in, 0 takes it
    // out.
    EXPECT_EQ(InRow(panel), c.left != 0) << c.carried << " - " << c.handed;
  }
}

TEST_F(AnimalHudTest, MaximumImageFollowsTheCarryingLimit) {
  GameData::Set_Animal(2, 2);
  Build(panel);
  EXPECT_FALSE(panel->_Max_Image->gameObject()->activeSelf());
  GameData::Set_Animal(2, 3);
  // Saving a count does not announce itself; this event makes the panel compare it with the limit
  // again. Here 3 of 3 turns the image on.
  Static_Events::Animals.UI.UpdateCredentials();
  EXPECT_TRUE(panel->_Max_Image->gameObject()->activeSelf());
  deer.MinMaxMaximumCaptureAllowed = Vec2(5, 10);  // as if the limit had been raised
  // The count is still 3 but the limit is now 5, so the same event has to turn the image off as
  // well.
  Static_Events::Animals.UI.UpdateCredentials();
  EXPECT_FALSE(panel->_Max_Image->gameObject()->activeSelf());
}

TEST_F(AnimalHudTest, CarryingLimitFollowsTheSavedUpgradeLevel) {
  GameSetting_ScriptableObject settings;
  UpgradePanelScriptableObject capacity;
  // This Id and the container's Id together form the key of the saved level, so they must match
  // the 1 and 3 given to SetUpgrade below.
  capacity.Id = 3;
  capacity.gameSetting = &settings;
  // Only the number of prices matters to the limit: four prices mean four steps, with level 4 as
  // the last.
  capacity.prices = {"10", "20", "40", "80"};
  Upgrade_Data_Container_ScriptableObject container;
  container.Id = 1;
  deer.UpgradePanelData = &capacity;
  deer.UpgradeDataContainer = &container;
  deer.MinMaxMaximumCaptureAllowed = Vec2(1, 10);
  // floor(1 + level / 4 * 9); a level past the last price was never bought: it is damaged
  // saved data and starts over at level 0.
  const int expected[] = {1, 3, 5, 7, 10, 1};
  // Level 1 gives 1 + 0.25 * 9 = 3.25, cut to 3, and level 4 reaches the full 10. Level 5 lies
  // past the four prices and gives 1 again.
  for (int level = 0; level < 6; ++level) {
    GameData::SetUpgrade(1, 3, Upgrade{level});
    EXPECT_EQ(deer.MaximumCaptureLimit(), expected[level]) << "level " << level;
  }
  // Puts a valid top level back after the loop left level 5 saved, so the limit for the next
  // checks is 10.
  GameData::SetUpgrade(1, 3, Upgrade{4});
  GameData::Set_Animal(2, 9);
  EXPECT_FALSE(deer.IsMax()) << "9 of 10";
  GameData::Set_Animal(2, 10);
  EXPECT_TRUE(deer.IsMax());
  // Level 4 is still saved, but with no prices there is no step count to divide by, so the limit
  // has to fall back to the lower bound of 1.
  capacity.prices.clear();
  EXPECT_EQ(deer.MaximumCaptureLimit(), 1) << "an upgrade without steps leaves the level-0 limit";
}
