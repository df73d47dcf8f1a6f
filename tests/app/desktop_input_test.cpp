// Desktop input: SDL keyboard, mouse and touch events reach the input state,
// and a game controller drives the car through the on-screen pedals.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/InputFeed.h"
#include "content/Content.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Paths.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleButtonsInput.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Pixel expectations in the tests built on DesktopInput derive from this size: a finger at 0.25,
// 0.25 lands at x = 0.25 * 800 = 200 and, measured from the bottom, y = 600 - 0.25 * 600 = 450.
// The Gamepad fixture passes 1280 by 720 instead.
constexpr int kW = 800, kH = 600;

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// x and y are window pixels as SDL counts them, with y growing downwards; the tests expect the
// feed to turn them over.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The position and the delta are independent fields, so a test can pass a pair that no real
// movement from the previous position would give.
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1, which is why Handle needs the
// window's size to make pixels of them.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Hands made-up events straight to the feed, so SDL's own queue and SDL_Init play no part. The
// feed lives as long as one test, and whatever is held after one Frame is still held in the next.
class DesktopInput : public EngineTest {
protected:
    InputFeed feed;
    // One front-end frame: the feed's frame start, these events, then the engine's frame.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        // The order matters: the feed opens its frame before it takes events, and the engine's
        // frame runs last, so what a test reads afterwards is the state that frame left behind.
        feed.BeginFrame();
        for (const SDL_Event& e : events) feed.Handle(e, kW, kH);
        ctx.Frames(1);
    }
};

// All the cases run through one feed, so each has to end with its key or button let go. Button 0
// appears in two of them, and the second would see no fresh press if the first left it down.
TEST_F(DesktopInput, KeysAndMouseButtonsShowForTheRightFrames) {
    // held / went down this frame / went up this frame, read after each frame.
    struct Read {
        bool held, down, up;
    };
    // frames[i] holds the events of frame i and expect[i] the reading after it. read is a
    // function, not a value, because the input has to be sampled anew after each frame.
    struct Case {
        const char* what;
        std::function<Read()> read;
        std::vector<std::vector<SDL_Event>> frames;
        std::vector<Read> expect;
    };
    auto key = [](KeyCode k) {
        return [k] { return Read{Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; };
    };
    // Only held and down are queried for mouse buttons; up is fixed at false, so the expected up
    // must be false even on the frame of the release.
    auto button = [](int b) {
        return [b] { return Read{Input::GetMouseButton(b), Input::GetMouseButtonDown(b), false}; };
    };
    // In the two cases with press and release in one frame, both events reach the feed before the
    // engine runs. The press must still read as held and down in frame 0, with the release put off
    // to frame 1.
    const Case cases[] = {
        {"W pressed, held, released",
         key(KeyCode::W),
         {{Key(SDL_KEYDOWN, SDLK_w)}, {}, {Key(SDL_KEYUP, SDLK_w)}, {}},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"by SDL name: Left Shift",
         key(KeyCode::LeftShift),
         {{Key(SDL_KEYDOWN, SDLK_LSHIFT)}, {Key(SDL_KEYUP, SDLK_LSHIFT)}},
         {{true, true, false}, {false, false, true}}},
        {"Escape tapped within one frame still shows",
         key(KeyCode::Escape),
         {{Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)}, {}},
         {{true, true, false}, {false, false, true}}},
        {"key repeat is not a second press",
         key(KeyCode::UpArrow),
         {{Key(SDL_KEYDOWN, SDLK_UP)}, {Key(SDL_KEYDOWN, SDLK_UP, true)}, {Key(SDL_KEYUP, SDLK_UP)}},
         {{true, true, false}, {true, false, false}, {false, false, true}}},
        {"keys let go when the window loses focus",
         key(KeyCode::D),
         {{Key(SDL_KEYDOWN, SDLK_d)}, {FocusLost()}},
         {{true, true, false}, {false, false, true}}},
        {"left mouse button is 0",
         button(0),
         {{Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10)},
          {},
          {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10)}},
         {{true, true, false}, {true, false, false}, {false, false, false}}},
        {"right mouse button is 1",
         button(1),
         {{Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)},
          {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10)}},
         {{true, true, false}, {false, false, false}}},
        {"a click within one frame still presses",
         button(0),
         {{Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5),
           Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5)},
          {}},
         {{true, true, false}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        // Stops the test on a badly written case, since the loop below indexes expect by the frame
        // number.
        ASSERT_EQ(c.frames.size(), c.expect.size()) << c.what;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            Frame(c.frames[f]);
            const Read r = c.read();
            EXPECT_EQ(r.held, c.expect[f].held) << c.what << ", frame " << f;
            EXPECT_EQ(r.down, c.expect[f].down) << c.what << ", frame " << f;
            EXPECT_EQ(r.up, c.expect[f].up) << c.what << ", frame " << f;
        }
    }
    // Keys the game has no code for are ignored, not mistaken for another.
    Frame({Key(SDL_KEYDOWN, SDLK_KP_5)});
    // Also catches a key left down by one of the cases above, because the feed is the same. The
    // loop starts at code 1, so code 0 is not looked at.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(k))) << Input::NameOfKey(static_cast<KeyCode>(k));
}

