/*
 * Holds keyboard, mouse, axis, touch and acceleration state between its writers and the game code.
 * Keys and mouse buttons pass through stages: setters write the live arrays, BeginFrame moves
 * frame to previous and live to frame, and the getters compare those two snapshots. A key change
 * is therefore seen only after the next BeginFrame. Axes, mouse position, touches and acceleration
 * skip the snapshots and are readable at once. A screen cover blanks everything but the mouse
 * position, keys and buttons from the next BeginFrame on.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

#include "platform/ScreenCover.h"

namespace {
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
// live is what the writers set last; frame and previous are the snapshots of this frame and the
// one before. A press and release between two BeginFrame calls leaves no trace in them.
struct State {
    std::array<bool, kKeys> live{}, frame{}, previous{};
    std::map<std::string, float, std::less<>> axes;
    std::array<bool, 3> mouseLive{}, mouseFrame{}, mousePrevious{};
    Vector2 mouse;
    std::vector<Touch> touches;
    Vector3 acceleration;
};
State& S() {
    static State s;
    return s;
}

struct KeyName {
    KeyCode code;
    const char* name;
};
const KeyName kNames[] = {
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::LeftShift, "Left Shift"},
    {KeyCode::RightShift, "Right Shift"},
    {KeyCode::LeftControl, "Left Ctrl"},
    {KeyCode::RightControl, "Right Ctrl"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
size_t Index(KeyCode k) { return static_cast<size_t>(k); }
}  // namespace

bool Input::GetKey(KeyCode k) { return S().frame[Index(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().frame[Index(k)] && !S().previous[Index(k)]; }
bool Input::GetKeyUp(KeyCode k) { return !S().frame[Index(k)] && S().previous[Index(k)]; }

float Input::GetAxis(std::string_view name) {
    if (ScreenCover::Up()) return 0;
    auto it = S().axes.find(name);
    return it == S().axes.end() ? 0.0f : it->second;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseFrame[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().mouseFrame[static_cast<size_t>(b)] &&
           !S().mousePrevious[static_cast<size_t>(b)];
}
Vector2 Input::mousePosition() { return S().mouse; }
int Input::touchCount() { return ScreenCover::Up() ? 0 : static_cast<int>(S().touches.size()); }
// The range check goes through touchCount, so under a cover every index yields a default touch.
Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) return {};
    return S().touches[static_cast<size_t>(i)];
}
Vector3 Input::acceleration() { return ScreenCover::Up() ? Vector3() : S().acceleration; }

void Input::SetKey(KeyCode k, bool down) {
    // KeyFromName gives None for an unknown name, so setting that key does nothing. Count is one
    // past the last array slot.
    if (k != KeyCode::None && k != KeyCode::Count) S().live[Index(k)] = down;
}
void Input::SetAxis(std::string_view name, float v) { S().axes[std::string(name)] = v; }
void Input::SetMouseButton(int b, bool down) {
    if (b >= 0 && b < 3) S().mouseLive[static_cast<size_t>(b)] = down;
}
void Input::SetMousePosition(Vector2 p) { S().mouse = p; }
void Input::SetTouches(std::vector<Touch> t) { S().touches = std::move(t); }
void Input::SetAcceleration(Vector3 a) { S().acceleration = a; }

InputLive Input::Live() {
    const State& s = S();
    return {s.live, s.mouseLive, s.mouse, s.axes, s.touches, s.acceleration};
}

// Replaces only what the writers set. The frame snapshots stay, so a key that differs from the
// current frame reads as newly pressed or released after the next uncovered BeginFrame.
void Input::SetLive(const InputLive& l) {
    State& s = S();
    s.live = l.keys;
    s.mouseLive = l.mouse;
    s.mouse = l.mousePosition;
    s.axes = l.axes;
    s.touches = l.touches;
    s.acceleration = l.acceleration;
}

// A single letter or digit is found by its offset, which needs A to Z and Alpha0 to Alpha9 to stay
// contiguous in KeyCode: "d" becomes 'D', offset 3 from A, so KeyCode::D. Other names are searched
// in kNames, ignoring case.
KeyCode Input::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z')
            return static_cast<KeyCode>(Index(KeyCode::A) + static_cast<size_t>(c - 'A'));
        if (c >= '0' && c <= '9')
            return static_cast<KeyCode>(Index(KeyCode::Alpha0) + static_cast<size_t>(c - '0'));
    }
    for (auto& k : kNames)
        if (EqualNoCase(name, k.name)) return k.code;
    return KeyCode::None;
}

const char* Input::NameOfKey(KeyCode k) {
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    size_t i = Index(k);
    if (i >= Index(KeyCode::A) && i <= Index(KeyCode::Z)) return letters[i - Index(KeyCode::A)];
    if (i >= Index(KeyCode::Alpha0) && i <= Index(KeyCode::Alpha9)) return digits[i - Index(KeyCode::Alpha0)];
    for (auto& n : kNames)
        if (n.code == k) return n.name;
    return "";
}

void Input::BeginFrame() {
    State& s = S();
    // previous must take the old frame before frame is overwritten; in the other order both would
    // hold the same keys and no press would be seen.
    s.previous = s.frame;
    s.frame = s.live;
    s.mousePrevious = s.mouseFrame;
    s.mouseFrame = s.mouseLive;
    // Under a cover the game sees no key or button held; what is still held
    // when it lifts reads as pressed again.
    if (ScreenCover::Up()) {
        // Cleared after previous was copied, so a key held when the cover goes up reads as
        // GetKeyUp in the first covered frame.
        s.frame.fill(false);
        s.mouseFrame.fill(false);
    }
}

void Input::Reset() { S() = State{}; }
