#pragma once
// A hue bar beside a saturation-value square. Every new press of the pointer
// while the picker is active sets isDragging (and starts dragging the area it
// lands on); on the first idle frame after the press or drag ends, isDragging
// clears and onChangeEnd is raised, where the game saves the colour.
//
// The areas are the rects of `svArea` and `hueArea` when set, otherwise the
// left 80% (square) and the right 15% (bar) of the picker's own rect. The bar
// runs from hue 0 at the top to 1 at the bottom.
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class RectTransform;

class ColorPicker : public Behaviour {
public:
    Color value = Color::white();
    Color hueColor = Color::red();
    bool isDragging = false;
    Ref<RectTransform> svArea;
    Ref<RectTransform> hueArea;

    EventList<> onPress;
    EventList<Color> onValueChanged;
    EventList<> onChangeEnd;

    float hue() const { return h_; }
    float saturation() const { return s_; }
    float brightness() const { return v_; }

    // `sv`: saturation across, value up, both 0..1; `hue` 0..1.
    void SetFromPosition(Vector2 sv, float hue);
    // Sets the colour (alpha kept as given) and the hue, saturation and value from it.
    void SetColor(Color c);

    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;

    // The two areas on the canvas, as the pointer and the front end see them.
    Rect SquareRect() const;
    Rect BarRect() const;

private:
    enum class Area { None, Square, Bar };
    void Press(Vector2 pointer);
    void Drag(Vector2 pointer);
    void Apply(bool notify);

    float h_ = 0, s_ = 0, v_ = 1;
    Area dragging_ = Area::None;
    bool pointerHeld_ = false;  // held through OnPointerDown, until OnPointerUp
    int pressFrame_ = -1;
};