TEST_F(DesktopInput, MousePositionIsInPixelsFromTheBottomLeft) {
    // SDL's y grows downwards, so 50 from the top becomes 600 - 50 = 550 from the bottom. The
    // delta 40, -30 becomes 4 and +3: a tenth in size, with the sign of y turned.
    Frame({Motion(100, 50, 40, -30)});
    EXPECT_EQ(Input::mousePosition(), Vector2(100, kH - 50));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4) << "one for ten pixels";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 3) << "up is positive";
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "a delta lasts one frame";
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, kH)});
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0)) << "button events move the pointer too";
    EXPECT_FALSE(feed.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // No Frame follows: the request must show as soon as Handle returns, without an engine frame.
    feed.Handle(quit, kW, kH);
    EXPECT_TRUE(feed.quitRequested());
}

TEST_F(DesktopInput, FingersBecomeTouchesWithPhases) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "small ids, not SDL's";
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Frame({Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.5 of the width is 0.25 * 800 = 200 pixels; y stays at 0.25, so its delta is
    // 0.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Frame({Finger(SDL_FINGERUP, 77, 0.5f, 0.25f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is gone the frame after";
    // The remaining touch moves down to index 0 but keeps its id 1. Index and finger id are
    // separate things, and only the id follows a finger from frame to frame.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // A tap within one frame: Began, then Ended, then gone.
    Frame({Finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f), Finger(SDL_FINGERUP, 90, 0.1f, 0.1f)});
    // Finger 78 has not been lifted, so it still holds index 0 and id 1; the tap comes after it at
    // index 1 and takes id 0, which finger 77 gave up.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the free id is reused";
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

// A virtual game controller, plugged in through SDL, driving the proving ground's car.
class Gamepad : public EngineTest {
protected:
    // A pointer rather than a plain member, so that the feed can be made after SDL_Init and
    // destroyed before SDL_Quit; a member would outlive TearDown.
    std::unique_ptr<InputFeed> feed;
    // Null and -1 mean that no pad is plugged in; TearDown relies on both to know what is left to
    // undo.
    SDL_Joystick* joy = nullptr;
    int device = -1;

    // The driver is chosen before SDL_Init, the content is registered before the scene is asked
    // for by name, and the feed exists before Frame uses it. The five frames give the asynchronous
    // load time to finish; the final check matters because the tests use Car() without testing it
    // for null.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        RegisterContent();
        ASSERT_TRUE(SceneManager::LoadSceneAsync("ProvingGround"));
        feed = std::make_unique<InputFeed>();
        Frame(5);
        ASSERT_TRUE(Car());
    }
    // GoogleTest runs this even when SetUp fails part way, so each step copes with something that
    // was not made. The feed goes while SDL is still up, and the joystick is closed before its
    // device is detached.
    void TearDown() override {
        feed.reset();
        if (joy) SDL_JoystickClose(joy);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_Quit();
    }

    // The device has to be opened before its axes can be set. Both triggers are then put at rest
    // explicitly, because a raw value of 0 is the middle of a trigger's travel and would read as a
    // half pull. Two frames let the feed take in the new pad.
    void Plug() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joy = SDL_JoystickOpen(device);
        ASSERT_TRUE(joy) << SDL_GetError();
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        Frame(2);
    }
    // Clears both fields so that TearDown does not close or detach a second time.
    void Unplug() {
        SDL_JoystickClose(joy);
        joy = nullptr;
        SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    // Sticks -1..1; triggers 0..1 (the raw axis spans the whole range from released to full).
    void Axis(SDL_GameControllerAxis a, float v) {
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // A trigger at 0 gives -32768, at 0.6 gives -32768 + 39321 = 6553 and at 1 gives 32767. A
        // stick at -0.6 gives -19660 and at -1 gives -32767, so both formulas stay within Sint16
        // for the ranges above.
        const float raw = trigger ? -32768 + v * 65535 : v * 32767;
        SDL_JoystickSetVirtualAxis(joy, a, static_cast<Sint16>(std::lround(raw)));
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0); }

    // Unlike DesktopInput's Frame, this one takes its events from SDL's queue, so changes made to
    // the virtual pad arrive the way a real pad's would.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            feed->BeginFrame();
            SDL_Event e;
            while (SDL_PollEvent(&e)) feed->Handle(e, 1280, 720);
            ctx.Frames(1);
        }
    }
    VehicleController* Car() { return FindObjectOfType<VehicleController>(); }
    PedalButton* Pedal(const char* name) { return GameObject::Find(name)->GetComponent<PedalButton>(); }
    // Compares with exactly 0, so callers must first run enough frames for the inputs to come to
    // rest. The pedals are checked as well as the car, since a pedal could stay pressed while the
    // car's reading is 0.
    void ExpectAllReleased(const char* what) {
        VehicleController& car = *Car();
        EXPECT_EQ(car.gasInput, 0) << what;
        EXPECT_EQ(car.brakeInput, 0) << what;
        EXPECT_EQ(car.steerInput, 0) << what;
        EXPECT_EQ(car.handbrakeInput, 0) << what;
        EXPECT_EQ(car.boostInput, 0) << what;
        for (const char* p : {"Gas", "Brake", "Left", "Right", "Handbrake", "Nos"})
            EXPECT_FALSE(Pedal(p)->pressing) << what << ": " << p;
    }
};

