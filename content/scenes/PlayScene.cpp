#include "content/scenes/PlayScene.h"

#include <memory>
#include <string>

#include "ads/Adscaller_PF.h"
#include "ads/BannerHideShow.h"
#include "ads/MrecBannerHandler.h"
#include "camera/CameraDemolishSC.h"
#include "camera/CameraMove.h"
#include "camera/CameraShaker.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/SpecialCars.h"
#include "content/levels/SetPieces.h"
#include "content/scenes/Challenges.h"
#include "content/scenes/Common.h"
#include "content/scenes/Hud.h"
#include "content/scenes/MissionPoints.h"
#include "content/scenes/RateUsPanel.h"
#include "core/LayerTable.h"
#include "damage/stable.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_ChaseCamera.h"
#include "driving/TVX_MobileButtons.h"
#include "level/AutoDisable.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content {
namespace {
// A button whose click calls `op` on the gameplay UI; named after it, with a caption for players.
template <class Op>
Button* UiButton(const char* name, const char* caption, Transform* parent, Rect rect, UiManager* ui, Op op) {
    Button* b = MakeButton(name, parent, rect, caption);
    Ref<UiManager> target = ui;
    b->onClick.AddListener([target, op] {
        if (auto* u = target.get()) op(*u);
    });
    return b;
}
GameObject* Panel(const char* name, Transform* parent, Rect rect,
                  Color color = Color(0.05f, 0.06f, 0.08f, 0.85f)) {
    Image* img = MakeImage(name, parent, rect, color);
    img->gameObject()->SetActive(false);
    return img->gameObject();
}
PedalButton* MakePedal(const std::string& name, const std::string& caption, Transform* parent, Rect rect,
                       KeyCode key, KeyCode alt) {
    Button* b = MakeButton(name, parent, rect, caption);
    auto* pedal = b->gameObject()->AddComponent<PedalButton>();
    pedal->key = key;
    pedal->altKey = alt;
    return pedal;
}
NewSpeedometer* Speedometer(const char* name, Transform* parent, Rect rect) {
    auto* go = MakeWidget(name, parent, rect);
    // Speed and gear over the tachometer bar along the bottom.
    MakeImage("Dial", go->transform(), {0, 0, rect.width, rect.height}, Color(0.05f, 0.06f, 0.08f, 0.7f));
    Text* speed = MakeText("Speed", go->transform(), {0, 0, rect.width * 0.7f, rect.height * 0.75f}, "0", 64);
    MakeText("Unit", go->transform(), {0, rect.height * 0.55f, rect.width * 0.7f, rect.height * 0.25f},
             "km/h", 22);
    MakeText("GearLabel", go->transform(),
             {rect.width * 0.7f, rect.height * 0.04f, rect.width * 0.3f, rect.height * 0.18f}, "GEAR", 24);
    Text* gear =
        MakeText("Gear", go->transform(),
                 {rect.width * 0.7f, rect.height * 0.2f, rect.width * 0.3f, rect.height * 0.5f}, "1", 48);
    // The bar is the engine's revs.
    MakeText("RevsLabel", go->transform(), {8, rect.height * 0.77f, 56, rect.height * 0.2f}, "RPM", 24)
        ->alignment = TextAnchor::MiddleLeft;
    MakeImage("BarBack", go->transform(), {60, rect.height * 0.8f, rect.width - 70, rect.height * 0.14f},
              Color(0.2f, 0.2f, 0.2f, 0.8f));
    Image* bar = MakeImage("Throttle", go->transform(),
                           {60, rect.height * 0.8f, rect.width - 70, rect.height * 0.14f}, Color(0, 1, 1, 1));
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    go->SetActive(false);
    auto* meter = go->AddComponent<NewSpeedometer>();
    meter->speedValueTxt = speed;
    meter->gearValueTxt = gear;
    meter->throttleFill = bar;
    return meter;
}
// The one shadow plane of the level, put under the driven car: a dark quad
// with no collider, so the ground rays never see it.
GameObject* FakeShadowPlane() {
    auto* plane = GameObject::Create("FakeShadow");
    auto* quad = GameObject::Create("ShadowQuad", plane->transform());
    quad->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(Vector3(2.4f, 0.01f, 4.8f));
    quad->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>("FakeShadow", Color(0, 0, 0, 0.45f))};
    plane->SetActive(false);
    return plane;
}
}  // namespace

