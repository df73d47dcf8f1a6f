// The on-screen control panel on a real car: steering schemes and their
// layout, nitro (stock, gauge, speed kick, field of view), the nitro video
// reward through a script, and the keyboard and pedal companions.
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "app/Script.h"
#include "camera/CameraMove.h"
#include "core/PrefsManager.h"
#include "driving/LongClickButton.h"
#include "driving/TVXButtons.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "driving/TVX_MobileButtons.h"
#include "driving/TVX_PedalButton.h"
#include "level/GamePlayManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/driving/DrivingWorld.h"

namespace {
// Fixture with raw pointers to the parts of one panel. They stay null until Build has run, so a
// test that skips Build must not call vc(), body(), ForwardSpeed() or BrakePos(), which follow
// them.
class Panel : public DrivingWorldTest {
protected:
    TVX_CarController* car = nullptr;
    TVX_MobileButtons* panel = nullptr;
    PedalButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr, *nos = nullptr;
    SteeringWheel* wheel = nullptr;
    Image* gauge = nullptr;
    Text* label = nullptr;
    GameObject* badge = nullptr;
    Button* nosButton = nullptr;
    Camera* chaseCam = nullptr;   // career and arena
    Camera* followCam = nullptr;  // every other mode

    // The anchored position matters for the layout checks: the tilt scheme moves the brake to the
    // place of the left arrow.
    PedalButton* Pedal(const char* name, Vector2 pos) {
        auto* go = ctx.Create(name);
        go->AddComponent<RectTransform>()->anchoredPosition = pos;
        return go->AddComponent<PedalButton>();
    }

    // A driven car and the panel as the gameplay scene wires them; the panel
    // starts on the next frame with `scheme` as the stored control choice.
    void Build(int scheme, int stock) {
        AddFlatFloor();
        car = DriveCar({0, 0, 0});
        ASSERT_TRUE(car);
        // The controller type, scheme and stock are stored before the panel exists, because it
        // takes them up when it starts. Without the mobile type it would hide its buttons and
        // switch itself off.
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
        PrefsManager::SetControls(scheme);
        PrefsManager::SetNos(stock);

        auto* chaseGo = ctx.Create("ChaseCamera");
        chaseGo->AddComponent<VehicleCamera>();
        chaseCam = chaseGo->AddComponent<Camera>();
        // Blur starts off on both cameras, so a test that finds it on knows that the burn switched
        // it on, and on which camera.
        chaseGo->AddComponent<MotionBlur>()->enabled = false;
        gameplay->TVX_Camera_ = chaseGo->AddComponent<TVX_ChaseCamera>();
        auto* followGo = ctx.Create("GameplayCamera");
        followCam = followGo->AddComponent<Camera>();
        followGo->AddComponent<MotionBlur>()->enabled = false;
        auto* move = followGo->AddComponent<CameraMove>();
        move->thisCamera = followCam;
        gameplay->CarCameraMove = move;

        auto* go = ctx.Create("Controls");
        panel = go->AddComponent<TVX_MobileButtons>();
        // The chained assignments keep the panel's link and the fixture's pointer on the same
        // object.
        panel->gasButton = gas = Pedal("Gas", {800, -400});
        panel->brakeButton = brake = Pedal("Brake", {-800, -400});
        panel->leftButton = left = Pedal("Left", {-600, -400});
        panel->rightButton = right = Pedal("Right", {-400, -400});
        panel->NOSButton = nos = Pedal("Nos", {600, -400});
        auto* wheelGo = ctx.Create("SteeringWheel");
        wheelGo->AddComponent<RectTransform>();
        panel->steeringWheel = wheel = wheelGo->AddComponent<SteeringWheel>();
        panel->nosFillImage = gauge = ctx.Create("NosFill")->AddComponent<Image>();
        panel->NosCountsText = label = ctx.Create("NosCount")->AddComponent<Text>();
        panel->WatchVidImage = badge = ctx.Create("WatchVid");
        panel->NosButton = nosButton = ctx.Create("NosButton")->AddComponent<Button>();
        ctx.Frames(1);
    }

