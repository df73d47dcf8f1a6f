/*
 * Turns SDL events into the engine's input state: keys, mouse buttons and axes, touches, and the
 * on-screen pedals and steering wheel that gamepads operate. BeginFrame opens a frame by sending
 * releases held back from the last one, clearing mouse movement and ageing touches; Handle then
 * takes that frame's events one at a time. Both work on a shared State, which remembers what each
 * device holds and what Input was last told, so a tap shorter than a frame is still seen. Pads act
 * twice: some buttons stand for keys, while sticks, triggers and buttons merge into one drive
 * input that is pressed onto the controls.
 */
#include "app/desktop/InputFeed.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/PedalInput.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/vehicle/SteeringWheel.h"

namespace {
constexpr float kDeadZone = 0.15f;
// The mouse axes move 1 for 10 pixels, the scale the game's orbit speeds were tuned to.
constexpr float kMouseAxisPerPixel = 0.1f;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// A stick or trigger reading past the dead zone, rescaled so it still spans 0..1.
float Shaped(Sint16 raw) {
    // The clamp matters at the low end: -32768 / 32767 is slightly below -1.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    float a = std::fabs(v);
    if (a < kDeadZone) return 0;
    // Subtracting the dead zone first makes the output start at 0 at its edge instead of jumping
    // to 0.15. A reading of 0.5 gives (0.5 - 0.15) / 0.85, about 0.41, and -1 still gives -1.
    return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

// SDL's mouse buttons in the engine's order: 0 left, 1 right, 2 middle.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Buttons that stand for keys: Start pauses, the d-pad and A work the menus.
KeyCode KeyOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Return;
        default:
            return KeyCode::None;
    }
}

// The last known readings of one open controller, already shaped: leftX is -1..1 and the triggers
// are 0..1. OpenPad fills in the controller handle, and ClosePad or the destructor closes it.
struct Pad {
    SDL_GameController* controller = nullptr;
    float leftX = 0, leftTrigger = 0, rightTrigger = 0;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
};

// One finger on the screen. SDL's id only matches later events to this entry; the engine sees the
// small id inside touch.
struct FingerTouch {
    SDL_FingerID sdlId = 0;
    Touch touch;
    bool endPending = false;  // lifted in the frame it began: Ended shows next frame
};
}  // namespace

struct InputFeed::State {
    bool quit = false;
    bool ownsControllerSystem = false;

    // A key is down while the keyboard or a pad button holds it. A press and
    // release between two frames still shows as a press for one frame.
    std::array<bool, kKeys> keyboardKeys{}, padKeys{}, shown{}, pressedThisFrame{};
    // A release that arrives in the same frame as its press is parked in mouseReleasePending until
    // the next BeginFrame.
    std::array<bool, 3> mouseHeld{}, mousePressedThisFrame{}, mouseReleasePending{};
    Vector2 mouseDelta;

    // Keyed by SDL's instance id, which stays with a pad while it is connected, unlike its device
    // index.
    std::map<SDL_JoystickID, Pad> pads;
    // Pedals the gamepad holds, so it releases only what it pressed.
    std::array<bool, kPedalCount> padHolds{};
    bool padTurnsWheel = false;

    std::vector<FingerTouch> fingers;

    // Brings Input in line with the two sources of a key; callers change keyboardKeys or padKeys
    // first. Input hears of a key only when its combined state differs from shown, so letting go
    // on the keyboard does nothing while a pad button still holds the same key.
    void UpdateKey(KeyCode k) {
        if (k == KeyCode::None) return;
        size_t i = static_cast<size_t>(k);
        bool down = keyboardKeys[i] || padKeys[i];
        if (down && !shown[i]) pressedThisFrame[i] = true;
        // Released in the frame it was pressed: let the frame see it down first.
        if (!down && pressedThisFrame[i]) return;
        if (down != shown[i]) Input::SetKey(k, down);
        shown[i] = down;
    }

    // Press, release and press again within one frame leaves the button held, because the second
    // press cancels the pending release.
    void SetMouseButton(int b, bool down) {
        // Buttons without an engine index arrive as -1, which must not reach the cast to an array
        // index.
        if (b < 0) return;
        auto i = static_cast<size_t>(b);
        if (down) {
            mouseHeld[i] = true;
            mousePressedThisFrame[i] = true;
            mouseReleasePending[i] = false;
            Input::SetMouseButton(b, true);
        } else if (mousePressedThisFrame[i]) {
            mouseReleasePending[i] = true;
        } else {
            mouseHeld[i] = false;
            Input::SetMouseButton(b, false);
        }
    }

