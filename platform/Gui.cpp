/*
 * Records GUI drawing as a list and tells the caller whether the mouse used a control. Each draw
 * call or control appends one GUIDraw, in call order, with its style and tint copied in. Controls
 * keep no state: Toggle and HorizontalSlider take the current value and return the new one, which
 * the caller must store. BeginPass empties the list, so a pass must be read from drawn() before
 * the next begins.
 */
#include "platform/Gui.h"

#include "platform/Input.h"
#include "platform/Time.h"

namespace {
std::vector<GUIDraw>& Draws() {
    static std::vector<GUIDraw> d;
    return d;
}
}  // namespace

// The three built-in names win over custom styles of the same name. The reference points into this
// skin.
const GUIStyle& GUISkin::GetStyle(std::string_view n) const {
    if (n == "label") return label;
    if (n == "box") return box;
    if (n == "button") return button;
    auto it = customStyles.find(n);
    return it == customStyles.end() ? label : it->second;
}

void GUI::Label(Rect r, std::string_view text) { Label(r, text, skin.label); }

void GUI::Label(Rect r, std::string_view text, const GUIStyle& style) {
    Color c = style.normal.textColor;
    Draws().push_back({GUIDraw::Kind::Label,
                       r,
                       std::string(text),
                       style,
                       {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}});
}

void GUI::Box(Rect r, std::string_view text) {
    Draws().push_back({GUIDraw::Kind::Box, r, std::string(text), skin.box, color});
}

void GUI::DrawTexture(Rect r, std::string_view texture) {
    Draws().push_back({GUIDraw::Kind::Texture, r, std::string(texture), {}, color});
}

namespace {
// The mouse in GUI space (top-left origin).
Vector2 GuiMouse() {
    Vector2 m = Input::mousePosition();
    // With a screen height of 600, a mouse y of 590 becomes 10.
    return {m.x, static_cast<float>(Screen::height) - m.y};
}
bool PressedIn(Rect r) { return Input::GetMouseButtonDown(0) && r.Contains(GuiMouse()); }
}  // namespace

bool GUI::Button(Rect r, std::string_view text) {
    Draws().push_back({GUIDraw::Kind::Button, r, std::string(text), skin.button, color});
    return PressedIn(r);
}

bool GUI::Toggle(Rect r, bool value, std::string_view text) {
    // Flipped before recording, so the draw already shows the new state.
    if (PressedIn(r)) value = !value;
    Draws().push_back({GUIDraw::Kind::Toggle, r, std::string(text), skin.label, color, value ? 1.0f : 0.0f});
    return value;
}

float GUI::HorizontalSlider(Rect r, float value, float left, float right) {
    // left may exceed right: Clamp needs ordered bounds, while the lerp keeps the direction, so 10
    // to 0 held a quarter of the way along gives 7.5.
    float lo = left < right ? left : right, hi = left < right ? right : left;
    value = Mathf::Clamp(value, lo, hi);
    if (Input::GetMouseButton(0) && r.width > 0 && r.Contains(GuiMouse()))
        value = Mathf::LerpUnclamped(left, right, Mathf::Clamp01((GuiMouse().x - r.x) / r.width));
    Draws().push_back({GUIDraw::Kind::Slider, r, {}, skin.box, color, value});
    return value;
}

const std::vector<GUIDraw>& GUI::drawn() { return Draws(); }
void GUI::BeginPass() { Draws().clear(); }

void GUI::Reset() {
    Draws().clear();
    skin = GUISkin{};
    color = Color::white();
}