    VehicleController& vc() { return Vc(car); }
    Rigidbody& body() { return *vc().rigid.get(); }
    // Speed along the car's nose: the dot product drops sideways and vertical motion and turns
    // negative in reverse.
    float ForwardSpeed() { return Vector3::Dot(body().velocity(), car->transform()->forward()); }
    Vector2 BrakePos() { return brake->GetComponent<RectTransform>()->anchoredPosition; }
};

TEST_F(Panel, EachSteeringSchemeWritesItsInputsAndPlacesTheBrake) {
    Build(/*scheme=*/1, 5);
    EXPECT_TRUE(panel->carControllers.get() == car);
    EXPECT_TRUE(VehicleSettings::useAccelerometer) << "stored choice applied at start";
    // These repeat the positions Build gives the brake and the left arrow, so the two must be
    // changed together.
    const Vector2 home(-800, -400), leftPos(-600, -400);
    // The tilt stays on for the whole test. The wheel and button cases therefore also show that
    // those schemes ignore it: the wheel case expects 0.5, not the 0.6 the tilt would give.
    Input::SetAcceleration({0.4f, 0, 0});
    wheel->returnSpeed = 0;  // held where the test turns it
    // A tilt of 0.4 with a gain of 1.5 steers 0.6, a wheel angle of 100 steers 0.5 and a held
    // arrow steers fully. Tilt comes twice to show that a scheme can be returned to after the
    // others have changed the layout.
    struct Case {
        const char* what;
        int scheme;
        float steer;
        Vector2 brakeAt;
        bool wheelShown, arrowsShown;
    } cases[] = {
        {"tilt", 1, 0.4f * 1.5f, leftPos, false, false},
        {"wheel", 2, 0.5f, home, true, false},
        {"buttons", 0, 1.0f, home, false, true},
        {"tilt again", 1, 0.4f * 1.5f, leftPos, false, false},
    };
    for (const Case& c : cases) {
        panel->ChangeController(c.scheme);
        gas->Hold(1);
        // The steering input needs some frames to come within 0.03 of its target, so the control
        // is held for thirty before the checks.
        for (int i = 0; i < 30; ++i) {
            if (c.scheme == 0) right->Hold(1);
            if (c.scheme == 2) wheel->SetAngle(100);
            ctx.Frames(1);
        }
        EXPECT_NEAR(vc().steerInput, c.steer, 0.03f) << c.what;
        EXPECT_FLOAT_EQ(vc().gasInput, 1) << c.what;
        EXPECT_FLOAT_EQ(vc().boostInput, 1) << c.what;
        EXPECT_EQ(BrakePos().x, c.brakeAt.x) << c.what;
        EXPECT_EQ(wheel->gameObject()->activeSelf(), c.wheelShown) << c.what;
        EXPECT_EQ(left->gameObject()->activeSelf(), c.arrowsShown) << c.what;
        EXPECT_EQ(right->gameObject()->activeSelf(), c.arrowsShown) << c.what;
        // Lets go of the arrow and runs a few frames, so that its steering does not spill into the
        // next case.
        right->Release();
        ctx.Frames(10);
    }
    // Any other index leaves the scheme as it was.
    panel->ChangeController(7);
    EXPECT_TRUE(VehicleSettings::useAccelerometer);
    EXPECT_FALSE(VehicleSettings::useSteeringWheel);
    // The car really steers: a held tilt turns it.
    const float heading = car->transform()->eulerAngles().y;
    // The gas is still held from the loop, which let go of the right arrow alone. A standing car
    // would not change its heading.
    ctx.Seconds(2);
    // DeltaAngle takes the short way round, so a heading that passes 360 still counts as a small
    // turn: from 355 to 5 is 10.
    EXPECT_GT(Mathf::DeltaAngle(heading, car->transform()->eulerAngles().y), 5);
}

// The parameter is the game mode, which decides which camera the burn affects and how strong the
// kick is.
class NitroModes : public Panel, public ::testing::WithParamInterface<const char*> {};

TEST_P(NitroModes, BurnSpendsAChargeKicksDrainsAndEnds) {
    const std::string mode = GetParam();
    // The mode has to be stored before Build, so that the panel already starts in it.
    PrefsManager::SetGameMode(mode);
    Build(0, 2);
    const bool career = mode == PrefsManager::CareerMode;
    Camera* cam = career ? chaseCam : followCam;
    EXPECT_EQ(label->text, "x2");
    gas->Hold(1);
    // A run-up, so that the kick is added to a car already rolling forward.
    ctx.Seconds(1.5f);

    const float before = ForwardSpeed();
    panel->OnClickNosButton();
    // No frame runs between the two readings, so engine and drag have no part in the difference:
    // it is the kick alone, 25 in the open world and 15 elsewhere.
    EXPECT_NEAR(ForwardSpeed() - before, mode == PrefsManager::OpenWorld ? 25 : 15, 0.01f);
    EXPECT_EQ(PrefsManager::Nos(), 1);
    EXPECT_EQ(label->text, "x2") << "the label changes when the burn ends";
    EXPECT_TRUE(car->startNos && panel->useNos && panel->UsingNos && vc().useNOS);
    EXPECT_FALSE(nosButton->interactable);
    // The press lowers the drag directly. The car's own rule overwrites it in the frames that
    // follow, which is why 0.05 is expected further down.
    EXPECT_FLOAT_EQ(body().drag, 0.01f);
    EXPECT_TRUE(cam->GetComponent<MotionBlur>()->enabled);

    // Pressing again while it burns does nothing.
    panel->OnClickNosButton();
    EXPECT_EQ(PrefsManager::Nos(), 1);

    ctx.Frames(100);
    // The gauge loses 0.0025 a frame, so 100 frames take it from 1 to 0.75. The tolerance allows
    // for about one frame more or less.
    EXPECT_NEAR(gauge->fillAmount, 1 - 100 * 0.0025f, 0.003f);
    EXPECT_FLOAT_EQ(body().drag, 0.05f) << "the car's own drag rule is back";
    EXPECT_FLOAT_EQ(cam->fieldOfView, career ? 72 : 77);

    // The count goes on from the 100 frames already run. A full gauge lasts 1 / 0.0025 = 400
    // frames, and the limit of 500 ends the loop if the burn never does.
    int frames = 100;
    while (car->startNos && frames < 500) {
        ctx.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 400, 2);
    EXPECT_FALSE(panel->useNos || panel->UsingNos || vc().useNOS);
    // One charge is left, so the gauge jumps back to full; after the last charge it stays empty
    // instead, as the next test shows.
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1);
    EXPECT_EQ(label->text, "x1");
    EXPECT_TRUE(nosButton->interactable);
    EXPECT_FALSE(cam->GetComponent<MotionBlur>()->enabled);
    // The view eases back to its resting 60 rather than snapping, so it gets time before the
    // check.
    ctx.Seconds(1.6f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

// The third mode covers the mix the first two leave out: the follow camera, as in the open world,
// with the smaller kick of 15.
INSTANTIATE_TEST_SUITE_P(Modes, NitroModes,
                         ::testing::Values("CareerMode", "OpenWorldMode", "DemolitionMode"));

TEST_F(Panel, LastChargeEmptiesTheGaugeAndAVideoRefillsFive) {
    Build(0, 1);
    panel->OnClickNosButton();
    // The charge is already spent, but the label waits for the end of the burn.
    EXPECT_EQ(label->text, "x1");
    while (car->startNos) ctx.Frames(1);
    // The empty stock is written with a capital X, unlike "x1" and "x5", and the comparison is
    // case-sensitive.
    EXPECT_EQ(label->text, "X0");
    EXPECT_FLOAT_EQ(gauge->fillAmount, 0);
    EXPECT_FALSE(gauge->enabled);
    EXPECT_TRUE(badge->activeSelf());

    // Empty stock without the advert service: nothing happens.
    panel->OnClickNosButton();
    EXPECT_FALSE(car->startNos);
    EXPECT_EQ(Data::AdType, 0);
    // With it: the nitro placement is stored and a video asked for.
    auto* ads = ctx.Create("AdsManager")->AddComponent<AdsManager>();
    // The same press as before with the service now present. It still starts no burn, because the
    // charges arrive with the reward and not with the request.
    panel->OnClickNosButton();
    EXPECT_FALSE(car->startNos);
    EXPECT_EQ(Data::AdType, 12);
    EXPECT_FALSE(ads->isShowAd) << "the request reached the advert service and holds its guard";

    // The video pays through the script's reward line.
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 0, "reward": true})", lines, error)) << error;
    // The player is stepped by hand, as no app loop runs the script here. Its line is due at time
    // 0, so the first call already plays it, and the frame after lets the label, gauge and badge
    // catch up.
    ScriptPlayer player(lines);
    player.BeforeFrame(Time::realtimeSinceStartup);
    ctx.Frames(1);
    EXPECT_EQ(PrefsManager::Nos(), 5);
    EXPECT_EQ(label->text, "x5");
    EXPECT_TRUE(gauge->enabled);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Panel, NitroAloneAcceleratesWithABoostOfAtLeastOne) {
    Build(0, 3);
    nos->Hold(0.5f);
    // The gas pedal is never touched, so the full gas below comes from the nitro pedal alone.
    ctx.Seconds(1);
    EXPECT_FLOAT_EQ(vc().gasInput, 1);
    EXPECT_FLOAT_EQ(panel->NOSInput, 2.5f);
    EXPECT_FLOAT_EQ(vc().boostInput, 2.5f);
    nos->Release();
    ctx.Seconds(1);
    // Released, the boost falls back to 1 while the gas falls to 0: a boost of 1 means none.
    EXPECT_FLOAT_EQ(vc().boostInput, 1);
    EXPECT_FLOAT_EQ(vc().gasInput, 0);
}