    // Merges all pads into one input: the strongest trigger wins, and any pad's button counts.
    // With no pads it yields released controls, which ClosePad and the destructor rely on to let
    // go of everything.
    DriveInput PadDrive() const {
        DriveInput in;
        bool boost = false, handbrake = false;
        for (const auto& [id, pad] : pads) {
            in.gas = std::max(in.gas, pad.rightTrigger);
            in.brake = std::max(in.brake, pad.leftTrigger);
            // The larger deflection wins and values are not added: -0.6 on one pad and 0.4 on
            // another steer at -0.6.
            if (std::fabs(pad.leftX) > std::fabs(in.steer)) in.steer = pad.leftX;
            boost = boost || pad.buttons[SDL_CONTROLLER_BUTTON_A] ||
                    pad.buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
            handbrake =
                handbrake || pad.buttons[SDL_CONTROLLER_BUTTON_B] || pad.buttons[SDL_CONTROLLER_BUTTON_X];
        }
        in.boost = boost ? 1.0f : 0.0f;
        in.handbrake = handbrake ? 1.0f : 0.0f;
        return in;
    }

    // Presses the on-screen controls from the pads, the way a script's input line does.
    void ApplyPads() {
        const DriveInput in = PadDrive();
        auto values = in.PedalValues();
        SteeringWheel* wheel = FindSteeringWheel();
        if (wheel) {
            // The wheel replaces the steering pedals: turn it instead.
            if (in.steer != 0) {
                // The wheel is grabbed once, when steering leaves zero, and let go once when it
                // returns; in between only the angle changes. The dead zone in Shaped gives the
                // exact 0 that this test needs.
                if (!padTurnsWheel) wheel->OnPointerDown();
                padTurnsWheel = true;
                wheel->SetAngle(in.steer * wheel->maximumSteeringAngle);
            } else if (padTurnsWheel) {
                wheel->OnPointerUp();
                padTurnsWheel = false;
            }
            // Zeroing both steering pedals also makes the loop below release one that was held
            // before the wheel appeared.
            values[static_cast<size_t>(Pedal::Left)] = values[static_cast<size_t>(Pedal::Right)] = 0;
        } else {
            padTurnsWheel = false;
        }
        for (size_t i = 0; i < kPedalCount; ++i) {
            const auto p = static_cast<Pedal>(i);
            if (values[i] > 0) {
                PressPedal(p, values[i]);
                padHolds[i] = true;
            } else if (padHolds[i]) {
                // Sent once, on the change from held to released, so an idle pad does not keep
                // cancelling pedals pressed by something else.
                PressPedal(p, 0);
                padHolds[i] = false;
            }
        }
    }

    void OpenPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A pad opened by the constructor can also be announced by a device-added event; it must
        // not be opened twice.
        if (pads.count(id)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Debug::LogWarning(std::string("gamepad: cannot open: ") + SDL_GetError());
            return;
        }
        pads[id].controller = c;
        const char* name = SDL_GameControllerName(c);
        Debug::Log(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }

    void ClosePad(SDL_JoystickID id) {
        auto it = pads.find(id);
        if (it == pads.end()) return;
        // Buttons are released while the pad is still in the map, since PadButton recomputes each
        // key from the pads there. ApplyPads runs after the erase, so the pad's last stick and
        // trigger readings no longer count.
        for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (it->second.buttons[b]) PadButton(it->second, b, false);
        SDL_GameControllerClose(it->second.controller);
        pads.erase(it);
        Debug::Log("gamepad disconnected");
        ApplyPads();
    }

    void PadButton(Pad& pad, Uint8 button, bool down) {
        if (button >= SDL_CONTROLLER_BUTTON_MAX) return;
        pad.buttons[button] = down;
        KeyCode k = KeyOfButton(button);
        if (k == KeyCode::None) return;
        // Another pad may hold the same key, so the key goes up only when no pad has a button for
        // it down. The new button state is stored above, before this scan.
        bool any = false;
        for (const auto& [id, p] : pads)
            for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                any = any || (p.buttons[b] && KeyOfButton(b) == k);
        padKeys[static_cast<size_t>(k)] = any;
        UpdateKey(k);
    }

