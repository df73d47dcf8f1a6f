/*
 * Builds the whole menu as one canvas over a turntable of display cars. Each builder makes one
 * screen, stores it in the MainMenuManager and wires its buttons to that manager or to the
 * screen's own component. The turntable comes first because the menu, the car selection and the
 * garage all hold its cars; the main screen comes next because later builders add buttons to it.
 * The promotions come late, since they attach to screens that must already be stored in the menu.
 * Sibling order decides what draws on top, so a few objects are moved to the end.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/BannerHideShow.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/Paintwork.h"
#include "content/cars/SpecialCars.h"
#include "content/scenes/Common.h"
#include "content/scenes/MenuScreens.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SettingsController.h"
#include "menu/CarInfo.h"
#include "menu/CarSelectionManager.h"
#include "menu/DailyRewardsRef.h"
#include "menu/IntegrationTimedRewards.h"
#include "menu/LevelLockingCheck.h"
#include "menu/LevelSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "menu/MobileReward.h"
#include "menu/PromoScreen.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "menu/WatchVideoToUnlockCar.h"
#include "menu/filled.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/widgets/RewardCalendar.h"

namespace content {
namespace {
// Cars unlocked by rewarded videos rather than bought: car number and videos needed.
struct VideoCar {
    // A zero-based catalogue index, compared with DisplayCar's index: 2 is the third car, whose
    // object is named DisplayCar3. An index beyond the catalogue simply matches no car.
    int car;
    int videos;
};
constexpr VideoCar kVideoCars[] = {{2, 3}, {11, 5}};
// Sets both the number of buttons and the count given to the promotions. The list holds three rows
// of ten; the third ends at 480 + 220 = 700 of 720 units, so a fourth row would start below the
// visible area.
constexpr int kCareerLevels = 30;
constexpr int kDemolitionLevels = 5;

// A promotion's controller is enabled while the screen it serves shows.
void Serves(GameObject* screen, Behaviour* promotion) {
    // Adds a new PromoScreen on each call and uses the screen unchecked, so the screen must
    // already be built.
    screen->AddComponent<PromoScreen>()->promotions.push_back(promotion);
}

// Rounds by adding a half and cutting off: 72.5 becomes 73. The lower limit of 5 keeps a sliver of
// bar visible for the weakest car, and anything above 100 is cut to 100.
int Clamp100(float v) { return std::clamp(static_cast<int>(v + 0.5f), 5, 100); }

// Speed, acceleration, handling, braking on 0..100, from the catalogue's figures.
std::vector<int> Ratings(const CarModel& m) {
    // The order must match specNames in BuildCarSelection. A top speed of 210 gives 75, and torque
    // 400 on a mass of 1600 gives 45. For handling, mass 1600 with track 1.5 gives 100 - 10 = 90,
    // and a track of 1.6 adds 6. Mass divides two of the figures, so it must not be zero.
    return {Clamp100(m.maxSpeed / 280.0f * 100.0f), Clamp100(m.engineTorque / m.mass * 180.0f),
            Clamp100(100.0f - (m.mass - 1000.0f) / 60.0f + (m.track - 1.5f) * 60.0f),
            Clamp100(m.brakeTorque / m.mass * 40.0f)};
}

// The display car of one catalogue car on the turntable: body and wheels, no physics.
GameObject* DisplayCar(const CarModel& m, int index, Transform* turntable) {
    // Object names count from 1 while index counts from 0; kVideoCars and the paintwork call take
    // the zero-based one.
    auto* car = GameObject::Create("DisplayCar" + std::to_string(index + 1), turntable);
    auto* body = GameObject::Create("Body", car->transform());
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(m.bodySize, 0.2f);
    auto* paint = body->AddComponent<MeshRenderer>();
    paint->materials = {std::make_shared<Material>("CarPaint", m.color)};
    body->transform()->SetLocalPosition(Vector3(0, m.wheelRadius * 0.6f, 0));
    AddWornPaint(car, index, paint, m.color);
    // One mesh and one material serve all four wheels of the car, so a change to either shows on
    // each of them.
    auto wheel = MakeWheelMesh(m.wheelRadius, m.wheelWidth);
    auto rubber = std::make_shared<Material>("Rubber", Color(0.08f, 0.08f, 0.08f));
    // Odd numbers go to positive x and the first two to positive z, so wheels 0 and 1 form the
    // front pair. With track 1.5, body width 2 and wheel width 0.2, the offset is the larger of
    // 0.75 and 1 - 0.06, so 0.94.
    for (int i = 0; i < 4; ++i) {
        auto* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
        w->AddComponent<MeshFilter>()->mesh = wheel;
        w->AddComponent<MeshRenderer>()->materials = {rubber};
        // Out to the body's side, so the tyres show rather than flicker through the panels.
        const float half = std::max(0.5f * m.track, 0.5f * m.bodySize.x - 0.3f * m.wheelWidth);
        const float x = i % 2 ? half : -half;
        const float z = (i < 2 ? 0.5f : -0.5f) * m.wheelbase;
        w->transform()->SetLocalPosition(Vector3(x, m.wheelRadius, z));
    }

    auto* info = car->AddComponent<CarInfo>();
    info->name = m.name;
    info->price = m.price;
    info->specs = Ratings(m);
    const auto video = std::find_if(std::begin(kVideoCars), std::end(kVideoCars),
                                    [index](const VideoCar& v) { return v.car == index; });
    // Videos win over the price: a car in kVideoCars gets neither the gold nor the gems flag, even
    // if the catalogue prices it. A car with price 0 and no videos gets none of the three flags.
    if (video != std::end(kVideoCars)) {
        info->video = true;
        car->AddComponent<WatchVideoToUnlockCar>()->countToUnlock = video->videos;
    } else if (m.price > 0) {
        info->gold = m.currency == CarModel::Currency::Coins;
        info->gems = m.currency == CarModel::Currency::Gems;
    }
    // All cars stand on the same spot of the turntable, so each starts hidden and whoever shows
    // one must hide the one before.
    car->SetActive(false);
    return car;
}

// A mode button whose first child is its lock icon, as the menu expects.
Button* ModeButton(const std::string& name, Transform* parent, Rect rect, const std::string& title,
                   const std::string& about, const std::string& hint, Color color, bool locked) {
    // The lock is added before the texts to be the first child, which also means that the title
    // and description draw over it and stay readable on a locked card.
    auto* go = MakeWidget(name, parent, rect);
    go->AddComponent<Image>()->color = color;
    auto* b = go->AddComponent<Button>();
    auto* lock = MakeImage("LockIcon", go->transform(), {0, 0, rect.width, rect.height}, kLock);
    MakeText("Locked", lock->transform(), {0, 200, rect.width, 80}, "LOCKED", 44);
    MakeText("Hint", lock->transform(), {20, 290, rect.width - 40, 120}, hint, 28);
    lock->gameObject()->SetActive(locked);
    MakeText("About", go->transform(), {20, 60, rect.width - 40, 120}, about, 30);
    MakeText("Label", go->transform(), {0, rect.height - 120, rect.width, 90}, title, 48);
    // The lock icon and the button's state are set from the same flag but are separate afterwards:
    // BuildModeSelection makes the locked demolition card pressable and leaves its icon on.
    b->interactable = !locked;
    return b;
}

// One level's tile, driven by the LevelLockingCheck on it. Most sizes are fractions of the rect
// because the two lists differ: career tiles are 160 by 220, demolition tiles 320 by 400. ID is
// the level number counted from 1, the same one that the click passes to SelectLevel.
void LevelButton(Transform* list, int id, Rect rect, LevelSelectionManager* levels) {
    Button* b = Btn("SelectLevel" + std::to_string(id), list, rect, "",
                    Call(levels, &LevelSelectionManager::SelectLevel, id), 24);
    // Not pressable as built, so a level cannot be started before something has found it to be
    // open.
    b->interactable = false;
    Transform* t = b->transform();
    const float w = rect.width, h = rect.height;
    auto* check = b->gameObject()->AddComponent<LevelLockingCheck>();
    check->ID = id;
    check->hoverImage = Panel("Hover", t, {0, 0, w, 8}, kAccent);
    check->levelNumText = MakeText("LevelNum", t, {0, 6, w, h * 0.33f}, std::to_string(id), 56);
    check->stars = MakeText("Stars", t, {0, h * 0.36f, w, 28}, "* * *", 28)->gameObject();
    check->stars.get()->SetActive(false);
    MakeImage("GoldIcon", t, {10, h * 0.51f, 24, 24}, kGold, "coin");
    check->goldRewardText = MakeText("GoldReward", t, {38, h * 0.51f - 4, w - 44, 32}, "0", 24);
    MakeImage("GemIcon", t, {10, h * 0.645f, 24, 24}, kGem, "gem");
    check->gemRewardText = MakeText("GemReward", t, {38, h * 0.645f - 4, w - 44, 32}, "0", 24);
    // Added after the number and rewards so that it covers them, and before the TRY button so that
    // this one stays on top of the lock and can be pressed.
    check->lockImage = MakeImage("Lock", t, {0, 0, w, h}, kLock)->gameObject();
    Ref<LevelLockingCheck> ref = check;
    check->tryBtn = Btn(
                        "TempUnlock", t, {w * 0.15f, h - 44, w * 0.7f, 38}, "TRY",
                        [ref] {
                            if (auto* c = ref.get()) c->TempUnlock();
                        },
                        22)
                        ->gameObject();
}
// The turntable the menu shows its cars on, its camera and light.
struct Turntable {
    // Plain pointers used while the scene is being built; components that live on get a Transform
    // or Ref from them instead.
    GameObject* camera = nullptr;
    GameObject* refPos = nullptr;
    // In catalogue order, one entry per car, so an index here is also an index into GameCars().
    std::vector<Ref<GameObject>> displayCars;
};

Turntable BuildTurntable() {
    Turntable t;
    auto* cameraGo = GameObject::Create("Main Camera");
    t.camera = cameraGo;
    auto* camera = cameraGo->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.16f, 0.18f, 0.23f, 1);
    cameraGo->transform()->SetPosition(Vector3(6.4f, 2.8f, -8.2f));
    cameraGo->transform()->LookAt(Vector3(0, 0.6f, 0));
    auto* refPos = GameObject::Create("CameraRefPos");
    t.refPos = refPos;
    // Copies the pose after LookAt, so it records the finished view. The car selection gets both
    // this object and the camera, and so can tell the camera's original place after it has moved.
    refPos->transform()->SetPositionAndRotation(cameraGo->transform()->position(),
                                                cameraGo->transform()->rotation());
    auto* sun = GameObject::Create("Light");
    sun->transform()->SetEulerAngles(Vector3(45, -40, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
    auto* floor = GameObject::Create("Turntable");
    floor->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(Vector3(7, 0.1f, 7));
    floor->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>("Turntable", Color(0.3f, 0.32f, 0.36f))};
    // Half the slab's thickness of 0.1 below zero. Height 0 is where the tyres touch down, since
    // DisplayCar sets each wheel's centre one radius above it.
    floor->transform()->SetPosition(Vector3(0, -0.05f, 0));
    auto* turntable = GameObject::Create("DisplayCars");
    // The parent is turned rather than each car, so every display car faces the camera at the same
    // angle.
    turntable->transform()->SetEulerAngles(Vector3(0, 62, 0));
    const auto& catalogue = GameCars();
    for (size_t i = 0; i < catalogue.size(); ++i)
        t.displayCars.push_back(DisplayCar(catalogue[i], static_cast<int>(i), turntable->transform()));
    return t;
}

// Main screen: balances and entry points round the displayed car. Returns the screen.
Transform* BuildMainScreen(MainMenuManager* menu, Transform* c) {
    // The returned transform is needed later: the daily reward and the rewards panel place their
    // opening buttons on this screen, in the gaps left at y 180 on the right and y 620 on the
    // left.
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    auto* main = MakeWidget("MainMenuBg", c, full);
    menu->mainMenuBg = main;
    Transform* m = main->transform();
    auto* topBar = MakeImage("TopBar", m, {0, 0, kCanvasWidth, 110}, kBar)->transform();
    auto* title = MakeText("Title", topBar, {40, 15, 600, 80}, "DENTWORKS", 64);
    title->alignment = TextAnchor::MiddleLeft;
    // Balances hands its two labels back through these pointers, which are then stored in the
    // menu's fields.
    Text* gold = nullptr;
    Text* gems = nullptr;
    Balances(topBar, gold, gems);
    menu->goldText = gold;
    menu->gemsText = gems;
    Btn("FreeGold", topBar, {1660, 20, 230, 70}, "+10K (video)", Call(menu, &MainMenuManager::FreeGold), 28);
    Btn("ShowSettingsPanel", m, {40, 180, 300, 90}, "Settings",
        Call(menu, &MainMenuManager::ShowSettingsPanel));
    Btn("Event_Privacy", m, {40, 290, 300, 90}, "Privacy", Call(menu, &MainMenuManager::Event_Privacy));
    Btn("MoreGamesEvent", m, {40, 400, 300, 90}, "More Games", Call(menu, &MainMenuManager::MoreGamesEvent));
    Btn("RateUsButtonEvent", m, {40, 510, 300, 90}, "Rate Us",
        Call(menu, &MainMenuManager::RateUsButtonEvent));
    Btn("QuitBtnEvent", m, {40, 940, 300, 90}, "Quit", Call(menu, &MainMenuManager::QuitBtnEvent));
    Btn("FreeMode", m, {1580, 290, 300, 90}, "Free Drive", Call(menu, &MainMenuManager::FreeMode));
    Btn("ShowGarage", m, {1580, 400, 300, 90}, "Garage", Call(menu, &MainMenuManager::ShowGarage));
    Btn("ShowShop", m, {1580, 510, 300, 90}, "Shop", Call(menu, &MainMenuManager::ShowShop));
    Btn("ShowStore", m, {1580, 620, 300, 90}, "Store", Call(menu, &MainMenuManager::ShowStore));
    Btn("ShowAchievements", m, {1580, 730, 300, 90}, "Achievements",
        Call(menu, &MainMenuManager::ShowAchievements), 34);
    // Above the bottom banner's strip.
    auto* play = Btn("ShowModeSelection", m, {710, 850, 500, 130}, "PLAY",
                     Call(menu, &MainMenuManager::ShowModeSelection), 64);
    play->gameObject()->GetComponent<Image>()->color = kAccent;
    auto* dust = MakeWidget("DustParticles", m, {400, 700, 1120, 200});
    // The motes step 93 units to the right without wrapping, the last at x 1023, while their
    // heights wrap at 180: 0, 57, 114, 171, then 228 % 180 = 48. This spreads them without random
    // numbers.
    for (int i = 0; i < 12; ++i)
        MakeImage("Mote", dust->transform(),
                  {static_cast<float>(i * 93 % 1100), static_cast<float>(i * 57 % 180), 8, 8},
                  Color(1, 1, 1, 0.25f));
    menu->DustParticles = dust;
    return m;
}

// Mode selection: four cards revealed one by one.
void BuildModeSelection(MainMenuManager* menu, Transform* c) {
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    auto* modes = Panel("ModeSelectionPanel", c, full, kPanel);
    menu->modeSelectionPanel = modes;
    Transform* ms = modes->transform();
    MakeText("Title", ms, {560, 60, 800, 100}, "SELECT MODE", 64);
    // The cards start at x 110, 560, 1010 and 1460, so there are 70 units between them and the
    // last one ends at 1840.
    const float cardY = 230, cardW = 380, cardH = 560;
    // Built locked, with the hint showing; the menu holds the button in CareerMode and can open it
    // from there.
    auto* career = ModeButton("SelectMode0", ms, {110, cardY, cardW, cardH}, "CAREER", "30 challenge levels",
                              "Drive 10 km in the open world to open", Color(0.55f, 0.2f, 0.15f), true);
    career->onClick.AddListener(Call(menu, &MainMenuManager::SelectMode, 0));
    auto* demolish =
        ModeButton("SelectMode1", ms, {560, cardY, cardW, cardH}, "DEMOLITION", "5 wrecking levels",
                   "Opens at career level 5", Color(0.5f, 0.35f, 0.1f), true);
    demolish->interactable = true;  // a locked demolition shows its notice when pressed
    demolish->onClick.AddListener(Call(menu, &MainMenuManager::SelectMode, 1));
    menu->CareerMode = career;
    menu->DemolishMode = demolish;
    // Makes the two cards that are kept as a ModeCard. Unlike ModeButton it adds the lock after
    // the texts, so the lock covers them, and leaves it showing with the button off. Opening such
    // a card takes both steps: hide LockedImage and make CardButton interactable.
    auto card = [&](const std::string& name, float x, const std::string& label, const std::string& about,
                    Color color) {
        auto* go = MakeWidget(name, ms, {x, cardY, cardW, cardH});
        go->AddComponent<Image>()->color = color;
        auto* b = go->AddComponent<Button>();
        b->interactable = false;
        ModeCard mc;
        mc.CardButton = b;
        mc.Outline = Panel("Outline", go->transform(), {0, cardH - 12, cardW, 12}, kAccent);
        MakeText("About", go->transform(), {20, 60, cardW - 40, 120}, about, 30);
        MakeText("Label", go->transform(), {0, cardH - 120, cardW, 90}, label, 48);
        mc.LockedImage = MakeImage("LockedImage", go->transform(), {0, 0, cardW, cardH}, kLock)->gameObject();
        MakeText("Locked", mc.LockedImage.get()->transform(), {0, 200, cardW, 80}, "LOCKED", 44);
        return mc;
    };
    menu->OpenWorldModeCard =
        card("SelectMode2", 1010, "OPEN WORLD", "Free roaming and missions", Color(0.15f, 0.4f, 0.25f));
    menu->ArenaModeCard = card("SelectMode3", 1460, "ARENA", "Wreck the AI cars", Color(0.2f, 0.25f, 0.5f));
    if (auto* b = menu->OpenWorldModeCard.CardButton.get()) {
        // One click runs both listeners: the open world needs CityMode besides the choice of mode,
        // while the arena card gets by with SelectMode alone.
        b->onClick.AddListener(Call(menu, &MainMenuManager::CityMode));
        b->onClick.AddListener(Call(menu, &MainMenuManager::SelectMode, 2));
    }
    if (auto* b = menu->ArenaModeCard.CardButton.get())
        b->onClick.AddListener(Call(menu, &MainMenuManager::SelectMode, 3));
    // The position in this list equals the number passed to SelectMode, from 0 for career to 3 for
    // the arena. The two cards' buttons are used unchecked here because the lambda above has just
    // set them.
    menu->ModeCards = {career->gameObject(), demolish->gameObject(),
                       menu->OpenWorldModeCard.CardButton.get()->gameObject(),
                       menu->ArenaModeCard.CardButton.get()->gameObject()};
    {
        // The click keeps Refs and tests each one separately, so a missing menu does not stop the
        // panel from closing. The display car has to be asked for again because closing the panel
        // alone does not bring it back.
        Ref<GameObject> panel = modes;
        Ref<MainMenuManager> mm = menu;
        Btn("BackFromModeSelection", ms, {40, 940, 300, 100}, "Back", [panel, mm] {
            if (auto* p = panel.get()) p->SetActive(false);
            if (auto* mgr = mm.get()) mgr->ShowDisplayCar();
        });
    }
}

// Level lists: thirty career and five demolition levels.
void BuildLevelLists(MainMenuManager* menu, Transform* c) {
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    auto* levels = Panel("LevelSelectionPanel", c, full, kPanel);
    menu->levelSelectionPanel = levels;
    Transform* ls = levels->transform();
    // Every level tile calls this one component, whichever list it is in, so the component has to
    // know which mode is being chosen.
    auto* levelSelection = levels->AddComponent<LevelSelectionManager>();
    // The three titles lie on the same rect, so no more than one may be active when the screen
    // shows.
    levelSelection->careerText = MakeText("CareerTitle", ls, {560, 50, 800, 100}, "CAREER", 64)->gameObject();
    levelSelection->demolitionText =
        MakeText("DemolitionTitle", ls, {560, 50, 800, 100}, "DEMOLITION", 64)->gameObject();
    levelSelection->hillClimbText =
        MakeText("HillClimbTitle", ls, {560, 50, 800, 100}, "HILL CLIMB", 64)->gameObject();
    // No list is built for this mode here, so its title starts hidden.
    levelSelection->hillClimbText.get()->SetActive(false);
    auto* careerList = MakeWidget("CareerList", ls, {60, 180, 1800, 720});
    auto* careerScroll = careerList->AddComponent<ScrollRect>();
    // Leaves sideways scrolling only. The content is exactly as large as the list; to add tiles
    // beyond 1800 units, widen the content too.
    careerScroll->vertical = false;
    auto* careerContent = MakeWidget("Content", careerList->transform(), {0, 0, 1800, 720});
    careerScroll->content = careerContent->GetComponent<RectTransform>();
    for (int id = 1; id <= kCareerLevels; ++id) {
        // Ten to a row: level 10 is column 9 of row 0, level 11 is column 0 of row 1. Level 30
        // lands at x 1630, y 480, and ends at 1790 of the 1800 units.
        const int col = (id - 1) % 10, row = (id - 1) / 10;
        LevelButton(careerContent->transform(), id, {col * 180.0f + 10, row * 240.0f, 160, 220},
                    levelSelection);
    }
    auto* demolitionList = MakeWidget("DemolitionList", ls, {60, 180, 1800, 720});
    auto* demolitionScroll = demolitionList->AddComponent<ScrollRect>();
    demolitionScroll->vertical = false;
    auto* demolitionContent = MakeWidget("Content", demolitionList->transform(), {0, 0, 1800, 720});
    demolitionScroll->content = demolitionContent->GetComponent<RectTransform>();
    // One row of larger tiles, 360 units apart: level 5 starts at x 1460 and ends at 1780, so a
    // sixth would not fit.
    for (int id = 1; id <= kDemolitionLevels; ++id)
        LevelButton(demolitionContent->transform(), id, {(id - 1) * 360.0f + 20, 150, 320, 400},
                    levelSelection);
    levelSelection->scrollView = careerScroll;
    levelSelection->scrollView2 = demolitionScroll;
    // Both lists cover the same area, so both start hidden and the selection component, which
    // holds their scroll views, has to show the right one.
    careerList->SetActive(false);
    demolitionList->SetActive(false);
    {
        Ref<GameObject> panel = levels;
        Ref<MainMenuManager> mm = menu;
        Btn("BackFromLevelSelection", ls, {40, 940, 300, 100}, "Back", [panel, mm] {
            if (auto* p = panel.get()) p->SetActive(false);
            if (auto* mgr = mm.get()) {
                // Returning takes more than closing the panel: the car, the main background and
                // the mode selection are each switched on again, the last being the screen the
                // player came from.
                mgr->ShowDisplayCar();
                if (auto* bg = mgr->mainMenuBg.get()) bg->SetActive(true);
                if (auto* mode = mgr->modeSelectionPanel.get()) mode->SetActive(true);
            }
        });
    }
}

// Car selection: the turntable shows through the middle of the screen.
void BuildCarSelection(MainMenuManager* menu, Transform* c, const Turntable& table) {
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    const std::vector<Ref<GameObject>>& displayCars = table.displayCars;
    GameObject* cameraGo = table.camera;
    GameObject* refPos = table.refPos;
    auto* carsPanel = MakeWidget("CarSelectionPanel", c, full);
    // Hidden before the components are added. The menu holds the panel and shows it when a car is
    // to be chosen.
    carsPanel->SetActive(false);
    menu->carSelectionPanel = carsPanel;
    Transform* cs = carsPanel->transform();
    auto* selection = carsPanel->AddComponent<CarSelectionManager>();
    carsPanel->AddComponent<BannerHideShow>();
    // These are the same objects that the menu and the garage hold, not copies, so a car shown or
    // hidden here is shown or hidden for them as well.
    selection->selectedCarArray = displayCars;
    // Despite the field's name this is the turntable's Main Camera; the garage screen makes a
    // separate camera of its own.
    selection->garageCamera = cameraGo->transform();
    selection->refPos = refPos->transform();
    auto* carBar = MakeImage("TopBar", cs, {0, 0, kCanvasWidth, 110}, kBar)->transform();
    // The mode titles overlap in the top bar and all start hidden. With free driving, for which no
    // title exists here, the bar can stay without one.
    selection->careerText = MakeText("CareerTitle", carBar, {40, 15, 600, 80}, "CAREER", 52)->gameObject();
    selection->demolitionText =
        MakeText("DemolitionTitle", carBar, {40, 15, 600, 80}, "DEMOLITION", 52)->gameObject();
    selection->hillClimbText =
        MakeText("HillClimbTitle", carBar, {40, 15, 600, 80}, "HILL CLIMB", 52)->gameObject();
    selection->careerText.get()->SetActive(false);
    selection->demolitionText.get()->SetActive(false);
    selection->hillClimbText.get()->SetActive(false);
    Text* carGold = nullptr;
    Text* carGems = nullptr;
    Balances(carBar, carGold, carGems);
    selection->goldText = carGold;
    selection->gemText = carGems;
    Btn("FreeGold", carBar, {1660, 20, 110, 70}, "+10K", Call(selection, &CarSelectionManager::FreeGold), 28);
    Btn("FreeGems", carBar, {1780, 20, 110, 70}, "+50", Call(selection, &CarSelectionManager::FreeGems), 28);
    selection->carName = MakeText("CarName", cs, {560, 130, 800, 80}, "", 56);
    selection->backBtn = Btn("OnBackPressed", cs, {545, 470, 100, 140}, "<",
                             Call(selection, &CarSelectionManager::OnBackPressed), 72)
                             ->gameObject();
    selection->nextBtn = Btn("OnNextPressed", cs, {1760, 470, 100, 140}, ">",
                             Call(selection, &CarSelectionManager::OnNextPressed), 72)
                             ->gameObject();
    auto* specs = MakeImage("Specifications", cs, {40, 200, 480, 420}, kBar)->transform();
    // The same order as the values from Ratings. Each pass adds one bar and one number, so
    // sp_bar[i], sp_text[i] and specs[i] describe the same rating.
    const char* specNames[] = {"Speed", "Acceleration", "Handling", "Braking"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 95 units apart: the fourth starts at 315 and its bar ends at 382, inside the
        // 420-high box.
        const float y = 30.0f + i * 95.0f;
        auto* label =
            MakeText(std::string(specNames[i]) + "Label", specs, {20, y, 300, 40}, specNames[i], 30);
        label->alignment = TextAnchor::MiddleLeft;
        auto* back = MakeImage(std::string(specNames[i]) + "Bar", specs, {20, y + 45, 360, 22},
                               Color(0.2f, 0.2f, 0.24f));
        auto* fill = MakeImage("Fill", back->transform(), {0, 0, 360, 22}, kAccent);
        fill->type = Image::Type::Filled;
        fill->fillAmount = 0;
        // The component sits on the dark back, but the image it drives is the fill; sp_bar
        // therefore lists the backs, where the component is found.
        auto* bar = back->gameObject()->AddComponent<filled>();
        bar->image = fill;
        selection->sp_bar.push_back(back->gameObject());
        selection->sp_text.push_back(
            MakeText(std::string(specNames[i]) + "Value", specs, {390, y + 30, 80, 50}, "0", 32));
    }
    // Play and the two buy buttons share one place, so only one of the three may show at a time.
    // It is also the only one of them that is active as built.
    selection->playBtn = Btn("LoadGameplay", cs, {1480, 900, 400, 130}, "PLAY",
                             Call(selection, &CarSelectionManager::LoadGameplay), 64)
                             ->gameObject();
    selection->playBtn.get()->GetComponent<Image>()->color = kAccent;
    // Two buttons named BuyCar call the same method and differ only in icon and price label. The
    // coin one is built first, so it is the one that a search by name meets first.
    auto* buyGold =
        Btn("BuyCar", cs, {1480, 900, 400, 130}, "", Call(selection, &CarSelectionManager::BuyCar));
    MakeImage("CoinIcon", buyGold->transform(), {40, 35, 60, 60}, kGold, "coin");
    selection->buyGoldText = MakeText("Price", buyGold->transform(), {110, 0, 270, 130}, "0", 56);
    selection->buyGoldButton = buyGold->gameObject();
    auto* buyGems =
        Btn("BuyCar", cs, {1480, 900, 400, 130}, "", Call(selection, &CarSelectionManager::BuyCar));
    MakeImage("GemIcon", buyGems->transform(), {40, 35, 60, 60}, kGem, "gem");
    selection->buyGemText = MakeText("Price", buyGems->transform(), {110, 0, 270, 130}, "0", 56);
    selection->buyGemsButton = buyGems->gameObject();
    selection->tryBtn = Btn("WatchVideoToTry", cs, {1040, 900, 420, 130}, "TRY ONCE (video)",
                            Call(selection, &CarSelectionManager::WatchVideoToTry), 36)
                            ->gameObject();
    // At 840 units wide, this button covers the places of both the try button and the play button,
    // from x 1040 to 1880. Hide those two whenever it shows.
    selection->watchVideosCountBtn = Btn("WatchCountVideoToUnlock", cs, {1040, 900, 840, 130}, "",
                                         Call(selection, &CarSelectionManager::WatchCountVideoToUnlock), 40)
                                         ->gameObject();
    for (auto* go : {buyGold->gameObject(), buyGems->gameObject(), selection->tryBtn.get(),
                     selection->watchVideosCountBtn.get()})
        go->SetActive(false);
    {
        Ref<CarSelectionManager> sel = selection;
        Ref<MainMenuManager> mm = menu;
        Btn("BackToMainCanvas", cs, {40, 940, 300, 100}, "Back", [sel, mm] {
            // Runs for every mode, before the mode is looked at; only the step back through the
            // menu depends on the mode.
            if (auto* s = sel.get()) s->BackToMainCanvas();
            // Free driving came straight from the main screen; the other modes go back a step.
            if (auto* mgr = mm.get(); mgr && PrefsManager::GetGameMode() != PrefsManager::DefaultGameMode)
                mgr->onclickBackCarselection();
        });
    }
    // The pop-ups are added after the buttons, so they draw over them.
    selection->notEnoughGold = Popup("NotEnoughGold", cs, "Not enough coins");
    selection->notEnoughGems = Popup("NotEnoughGems", cs, "Not enough gems");
    selection->successPanel = Popup("SuccessPanel", cs, "");
    selection->gemsCongrats = Popup("GemsCongrats", cs, "+50 gems");
    selection->goldCongrats = Popup("GoldCongrats", cs, "+10000 coins");
}

// Settings: sound, graphics quality and controls.
void BuildSettings(MainMenuManager* menu, Transform* c) {
    auto* settings = Panel("SettingPanel", c, {510, 160, 900, 760}, kDialog);
    menu->settingPanel = settings;
    Transform* st = settings->transform();
    auto* controller = settings->AddComponent<SettingsController>();
    MakeText("Title", st, {0, 20, 900, 80}, "SETTINGS", 56);
    MakeText("SoundLabel", st, {60, 130, 300, 90}, "Sound", 40);
    auto* sound =
        Btn("SetSound", st, {420, 130, 300, 90}, "", Call(controller, &SettingsController::SetSound));
    // ON and OFF lie on top of each other in the button; the controller holds both so that it can
    // show the one that applies.
    controller->soundOn = MakeText("SoundOn", sound->transform(), {0, 0, 300, 90}, "ON", 40)->gameObject();
    controller->soundOff = MakeText("SoundOff", sound->transform(), {0, 0, 300, 90}, "OFF", 40)->gameObject();
    MakeText("QualityLabel", st, {60, 260, 300, 90}, "Graphics", 40);
    const char* qualityNames[] = {"Low", "Medium", "High"};
    // Pointers to the controller's fields, so that the loop can fill them by number. The order has
    // to follow qualityNames: 0 is low, 1 medium and 2 high.
    Ref<GameObject>* marks[] = {&controller->lMark, &controller->mMark, &controller->hMark};
    for (int q = 0; q < 3; ++q) {
        Ref<MainMenuManager> mm = menu;
        Ref<SettingsController> sc = controller;
        auto* b = Btn(
            "SetGraphicQuality" + std::to_string(q), st, {360.0f + q * 180, 260, 160, 90}, qualityNames[q],
            [mm, sc, q] {
                // The choice goes to two places, first the settings controller, which holds the
                // marks, and then the menu. Each is tested on its own, so one still gets the
                // choice if the other is gone.
                if (auto* s = sc.get()) s->SetGraphicQuality(q);
                if (auto* mgr = mm.get()) mgr->SetGraphicQuality(q);
            },
            30);
        *marks[q] = Panel("Mark", b->transform(), {0, 80, 160, 10}, kAccent, true);
    }
    MakeText("ControlsLabel", st, {60, 390, 300, 90}, "Controls", 40);
    // The position is the number given to SetControlls, so reordering these captions would change
    // what each button selects.
    const char* controlNames[] = {"Buttons", "Wheel", "Tilt"};
    for (int k = 0; k < 3; ++k)
        Btn("SetControlls" + std::to_string(k), st, {360.0f + k * 180, 390, 160, 90}, controlNames[k],
            Call(menu, &MainMenuManager::SetControlls, k), 30);
    Btn("BackfromSettingPannel", st, {300, 620, 300, 100}, "Close",
        Call(menu, &MainMenuManager::BackfromSettingPannel));
}

// The privacy dialog of a save that has not answered it yet. Returns the dialog.
GameObject* BuildPrivacyDialog(MainMenuManager* menu, Transform* c) {
    auto* privacy = Panel("PrivacyDialog", c, {410, 190, 1100, 700}, kDialog);
    // The policy widget must stay the first child and the long text its second. A heading added
    // before either would make the menu open the wrong object.
    menu->privacyDialog = privacy;
    Transform* pv = privacy->transform();
    // The policy texts come first: the menu opens the longer one as the second object under the first child.
    auto* policy = MakeWidget("Policy", pv, {50, 40, 1000, 440});
    MakeText("Short", policy->transform(), {0, 0, 1000, 200},
             "We store your progress on this device and report game events to improve the game.", 34);
    auto* longText = MakeText("Long", policy->transform(), {0, 210, 1000, 230},
                              "Events: levels started and finished, adverts shown and rewards paid. "
                              "Read the full policy on our web page.",
                              28);
    // Starts hidden so that only the short text shows until the menu opens this one.
    longText->gameObject()->SetActive(false);
    Btn("Event_VisitWebsite", pv, {60, 540, 320, 110}, "Read the policy",
        Call(menu, &MainMenuManager::Event_VisitWebsite), 32);
    Btn("DeclinePolicy", pv, {400, 540, 300, 110}, "No, thanks", Call(menu, &MainMenuManager::DeclinePolicy),
        36);
    Btn("AcceptPolicy", pv, {720, 540, 320, 110}, "Accept", Call(menu, &MainMenuManager::AcceptPolicy), 40);
    // The caller needs the dialog to bring it to the front after the later panels have been added.
    return privacy;
}

// Quitting, and the notices of modes still locked.
void BuildExitAndNotices(MainMenuManager* menu, Transform* c) {
    auto* exitDialog = Panel("ExitDialog", c, {610, 340, 700, 400}, kDialog);
    menu->exitDialog = exitDialog;
    MakeText("Question", exitDialog->transform(), {0, 50, 700, 100}, "Quit the game?", 48);
    Btn("Yes", exitDialog->transform(), {80, 250, 240, 100}, "Yes", Call(menu, &MainMenuManager::Yes));
    Btn("No", exitDialog->transform(), {380, 250, 240, 100}, "No", Call(menu, &MainMenuManager::No));

    // Builds one notice with an unlock button and a Later button. The method to call is passed as
    // a member pointer, and unlockOp is only the button's name, so the two must be given as a
    // matching pair.
    auto notice = [&](const std::string& name, const std::string& message, const std::string& unlockOp,
                      void (MainMenuManager::*unlock)()) {
        GameObject* p = Panel(name, c, {560, 330, 800, 420}, kDialog);
        MakeText("Message", p->transform(), {40, 40, 720, 160}, message, 38);
        Btn(unlockOp, p->transform(), {60, 280, 400, 100}, "Unlock (video)", Call(menu, unlock), 34);
        // Closes this notice and nothing else, so the mode stays locked and the player remains on
        // the same screen.
        Btn("CloseNotice", p->transform(), {500, 280, 240, 100}, "Later", Hide(p), 34);
        return p;
    };
    menu->errorParkingMode = notice("ErrorParkingMode", "Demolition opens at career level 5.",
                                    "UnlockParkingModeOnVideo", &MainMenuManager::UnlockParkingModeOnVideo);
    menu->errorFreeMode = notice("ErrorFreeMode", "Free driving opens at demolition level 5.",
                                 "UnlockFreeModeOnVideo", &MainMenuManager::UnlockFreeModeOnVideo);
    menu->freeGoldCongrats = Popup("FreeGoldCongrats", c, "+10000 coins");
}

// The daily calendar: a claim pays the menu's table (the menu listens to it).
// Its opening button sits on the main screen `m`.
RewardCalendar* BuildDailyReward(MainMenuManager* menu, Transform* c, Transform* m) {
    auto* daily = Panel("DailyReward", c, {310, 160, 1300, 760}, kDialog);
    menu->dailyReward = daily;
    Transform* dr = daily->transform();
    auto* calendar = daily->AddComponent<RewardCalendar>();
    // The calendar and the DailyRewardsRef below both get the object they sit on, so hiding the
    // pop-up also hides these two components' object.
    calendar->panel = daily;
    daily->AddComponent<DailyRewardsRef>()->dailyrewardPopUp = daily;
    MakeText("Title", dr, {0, 20, 1300, 90}, "DAILY REWARD", 56);
    // Captions only: changing one does not change what is paid, so keep them in step with the
    // menu's table.
    const char* rewards[] = {"200 gems", "100K coins", "400 gems", "150K coins",
                             "900 gems", "300K coins", "A car"};
    // Tiles are 178 units apart and 160 wide: day 7 starts at 1108 and ends at 1268 of the
    // dialog's 1300. That last day, the car, gets the accent colour.
    for (int d = 0; d < 7; ++d) {
        auto* tile = MakeImage("Day" + std::to_string(d + 1), dr, {40.0f + d * 178, 150, 160, 300},
                               d == 6 ? kAccent : Color(0.2f, 0.22f, 0.28f));
        MakeText("Day", tile->transform(), {0, 20, 160, 60}, "Day " + std::to_string(d + 1), 32);
        MakeText("Reward", tile->transform(), {0, 150, 160, 80}, rewards[d], 26);
    }
    {
        Ref<RewardCalendar> cal = calendar;
        // The plain claim goes to the calendar, while the doubled one below goes to the menu,
        // which deals with the video.
        Btn("ClaimToday", dr, {220, 560, 400, 110}, "Claim", [cal] {
            if (auto* k = cal.get()) k->ClaimToday();
        });
        Btn("DailyReward2x", dr, {680, 560, 400, 110}, "Claim x2 (video)",
            Call(menu, &MainMenuManager::DailyReward2x), 34);
        Btn("CloseDailyReward", dr, {1180, 20, 100, 90}, "X", [cal] {
            if (auto* k = cal.get()) k->Close();
        });
        menu->dailyRewardBtn = Btn("OpenDailyReward", m, {1580, 180, 300, 90}, "Daily Reward", [cal] {
                                   if (auto* k = cal.get()) k->Open();
                               })->gameObject();
        // The opening button lives on the main screen, outside the dialog, so it needs hiding by
        // itself; the menu holds it and can show it when there is a reward to collect.
        menu->dailyRewardBtn.get()->SetActive(false);
    }
    return calendar;
}

// The rewards panel (the calendar's timed gifts, the promotions), opened from
// the main screen `m`, and over it the promotions' pop-ups, each also served
// by its screen.
void BuildRewards(MainMenuManager* menu, GameObject* canvas, Transform* c, Transform* m,
                  RewardCalendar* calendar) {
    // The timed gifts are paid while the menu is up.
    canvas->AddComponent<IntegrationTimedRewards>();
    // The promotions are built before the rewards panel because that panel takes them as an
    // argument. The three counts tell them how many cars, career levels and demolition levels
    // there are.
    Promotions promos =
        BuildPromotions(c, {static_cast<int>(GameCars().size()), kCareerLevels, kDemolitionLevels});
    MobileReward* rewardsPanel = BuildRewardsPanel(c, calendar, promos);
    // Their pop-ups were built first and would lie under the rewards panel. Moving each holder to
    // the end puts them on top and keeps their order among themselves.
    for (GameObject* holder : promos.holders) holder->transform()->SetAsLastSibling();
    Btn("ToggleThis", m, {40, 620, 300, 90}, "Rewards", Call(rewardsPanel, &MobileReward::ToggleThis));
    // These three screens are read from the menu's fields, so BuildMainScreen, BuildLevelLists and
    // BuildCarSelection must have run before.
    Serves(menu->mainMenuBg.get(), promos.removeAds);
    Serves(menu->levelSelectionPanel.get(), promos.levels);
    Serves(menu->carSelectionPanel.get(), promos.cars);
}
}  // namespace

// The menu scene: main screen, mode selection, level lists, car selection, the
// garage, shop, store and achievements, the dialogs and the rewards panel, over
// a turntable with the catalogue's display cars. The screens are built in this
// order, which is their order in the scene (what
// draws over what, and which button of a name a script presses first).
void BuildMenuScene() {
    // Comes before any screen, so the managers already exist when the menu's components are
    // created.
    MakeManagers();
    const Turntable table = BuildTurntable();
    auto* canvas = MakeCanvas("MenuCanvas");
    Transform* c = canvas->transform();
    // The manager sits on the canvas itself, not on a screen, so it stays active while its screens
    // are switched on and off.
    auto* menu = canvas->AddComponent<MainMenuManager>();
    menu->cars = table.displayCars;
    // Kept for the daily reward and the rewards panel, whose opening buttons go on the main screen
    // although they are built much later.
    Transform* m = BuildMainScreen(menu, c);
    BuildModeSelection(menu, c);
    BuildLevelLists(menu, c);
    BuildCarSelection(menu, c, table);
    // The garage, the shop and the store, each over the whole screen.
    BuildGarageScreen(c, menu, table.displayCars);
    BuildShopScreen(c, menu);
    BuildStoreScreen(c, menu);
    BuildAchievementsScreen(c, menu);
    // The bottom banner stays off these screens, as off the car selection: their buttons run along the
    // bottom.
    for (const Ref<GameObject>& screen :
         {menu->garagePanel, menu->shopPanel, menu->storePanel, menu->achievementsPanel})
        if (GameObject* go = screen.get()) go->AddComponent<BannerHideShow>();
    BuildSettings(menu, c);
    // Built here but moved to the front at the end, over the dialogs and reward panels that
    // follow. The loading screen is created after that move and so covers even this dialog.
    GameObject* privacy = BuildPrivacyDialog(menu, c);
    BuildExitAndNotices(menu, c);
    // Has to precede BuildRewards, whose panel works with this calendar for the timed gifts.
    RewardCalendar* calendar = BuildDailyReward(menu, c, m);
    BuildRewards(menu, canvas, c, m, calendar);
    // A save that never accepted the policy may also be offered its daily reward: the policy comes first.
    privacy->transform()->SetAsLastSibling();

    // The loading screen before the play scene.
    menu->loading = MakeLoadingScreen(c, kPanel);
}
}  // namespace content