TEST_F(Gamepad, SticksTriggersAndButtonsPressThePedals) {
    Plug();
    EXPECT_TRUE(ctx.log().Contains("gamepad connected"));
    ExpectAllReleased("plugged in, untouched");

    // 0.45 / 0.85 is about 0.53. The same formula gives 0 at the edge of the dead zone, 0.15, and
    // 1 at full travel, so the reading does not jump as the stick leaves the zone.
    const float shaped60 = (0.6f - 0.15f) / 0.85f;  // past the dead zone, rescaled
    struct Case {
        const char* what;
        std::function<void(bool)> use;  // true: press, false: let go
        // A pointer to member lets one table cover gas, brake, steering, handbrake and boost; the
        // loop applies it to the car it looks up.
        float VehicleController::*reading;
        float expect;
    };
    // Letting go sets the axis to 0, which Axis turns into the rest position for sticks and
    // triggers alike. The values are captured by copy because the returned function outlives this
    // call.
    auto axis = [this](SDL_GameControllerAxis a, float v) {
        return [this, a, v](bool on) { Axis(a, on ? v : 0); };
    };
    auto button = [this](SDL_GameControllerButton b) { return [this, b](bool on) { Button(b, on); }; };
    const Case cases[] = {
        {"right trigger: gas", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1), &VehicleController::gasInput, 1},
        {"half trigger: part gas", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f), &VehicleController::gasInput,
         shaped60},
        {"left trigger: brake", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1), &VehicleController::brakeInput, 1},
        {"stick left", axis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f), &VehicleController::steerInput, -shaped60},
        {"stick right", axis(SDL_CONTROLLER_AXIS_LEFTX, 1), &VehicleController::steerInput, 1},
        {"stick inside the dead zone", axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f), &VehicleController::steerInput,
         0},
        {"A: nitro", button(SDL_CONTROLLER_BUTTON_A), &VehicleController::boostInput, 1},
        {"RB: nitro", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), &VehicleController::boostInput, 1},
        {"B: handbrake", button(SDL_CONTROLLER_BUTTON_B), &VehicleController::handbrakeInput, 1},
        {"X: handbrake", button(SDL_CONTROLLER_BUTTON_X), &VehicleController::handbrakeInput, 1},
    };
    for (const Case& c : cases) {
        c.use(true);
        // The reading is taken after forty frames with the control held and may be off by 0.02,
        // while after the release everything must be back at exactly 0.
        Frame(40);
        EXPECT_NEAR(Car()->*c.reading, c.expect, 0.02f) << c.what;
        c.use(false);
        Frame(40);
        ExpectAllReleased(c.what);
    }

    // The car really goes: gas and steering together turn it.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    // Taken before driving off and compared through DeltaAngle, because Euler angles wrap: from
    // 350 to 5 degrees is a turn of 15, not -345.
    const float heading = Car()->transform()->eulerAngles().y;
    Frame(180);
    EXPECT_GT(Car()->speed, 15);
    EXPECT_GT(Mathf::DeltaAngle(heading, Car()->transform()->eulerAngles().y), 10);

    // Unplugged while held: nothing stays pressed.
    Unplug();
    Frame(40);
    ExpectAllReleased("unplugged");
    EXPECT_TRUE(ctx.log().Contains("gamepad disconnected"));
}