    void PushTouches() {
        std::vector<Touch> out;
        out.reserve(fingers.size());
        for (const auto& f : fingers) out.push_back(f.touch);
        Input::SetTouches(std::move(out));
    }

    // The lowest id not in use, so ids stay small and are reused: with 0 and 2 on the screen, the
    // next finger gets 1.
    int FreeFingerId() const {
        for (int id = 0;; ++id)
            if (std::none_of(fingers.begin(), fingers.end(),
                             [&](const FingerTouch& f) { return f.touch.fingerId == id; }))
                return id;
    }

    void Finger(const SDL_TouchFingerEvent& t, Uint32 type, int w, int h) {
        // SDL gives touch positions as 0..1 from the top left, while here y grows upwards in
        // pixels: 0.25 down an 800 pixel window becomes 600.
        const Vector2 at(t.x * static_cast<float>(w), (1 - t.y) * static_cast<float>(h));
        auto it = std::find_if(fingers.begin(), fingers.end(),
                               [&](const FingerTouch& f) { return f.sdlId == t.fingerId; });
        if (type == SDL_FINGERDOWN) {
            if (it == fingers.end()) {
                FingerTouch f;
                f.sdlId = t.fingerId;
                f.touch.fingerId = FreeFingerId();
                fingers.push_back(f);
                it = fingers.end() - 1;
            }
            it->touch.position = at;
            it->touch.deltaPosition = {};
            it->touch.phase = TouchPhase::Began;
            it->endPending = false;
        } else if (it != fingers.end()) {
            // Several motions in one frame add up, so the delta covers all movement since
            // BeginFrame cleared it.
            it->touch.deltaPosition = it->touch.deltaPosition + (at - it->touch.position);
            it->touch.position = at;
            if (type == SDL_FINGERUP) {
                // Began must survive the whole frame, so neither a lift nor a move overwrites it;
                // the lift is remembered for the next BeginFrame.
                if (it->touch.phase == TouchPhase::Began)
                    it->endPending = true;
                else
                    it->touch.phase = TouchPhase::Ended;
            } else if (it->touch.phase != TouchPhase::Began) {
                it->touch.phase = TouchPhase::Moved;
            }
        }
        PushTouches();
    }

    void ReleaseEverything() {
        keyboardKeys.fill(false);
        for (size_t i = 0; i < kKeys; ++i) {
            // Clearing the mark first lets UpdateKey send the release at once instead of holding
            // it back. Keys that a pad button holds stay down, as padKeys is left alone.
            pressedThisFrame[i] = false;
            UpdateKey(static_cast<KeyCode>(i));
        }
        for (int b = 0; b < 3; ++b) {
            mousePressedThisFrame[static_cast<size_t>(b)] = false;
            SetMouseButton(b, false);
        }
    }
};

InputFeed::InputFeed() : state_(std::make_unique<State>()) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        state_->ownsControllerSystem = true;
        // Mappings come first, because SDL treats a joystick as a game controller only if it has a
        // mapping for it.
        LoadControllerMappings(Paths::DataDir());
        // Pads already plugged in; later ones arrive as device-added events.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) state_->OpenPad(i);
    } else {
        Debug::LogWarning(std::string("gamepads unavailable: ") + SDL_GetError());
    }
}

// Returns the number of mappings added, 0 when there is no directory or file, and -1 when SDL
// cannot read the file.
int InputFeed::LoadControllerMappings(const std::string& dataDir) {
    if (dataDir.empty()) return 0;
    const std::string path = dataDir + "/gamecontrollerdb.txt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) {
        Debug::LogWarning("gamepads: cannot read the mappings in " + path + ": " + SDL_GetError());
        return -1;
    }
    Debug::Log("gamepads: " + std::to_string(added) + " mappings from " + path);
    return added;
}

