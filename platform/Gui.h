#pragma once
// The immediate-mode GUI pass: OnGUI hooks draw labels with styles of the
// current skin. Draws are recorded for the frame, so tests can read them and
// the desktop front end can show them. GUI rects are screen pixels with the
// origin at the top left; the controls read the mouse (Input, screen pixels
// with y up from the bottom) converted to that.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GUIStyleState {
    Color textColor = Color::white();
};

struct GUIStyle {
    std::string name;
    int fontSize = 0;  // 0: the skin's default
    TextAnchor alignment = TextAnchor::UpperLeft;
    GUIStyleState normal;
};

struct GUISkin {
    GUIStyle label{"label"};
    GUIStyle box{"box"};
    GUIStyle button{"button"};
    std::map<std::string, GUIStyle, std::less<>> customStyles;
    // The named style; the label style when there is no such style.
    const GUIStyle& GetStyle(std::string_view name) const;
};

struct GUIDraw {
    enum class Kind { Label, Box, Texture, Button, Toggle, Slider } kind = Kind::Label;
    Rect rect;
    std::string text;
    GUIStyle style;
    Color color;      // GUI::color at the time of the draw, times the style's text colour for labels
    float value = 0;  // toggles: 1 when on; sliders: the value returned
};

class GUI {
public:
    static inline GUISkin skin;
    static inline Color color = Color::white();

    static void Label(Rect r, std::string_view text);
    static void Label(Rect r, std::string_view text, const GUIStyle& style);
    static void Box(Rect r, std::string_view text);
    // A full-rect texture (by name) tinted with GUI::color.
    static void DrawTexture(Rect r, std::string_view texture);
    // True in the frame the left mouse button goes down inside the rect.
    static bool Button(Rect r, std::string_view text);
    // The value, flipped by a press inside the rect.
    static bool Toggle(Rect r, bool value, std::string_view text);
    // The value, clamped to left..right, or where the held mouse is inside the rect.
    static float HorizontalSlider(Rect r, float value, float left, float right);

    // The draws of the current frame's GUI pass.
    static const std::vector<GUIDraw>& drawn();
    // Called by the engine before each GUI pass.
    static void BeginPass();
    static void Reset();
};