TEST_F(Panel, WithoutMobileControlsThePanelHidesAndSwitchesOff) {
    // Build is skipped, so the controller type is still what the reset in SetUp left and not
    // Mobile.
    auto* go = ctx.Create("Controls");
    auto* p = go->AddComponent<TVX_MobileButtons>();
    // Just the gas and gear buttons are linked, so the panel also has to cope with links left
    // empty while it hides the rest.
    auto* g = Pedal("Gas", {});
    p->gasButton = g;
    auto* gear = ctx.Create("Gear");
    p->gearButton = gear;
    ctx.Frames(1);
    EXPECT_FALSE(p->enabled);
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_FALSE(gear->activeSelf());
}

TEST_F(Panel, KeysPressTheOnScreenButtons) {
    auto* keys = ctx.Create("Keys")->AddComponent<TVXButtons>();
    keys->raceButton = Pedal("Gas", {});
    keys->brakeButton = Pedal("Brake", {});
    keys->leftButton = Pedal("Left", {});
    keys->rightButton = Pedal("Right", {});
    // Two keys drive each pedal, a letter and an arrow, and both are tried on their own.
    struct Case {
        KeyCode key;
        PedalButton* button;
    } cases[] = {{KeyCode::W, keys->raceButton.get()},  {KeyCode::UpArrow, keys->raceButton.get()},
                 {KeyCode::S, keys->brakeButton.get()}, {KeyCode::DownArrow, keys->brakeButton.get()},
                 {KeyCode::A, keys->leftButton.get()},  {KeyCode::LeftArrow, keys->leftButton.get()},
                 {KeyCode::D, keys->rightButton.get()}, {KeyCode::RightArrow, keys->rightButton.get()}};
    for (const Case& c : cases) {
        Input::SetKey(c.key, true);
        // The key state reaches the pedal when a frame runs, so both the press and the release
        // need one before they can be checked.
        ctx.Frames(1);
        EXPECT_TRUE(c.button->pressing) << Input::NameOfKey(c.key);
        Input::SetKey(c.key, false);
        ctx.Frames(1);
        EXPECT_FALSE(c.button->pressing) << Input::NameOfKey(c.key);
    }
}