InputFeed::~InputFeed() {
    // Leave no pedal or key held by a pad that is going away.
    State& s = *state_;
    // After a full SDL_Quit the controllers are closed already.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, pad] : s.pads) SDL_GameControllerClose(pad.controller);
    // With the map empty, ApplyPads below sees no input and so releases the wheel and the pedals
    // the pads held.
    s.pads.clear();
    if (s.padTurnsWheel || std::find(s.padHolds.begin(), s.padHolds.end(), true) != s.padHolds.end())
        s.ApplyPads();
    // Must precede ReleaseEverything, whose UpdateKey calls would otherwise keep pad-held keys
    // down.
    s.padKeys.fill(false);
    s.ReleaseEverything();
    if (s.ownsControllerSystem && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Call once per frame before that frame's events go to Handle; called after them, it would wipe
// their mouse movement and touch phases.
void InputFeed::BeginFrame() {
    State& s = *state_;
    // The last frame saw every press; releases held back for it go out now.
    s.pressedThisFrame.fill(false);
    for (size_t i = 0; i < kKeys; ++i)
        if (s.shown[i] != (s.keyboardKeys[i] || s.padKeys[i])) s.UpdateKey(static_cast<KeyCode>(i));
    s.mousePressedThisFrame.fill(false);
    for (int b = 0; b < 3; ++b)
        if (s.mouseReleasePending[static_cast<size_t>(b)]) {
            s.mouseReleasePending[static_cast<size_t>(b)] = false;
            s.SetMouseButton(b, false);
        }
    s.mouseDelta = {};
    Input::SetAxis("Mouse X", 0);
    Input::SetAxis("Mouse Y", 0);

    bool touchesChanged = false;
    // Ended touches were visible for a full frame and go now. This runs before the loop below, so
    // a touch that turns Ended there still gets its own frame.
    std::erase_if(s.fingers, [&](const FingerTouch& f) {
        bool gone = f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
        touchesChanged = touchesChanged || gone;
        return gone;
    });
    for (auto& f : s.fingers) {
        if (f.endPending) {
            f.touch.phase = TouchPhase::Ended;
            f.endPending = false;
        } else if (f.touch.phase != TouchPhase::Stationary) {
            f.touch.phase = TouchPhase::Stationary;
        }
        f.touch.deltaPosition = {};
        touchesChanged = true;
    }
    if (touchesChanged) s.PushTouches();

    // Again each frame, so pedals of a scene loaded meanwhile are pressed too.
    if (!s.pads.empty()) s.ApplyPads();
}

void InputFeed::Handle(const SDL_Event& e, int windowW, int windowH) {
    State& s = *state_;
    const auto flipY = [&](int y) { return static_cast<float>(windowH - y); };
    switch (e.type) {
        case SDL_QUIT:
            s.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has focus would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.ReleaseEverything();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press; the key is already marked as held.
            if (e.key.repeat) break;
            KeyCode k = Input::KeyFromName(SDL_GetKeyName(e.key.keysym.sym));
            if (k == KeyCode::None) break;
            s.keyboardKeys[static_cast<size_t>(k)] = e.type == SDL_KEYDOWN;
            s.UpdateKey(k);
            break;
        }
        case SDL_MOUSEMOTION:
            Input::SetMousePosition({static_cast<float>(e.motion.x), flipY(e.motion.y)});
            // Summed over the frame's events, since SetAxis replaces the value: three moves of 4
            // pixels give an axis of 1.2. SDL's y grows downwards, hence the minus sign.
            s.mouseDelta =
                s.mouseDelta + Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
            Input::SetAxis("Mouse X", kMouseAxisPerPixel * s.mouseDelta.x);
            Input::SetAxis("Mouse Y", kMouseAxisPerPixel * s.mouseDelta.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Input::SetMousePosition({static_cast<float>(e.button.x), flipY(e.button.y)});
            s.SetMouseButton(MouseButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            s.Finger(e.tfinger, e.type, windowW, windowH);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; in the removed event below it is the
            // instance id that keys pads.
            s.OpenPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            s.ClosePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto it = s.pads.find(e.caxis.which);
            if (it == s.pads.end()) break;
            const float v = Shaped(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    it->second.leftX = v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    it->second.leftTrigger = std::max(0.0f, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    it->second.rightTrigger = std::max(0.0f, v);
                    break;
                default:
                    // Other axes drive nothing, so the pedals need no update.
                    return;
            }
            s.ApplyPads();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = s.pads.find(e.cbutton.which);
            if (it == s.pads.end()) break;
            s.PadButton(it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            s.ApplyPads();
            break;
        }
        default:
            break;
    }
}

bool InputFeed::quitRequested() const { return state_->quit; }
