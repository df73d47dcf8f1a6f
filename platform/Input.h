#pragma once
// Input state: front ends and scripts write it, game code reads it.
// "Down" and "Up" hold for the one frame in which the key changed.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// What the writers have set so far: the state the next frame will take up.
struct InputLive {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<bool, 3> mouse{};
    Vector2 mousePosition;
    std::map<std::string, float, std::less<>> axes;
    std::vector<Touch> touches;
    Vector3 acceleration;
};

class Input {
public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when unknown.
    static float GetAxis(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static Vector3 acceleration();

    // Writers: front ends, scripts and tests.
    static void SetKey(KeyCode k, bool down);
    static void SetAxis(std::string_view name, float value);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 p);
    static void SetTouches(std::vector<Touch> touches);
    static void SetAcceleration(Vector3 a);

    // All of it at once, for recording a run and playing it back.
    static InputLive Live();
    static void SetLive(const InputLive& live);

    // SDL key names ("Escape", "Up", "W", "Space", "Return", "Left Shift").
    static KeyCode KeyFromName(std::string_view sdlName);
    static const char* NameOfKey(KeyCode k);

    // Called by the engine at the start of each frame.
    static void BeginFrame();
    static void Reset();
};