TEST_F(Panel, GasPedalPullsTheCameraUnlessNitroBurns) {
    auto* ui = ctx.Create("Controls")->AddComponent<TVX_MobileButtons>();
    GameObject* camObject = ctx.Create("GameplayCamera");
    auto* view = camObject->AddComponent<Camera>();
    auto* cam = camObject->AddComponent<CameraMove>();
    cam->thisCamera = view;
    PedalButton* pedal = Pedal("Gas", {});
    // This component sits on the same object as the plain pedal, and its pointer calls must also
    // set and clear that pedal's pressing state.
    auto* extra = pedal->gameObject()->AddComponent<TVX_PedalButton>();
    extra->Gas_ = true;
    extra->UIController = ui;
    extra->Camera = cam;
    const float rest = view->fieldOfView;
    // The flag is set by hand in place of a real burn. The two presses then differ in nothing
    // else, so a change of view in the second is down to the flag.
    ui->UsingNos = true;
    extra->OnPointerDown();
    EXPECT_TRUE(pedal->pressing);
    ctx.Seconds(1);
    EXPECT_FLOAT_EQ(view->fieldOfView, rest) << "nitro keeps the view as it is";
    extra->OnPointerUp();
    EXPECT_FALSE(pedal->pressing);
    ui->UsingNos = false;
    extra->OnPointerDown();
    ctx.Seconds(1);
    EXPECT_GT(view->fieldOfView, rest) << "the gas pedal pulls the view wider";
}

TEST_F(Panel, HoldButtonHidesItsHandAndCountsTheHold) {
    auto* hold = ctx.Create("Hold")->AddComponent<LongClickButton>();
    hold->handImg = ctx.Create("Hand");
    hold->OnPointerDown();
    ctx.Seconds(0.5f);
    EXPECT_FALSE(hold->handImg.get()->activeSelf());
    // The timer runs with the frames while the button is down; the tolerance covers about a frame
    // at either end.
    EXPECT_NEAR(hold->pointerDownTimer, 0.5f, 0.02f);
    // Set by hand, so that the release has a filled state to clear along with the timer and the
    // pressed flag.
    hold->isFilled = true;
    hold->OnPointerUp();
    EXPECT_FALSE(hold->pointerDown || hold->isFilled);
    EXPECT_EQ(hold->pointerDownTimer, 0);
}
}  // namespace
