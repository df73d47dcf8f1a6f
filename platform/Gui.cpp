#include "platform/Gui.h"

namespace {
std::vector<GUIDraw>& Draws() {
    static std::vector<GUIDraw> d;
    return d;
}
}  // namespace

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

const std::vector<GUIDraw>& GUI::drawn() { return Draws(); }
void GUI::BeginPass() { Draws().clear(); }

void GUI::Reset() {
    Draws().clear();
    skin = GUISkin{};
    color = Color::white();
}