TEST_F(Gamepad, AnIdlePadLeavesTheKeyboardAloneAndButtonsActAsKeys) {
    Plug();
    // W holds the gas pedal through its own key; the pad, untouched, must not release it.
    feed->BeginFrame();
    SDL_Event w = Key(SDL_KEYDOWN, SDLK_w);
    feed->Handle(w, 1280, 720);
    ctx.Frames(1);
    Frame(30);
    EXPECT_TRUE(Pedal("Gas")->pressing);
    EXPECT_NEAR(Car()->gasInput, 1, 1e-4);
    // A trigger pulled and let go releases what it pressed.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Frame(2);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frame(30);
    // W is still down at this point, yet the pedal must be up: the pad's release wins over a key
    // pressed earlier.
    EXPECT_FALSE(Pedal("Gas")->pressing);

    // A does two jobs: it is Return here and nitro in the pedal test.
    const struct {
        SDL_GameControllerButton button;
        KeyCode key;
    } keys[] = {{SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
                {SDL_CONTROLLER_BUTTON_A, KeyCode::Return}};
    for (const auto& k : keys) {
        // Each button goes through three frames: the press shows as down once, the next frame
        // shows it held without a new press, and the release shows as up.
        Button(k.button, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << Input::NameOfKey(k.key);
        Frame();
        EXPECT_TRUE(Input::GetKey(k.key)) << Input::NameOfKey(k.key);
        EXPECT_FALSE(Input::GetKeyDown(k.key)) << Input::NameOfKey(k.key);
        Button(k.button, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(k.key)) << Input::NameOfKey(k.key);
    }
}

TEST_F(Gamepad, TheStickTurnsTheSteeringWheelWhenThereIsOne) {
    // Steering by wheel: the arrows are hidden and the wheel feeds the car.
    auto* input = FindObjectOfType<VehicleButtonsInput>();
    ASSERT_TRUE(input);
    auto* go = GameObject::Create("SteeringWheel", input->transform());
    go->AddComponent<RectTransform>();
    auto* wheel = go->AddComponent<SteeringWheel>();
    // The wheel is made by the test, so it has to be handed to the car's input by hand; without
    // this the stick could turn the wheel without steering the car through it.
    input->steeringWheel = wheel;
    // The arrows are switched off before the pad is plugged in, so the pad meets the wheel layout
    // from its first frame.
    Pedal("Left")->gameObject()->SetActive(false);
    Pedal("Right")->gameObject()->SetActive(false);
    Plug();

    Axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
    Frame(30);
    EXPECT_NEAR(wheel->input, -1, 1e-4);
    EXPECT_NEAR(Car()->steerInput, -1, 1e-4);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    // The wheel gets twice the frames it had for turning, as it must come all the way back to
    // exactly 0.
    Frame(60);
    EXPECT_EQ(wheel->input, 0) << "springs back once the stick is let go";
    EXPECT_EQ(Car()->steerInput, 0);
}
}  // namespace

namespace {
// Pads SDL does not know come from the community's mapping lines in the data
// folder: only this platform's lines count, and a file of junk adds nothing.
TEST(GamepadMappings, TheDataFolderAddsThisPlatformsMappingLines) {
    // Must stay equal to the GUID of the Linux line in the last case; the lookup further down goes
    // by it.
    const char* kGuid = "03000000d3e7000017a5000000000000";
    struct Case {
        const char* what;
        const char* file;  // null: no file at all
        // The count LoadControllerMappings must return; above 0 it also means that a new feed must
        // make kGuid's mapping known.
        int added;
    };
    // The last case's count of 1 holds where SDL reports its platform as Linux; the Windows line
    // must be passed over there.
    const Case cases[] = {
        {"no file", nullptr, 0},
        {"junk", "not a mapping\n\x01\x02 nor this\n", 0},
        {"one line for here, one for elsewhere",
         "03000000d3e7000017a5000000000000,Workshop Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
         "platform:Linux,\n"
         "03000000d3e7000017a6000000000000,Workshop Pad Two,a:b0,b:b1,platform:Windows,\n",
         1},
    };
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SDL keeps added mappings until SDL_Quit. Starting it afresh for each half of each case
        // means that a mapping found in the second half was loaded by the feed and is not left
        // over from the direct call.
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        TempDir dir;
        if (c.file) {
            std::FILE* f = std::fopen((dir / "gamecontrollerdb.txt").c_str(), "w");
            ASSERT_TRUE(f);
            std::fputs(c.file, f);
            std::fclose(f);
        }
        EXPECT_EQ(InputFeed::LoadControllerMappings(dir.path()), c.added);
        SDL_Quit();

        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        Paths::SetDataDir(dir.path());
        {
            // The inner block ends the feed's life before SDL_Quit below.
            InputFeed feed;  // reads the data folder's mappings as it starts
            // SDL returns null for an unknown GUID and otherwise a string the caller must release
            // with SDL_free, which accepts null too, so the call below needs no check.
            char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
            EXPECT_EQ(mapping != nullptr, c.added > 0);
            if (mapping) {
                EXPECT_NE(std::string(mapping).find("Workshop Pad"), std::string::npos) << mapping;
            }
            SDL_free(mapping);
        }
        // The data folder is shared by the whole process, so Paths must not go on pointing at this
        // case's temporary folder.
        Paths::SetDataDir("");
        SDL_Quit();
    }
}
}  // namespace