PlayScene BuildPlayScene() {
    BuildScope scope;
    PlayScene s;
    MakeManagers();

    auto* sun = GameObject::Create("GenericLight");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->SetActive(false);

    // Cameras: the gameplay follow camera, the demolition camera and the package's chase camera.
    auto* main = GameObject::Create("Main Camera");
    main->tag = Tags::MainCamera;
    main->transform()->SetPosition(Vector3(0, 4, -9));
    auto* mainCam = main->AddComponent<Camera>();
    mainCam->fieldOfView = 60;
    auto* follow = main->AddComponent<CameraMove>();
    follow->thisCamera = mainCam;
    follow->flayerLayer = main->AddComponent<LensFlareLayer>();
    follow->fadeTexture = Texture::Named("WhiteFade");
    // What the camera keeps out of the view: walls, wall bricks and the static blocks and buildings.
    follow->layerMask = LayerMask::Bit(Layers::Default) | LayerMask::Bit(Layers::WallBricksBroken) |
                        LayerMask::Bit(Layers::WallBricks);
    follow->minPitchAngle = -10;
    follow->maxPitchAngle = 45;
    follow->CameraParent = GameObject::Create("CameraParent", main->transform());
    // Hills on the horizon, travelling with the camera.
    BuildFarBackdrop(mainCam);
    auto* shake = main->AddComponent<CameraShaker>();
    shake->shakeDuration = 1;
    shake->strength = 0.5f;
    shake->Vibrato = 12;
    shake->Randomnes = 90;
    shake->FadeOut = true;
    shake->enabled = false;
    // The demolition camera rides the same camera: the level switches the follow component off for it.
    auto* demolish = main->AddComponent<CameraDemolishSC>();
    demolish->cameraOffset = Vector3(0, 7, -11);
    auto* marker = GameObject::Create("Stabler", main->transform());
    marker->AddComponent<stable>();
    marker->SetActive(false);
    demolish->Stabler = marker;
    demolish->enabled = false;
    // The chase camera rides a pivot at the origin; the blast move detaches the
    // pivot and drifts it, carrying the camera.
    auto* chaseRig = GameObject::Create("ChaseCameraRig");
    auto* chasePivot = GameObject::Create("CameraParent", chaseRig->transform());
    auto* chaseGo = GameObject::Create("ChaseCamera", chasePivot->transform());
    auto* chaseView = chaseGo->AddComponent<Camera>();
    chaseView->fieldOfView = 60;
    // Drawn over the gameplay camera while the career and arena modes switch it on.
    chaseView->depth = 1;
    auto* chaseShake = chaseGo->AddComponent<CameraShaker>();
    chaseShake->shakeDuration = 1;
    chaseShake->strength = 0.5f;
    chaseShake->Vibrato = 12;
    chaseShake->Randomnes = 90;
    chaseShake->FadeOut = true;
    chaseShake->enabled = false;
    auto* chaseCam = chaseGo->AddComponent<VehicleCamera>();
    auto* chase = chaseGo->AddComponent<TVX_ChaseCamera>();
    chase->camera = chaseCam;
    chase->CameraParent = chasePivot;
    chaseGo->SetActive(false);

    auto* gpGo = GameObject::Create("GamePlayManager");
    s.gamePlay = gpGo->AddComponent<GamePlayManager>();
    s.gamePlay->CarCameraMove = follow;
    s.gamePlay->DemolishLevelCamera = demolish;
    s.gamePlay->TVX_Camera_ = chase;
    s.gamePlay->groundLayerMask = LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road);

    // The gameplay UI.
    auto* canvas = MakeCanvas("GameplayUI");
    Transform* c = canvas->transform();
    auto* ui = canvas->AddComponent<UiManager>();
    s.ui = ui;
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};

    auto* hud = MakeWidget("HUD", c, full);
    hud->SetActive(false);
    UiButton("PauseGame", "Pause", hud->transform(), {1760, 30, 130, 110}, ui,
             [](UiManager& u) { u.PauseGame(); });
    // Top left: the coin balance, then the car's health.
    MakeImage("CoinIcon", hud->transform(), {40, 30, 60, 60}, Color(1.0f, 0.8f, 0.15f));
    ui->CoinsText = MakeText("Coins", hud->transform(), {110, 30, 300, 60}, "0", 44);
    ui->CoinsText.get()->alignment = TextAnchor::MiddleLeft;
    ui->DistanceBar = MakeWidget("DistanceBar", hud->transform(), {660, 30, 600, 50});
    ui->DistanceText =
        MakeText("DistanceText", ui->DistanceBar.get()->transform(), {0, 0, 600, 50}, "0 km", 32);
    ui->DistanceBar.get()->SetActive(false);
    ui->carhealthimage =
        MakeImage("CarHealthImage", hud->transform(), {40, 105, 300, 36}, Color(0.2f, 0.8f, 0.3f));
    ui->CarHealth = MakeText("CarHealth", hud->transform(), {40, 145, 300, 40}, "100%", 28);
    ui->warning = Panel("Warning", hud->transform(), {760, 260, 400, 80}, Color(0.8f, 0.2f, 0.1f, 0.8f));
    MakeText("WarningText", ui->warning.get()->transform(), {0, 0, 400, 80}, "HEAVY DAMAGE", 36);
    ui->missWheel = Panel("MissWheel", hud->transform(), {760, 350, 400, 80}, Color(0.8f, 0.5f, 0.1f, 0.8f));
    MakeText("MissWheelText", ui->missWheel.get()->transform(), {0, 0, 400, 80}, "WHEEL LOST", 36);
    Button* door =
        UiButton("DriveCar", "Get In", hud->transform(), {1600, 460, 220, 120}, ui, [](UiManager&) {
            if (auto* lm = LevelManager::instance.get()) lm->DriveCar(false);
        });
    ui->DoorButton = door->gameObject();
    auto* adIcon = MakeImage("AdIcon", door->transform(), {170, 0, 50, 50}, Color(1, 0.8f, 0.1f));
    adIcon->gameObject()->SetActive(false);
    door->gameObject()->SetActive(false);
    // Leaving the car is for the open world only; the level shows it there, in the car.
    ui->CarExitButton =
        UiButton("ExitCar", "Get Out", hud->transform(), {1600, 300, 220, 120}, ui, [](UiManager&) {
            if (auto* lm = LevelManager::instance.get()) lm->ExitCar();
        })->gameObject();
    ui->CarExitButton.get()->SetActive(false);
    ui->MobileButton =
        UiButton("OnclickMobileButton", "Phone", hud->transform(), {40, 460, 140, 140}, ui, [](UiManager& u) {
            u.OnclickMobileButton();
        })->gameObject();
    ui->MobileButton.get()->SetActive(false);
    // The car's own buttons, which go away on foot.
    auto* carHud = MakeWidget("CarHud", hud->transform(), full);
    ui->repairBtn =
        UiButton("RepairVehicle", "Repair", carHud->transform(), {40, 620, 140, 140}, ui, [](UiManager& u) {
            u.RepairVehicle();
        })->gameObject();
    MakeText("Label2", ui->repairBtn.get()->transform(), {0, 100, 140, 40}, "", 20);
    MakeImage("VideoBadge", ui->repairBtn.get()->transform(), {100, 0, 40, 40}, Color(1, 0.8f, 0.1f));
    UiButton("OnclickresawnCar", "Respawn", carHud->transform(), {1760, 160, 130, 110}, ui,
             [](UiManager& u) { u.OnclickresawnCar(); });
    ui->Speedometer = Speedometer("Speedometer", hud->transform(), {810, 100, 300, 150});
    ui->ArenaSpeedometer = Speedometer("ArenaSpeedometer", hud->transform(), {810, 100, 300, 150});

    // Driving controls (the panel writes the car's inputs) and the on-foot controls,
    // drawn under every panel so a panel covers them.
    auto* drive = MakeWidget("CarControls", c, full);
    Transform* d = drive->transform();
    auto* panel = drive->AddComponent<TVX_MobileButtons>();
    drive->AddComponent<BannerHideShow>();
    panel->leftButton = MakePedal("Left", "Left", d, {60, 820, 200, 200}, KeyCode::A, KeyCode::LeftArrow);
    panel->rightButton =
        MakePedal("Right", "Right", d, {300, 820, 200, 200}, KeyCode::D, KeyCode::RightArrow);
    panel->brakeButton =
        MakePedal("Brake", "Brake", d, {1420, 820, 200, 200}, KeyCode::S, KeyCode::DownArrow);
    panel->gasButton = MakePedal("Gas", "Gas", d, {1660, 760, 200, 260}, KeyCode::W, KeyCode::UpArrow);
    panel->handbrakeButton =
        MakePedal("Handbrake", "Handbrake", d, {1180, 860, 200, 160}, KeyCode::Space, KeyCode::None);
    // Held, the boost pedal gives the car its nitro boost; the nitro button starts a burn.
    panel->NOSButton =
        MakePedal("Nos", "Boost", d, {1660, 560, 200, 160}, KeyCode::LeftShift, KeyCode::RightShift);
    panel->GamePlayManager_ = s.gamePlay;
    // The nitro button: a burn from the stock, or, with the stock empty, a video for five more.
    Button* nitro = MakeButton("OnClickNosButton", d, {1420, 600, 200, 140}, "NITRO");
    if (auto* label = nitro->transform()->Find("Label"))
        label->gameObject()->GetComponent<RectTransform>()->SetRect({0, 8, 200, 60});
    panel->NosCountsText = MakeText("NosCount", nitro->transform(), {0, 66, 200, 44}, "x5", 30);
    Image* gauge = MakeImage("NosGauge", nitro->transform(), {14, 114, 172, 14}, Color(0.3f, 0.85f, 1.0f));
    gauge->type = Image::Type::Filled;
    panel->nosFillImage = gauge;
    panel->WatchVidImage =
        MakeImage("VideoBadge", nitro->transform(), {156, 4, 40, 40}, Color(1, 0.8f, 0.1f))->gameObject();
    panel->NosButton = nitro;
    {
        Ref<TVX_MobileButtons> controls = panel;
        nitro->onClick.AddListener([controls] {
            if (auto* c = controls.get()) c->OnClickNosButton();
        });
    }
    drive->SetActive(false);
    s.carControls = drive;
    // Hidden when a level ends (with the HUD), so the level end and the reward panel show clear.
    ui->uiButtons = {drive, hud};

    // On foot the same pedals walk; they say so.
    auto* foot = MakeWidget("OnFootControls", c, full);
    Transform* f = foot->transform();
    MakePedal("Left", "Left", f, {60, 820, 200, 200}, KeyCode::A, KeyCode::LeftArrow);
    MakePedal("Right", "Right", f, {300, 820, 200, 200}, KeyCode::D, KeyCode::RightArrow);
    MakePedal("Brake", "Back", f, {1420, 820, 200, 200}, KeyCode::S, KeyCode::DownArrow);
    MakePedal("Gas", "Walk", f, {1660, 760, 200, 260}, KeyCode::W, KeyCode::UpArrow);
    foot->SetActive(false);
    s.footControls = foot;
    const std::vector<GameObject*> controls{drive, foot};

    ui->MobilePanel = Panel("MobilePanel", c, {560, 140, 800, 800});
    ui->skipIntroBtn = UiButton("SkipIntro", "Skip", c, {1700, 940, 180, 100}, ui, [](UiManager& u) {
                           u.SkipIntro();
                       })->gameObject();
    ui->skipIntroBtn.get()->SetActive(false);

    // Outcome panels: each takes every press while it shows and covers the pedals.
    auto covering = [&](BlockingPanel* block) {
        for (GameObject* go : controls) block->covers.push_back(go);
        return block;
    };
    ui->pausePanel = Panel("PausePanel", c, full);
    Transform* pp = ui->pausePanel.get()->transform();
    MakeText("Title", pp, {560, 200, 800, 140}, "PAUSED", 96);
    Button* resume =
        UiButton("Resume", "Resume", pp, {760, 400, 400, 120}, ui, [](UiManager& u) { u.Resume(); });
    Button* restart =
        UiButton("Restart", "Restart", pp, {760, 540, 400, 120}, ui, [](UiManager& u) { u.RestartScene(); });
    UiButton("Home", "Home", pp, {760, 680, 400, 120}, ui, [](UiManager& u) { u.Home(); });
    covering(Blocks(ui->pausePanel.get(), resume, {resume, restart}));
    // Over the level end for a moment, a banner: the car and its crash stay in view.
    ui->CompletePopUp = Panel("CompletePopUp", c, {560, 110, 800, 150}, Color(0.95f, 0.55f, 0.1f, 0.9f));
    MakeText("Title", ui->CompletePopUp.get()->transform(), {0, 0, 800, 150}, "LEVEL COMPLETE!", 72);
    ui->completePanel = Panel("CompletePanel", c, full);
    UiButton("Next", "Next", ui->completePanel.get()->transform(), {1160, 820, 360, 120}, ui,
             [](UiManager& u) { u.Next(); });
    UiButton("Home", "Home", ui->completePanel.get()->transform(), {400, 820, 360, 120}, ui,
             [](UiManager& u) { u.Home(); });
    UiButton("OnClickBackToOpenWorldWin", "Open World", ui->completePanel.get()->transform(),
             {780, 820, 360, 120}, ui, [](UiManager& u) { u.OnClickBackToOpenWorldWin(); })
        ->gameObject()
        ->SetActive(false);
    // A lighter cover: the car behind it shows what happened.
    ui->failPanel = Panel("FailPanel", c, full, Color(0.05f, 0.06f, 0.08f, 0.6f));
    Transform* fp = ui->failPanel.get()->transform();
    MakeText("Title", fp, {460, 180, 1000, 140}, "LEVEL FAILED", 96);
    ui->FailReasonText = MakeText("Reason", fp, {360, 330, 1200, 90}, "", 48);
    ui->LevelFailAllButtons = MakeWidget("LevelFailAllButtons", fp, {300, 800, 1320, 120});
    ui->LevelFailAllButtons.get()->AddComponent<HorizontalLayout>()->spacing = 40;
    Transform* failButtons = ui->LevelFailAllButtons.get()->transform();
    Button* retry = UiButton("Restart", "Retry", failButtons, {0, 0, 360, 120}, ui,
                             [](UiManager& u) { u.RestartScene(); });
    ui->LevelFailHomeButton = UiButton("Home", "Home", failButtons, {380, 0, 360, 120}, ui, [](UiManager& u) {
                                  u.Home();
                              })->gameObject();
    Button* failBack = UiButton("OnClickBackToOpenWorldFail", "Open World", failButtons, {760, 0, 360, 120},
                                ui, [](UiManager& u) { u.OnClickBackToOpenWorldFail(); });
    ui->LevelFailBackToOpenWorldButton = failBack->gameObject();
    ui->LevelFailBackToOpenWorldButton.get()->SetActive(false);
    ui->LevelFailAutoRestart = Panel("LevelFailAutoRestart", fp, {660, 800, 600, 120});
    MakeText("Restarting", ui->LevelFailAutoRestart.get()->transform(), {0, 0, 600, 120}, "Restarting...",
             48);
    covering(Blocks(ui->failPanel.get(), nullptr, {retry, failBack}));
    ui->MissionFailPanel = Panel("MissionFailPanel", c, full, Color(0.05f, 0.06f, 0.08f, 0.6f));
    Transform* mf = ui->MissionFailPanel.get()->transform();
    MakeText("Title", mf, {460, 180, 1000, 140}, "MISSION FAILED", 96);
    // The challenge countdown ending is the only way a mission fails here.
    MakeText("Reason", mf, {360, 330, 1200, 90}, "OUT OF TIME", 48);
    auto* missionButtons = MakeWidget("MissionFailButtons", mf, {300, 800, 1320, 120});
    missionButtons->AddComponent<HorizontalLayout>()->spacing = 40;
    Button* retryMission =
        UiButton("OnclickRetryHuntingMission", "Retry", missionButtons->transform(), {0, 0, 360, 120}, ui,
                 [](UiManager& u) { u.OnclickRetryHuntingMission(); });
    Button* leaveMission =
        UiButton("OnClickBackToOWFailHunting", "Open World", missionButtons->transform(), {0, 0, 360, 120},
                 ui, [](UiManager& u) { u.OnClickBackToOWFailHunting(); });
    covering(Blocks(ui->MissionFailPanel.get(), leaveMission, {retryMission}));
    ui->loading = MakeLoadingScreen(c, Color(0, 0, 0, 1));
    // The rate-us prompt over the panels; while its dialog shows it takes the presses.
    BuildRateUsPanel(ui, c, hud);
    if (Transform* rate = ui->rateUsAfterDelay.get()->transform()->Find("RatePannel"))
        if (Transform* notNow = rate->Find("Dialog/CloseRateUs")) {
            Button* later = notNow->gameObject()->GetComponent<Button>();
            covering(Blocks(rate->gameObject(), later, {later}));
        }
    ui->StartBlankScreen = Panel("StartBlankScreen", c, full, Color(0, 0, 0, 1));
    // Covers the arena while its cars are placed, then lifts.
    ui->StartBlankScreen.get()->AddComponent<AutoDisable>()->DisableTime = 1.0f;
    Blocks(ui->StartBlankScreen.get());
    ui->CarRewardPanel = Panel("CarRewardPanel", c, full);
    MakeText("Title", ui->CarRewardPanel.get()->transform(), {460, 140, 1000, 120}, "A NEW CAR!", 80);
    ui->RewardCarImage = MakeImage("RewardCarImage", ui->CarRewardPanel.get()->transform(),
                                   {660, 300, 600, 300}, Color(1, 1, 1));
    Button* claimCar = UiButton("OnclickRewardClaimed", "Claim", ui->CarRewardPanel.get()->transform(),
                                {760, 700, 400, 120}, ui, [](UiManager& u) { u.OnclickRewardClaimed(); });
    covering(Blocks(ui->CarRewardPanel.get(), nullptr, {claimCar}));
    ui->RewardClaimedPanel = Panel("RewardClaimedPanel", c, {560, 340, 800, 400});
    MakeText("Message", ui->RewardClaimedPanel.get()->transform(), {40, 40, 720, 320}, "The car is yours.",
             56);
    // Top right, beside the distance and clear of the speedometer.
    ui->HuntinChallengepanel = Panel("HuntingChallengePanel", hud->transform(), {1270, 30, 480, 130});
    ui->ContainerChallengePanel = Panel("ContainerChallengePanel", hud->transform(), {1270, 30, 480, 130});
    BuildHudWidgets(ui, c, hud);
    // The adverts' places: no bottom banner over the pause, reward and fail panels (nor the
    // driving controls, below; the mission's reward panel has its own), the rectangle on them,
    // and an interstitial when a level is lost (never the very first one).
    for (GameObject* p :
         {ui->pausePanel.get(), ui->completePanel.get(), ui->failPanel.get(), ui->MissionFailPanel.get()}) {
        p->AddComponent<BannerHideShow>();
        p->AddComponent<MrecBannerHandler>();
    }
    for (GameObject* p : {ui->failPanel.get(), ui->MissionFailPanel.get()})
        p->AddComponent<Adscaller_PF>()->SingleSkip = true;
    BuildMissionUi(ui, c);
    BuildChallengeUi(ui, c);
    ui->BlackScreen = MakeImage("BlackScreen", c, full, Color(0, 0, 0, 0));
    ui->BlackScreen.get()->gameObject()->SetActive(false);

    // The level manager: parents, templates and the UI lists it switches.
    auto* lmGo = GameObject::Create("LevelManager");
    auto* lm = lmGo->AddComponent<LevelManager>();
    s.levelManager = lm;
    lm->CareerLevelsParent = GameObject::Create("CareerLevels")->transform();
    lm->DemolishLevelsParent = GameObject::Create("DemolishLevels")->transform();
    lm->GenericLight = sun;
    lm->MonsterTruckSmallTemplate =
        Resources::Exists(kMonsterTruckSmallPath) ? Resources::Load(kMonsterTruckSmallPath) : nullptr;
    lm->TankSmallTemplate = Resources::Exists(kTankSmallPath) ? Resources::Load(kTankSmallPath) : nullptr;
    lm->AdIconEnterCar = adIcon->gameObject();
    lm->manager = s.gamePlay;
    lm->UIManager_ = ui;
    lm->TvxMobileButtonSC = panel;
    lm->FakeShadow = FakeShadowPlane();
    // Shown when the intro ends; the fourth is the health bar, which demolition hides again.
    // Last, the driving controls: career and demolition drive with them from then on
    // (the open world and the arena set them again straight after).
    lm->allUiForIntro = {hud, ui->CoinsText.get()->gameObject(), ui->CarHealth.get()->gameObject(),
                         ui->carhealthimage.get()->gameObject(), drive};
    lm->carControlles = {drive, carHud};
    lm->HumanControlles = {foot};
    // One smoke funnel per car, shown where a car was parked.
    auto* funnels = GameObject::Create("Funnels");
    lm->AllFunnels = funnels;
    for (int i = 0; i < 21; ++i) {
        auto* funnel = GameObject::Create("Funnel" + std::to_string(i + 1), funnels->transform());
        funnel->SetActive(false);
        lm->Funnels.push_back(funnel);
    }
    return s;
}
}  // namespace content
