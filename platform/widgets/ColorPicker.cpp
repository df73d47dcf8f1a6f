/*
 * Turns pointer input into a hue, saturation and value, and from those into the RGB colour. A
 * press, reported by OnPointerDown or found by Update's polling, picks the area once; later frames
 * keep dragging that area even when the pointer has left it. Both paths end in SetFromPosition,
 * which clamps, and Apply, which rebuilds the colours and notifies. Hue, saturation and value are
 * kept apart from the RGB value because a grey or black colour cannot give its hue back.
 */
#include "platform/widgets/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"

Color ColorPicker::HSVToRGB(float h, float s, float v) {
    // Hue wraps instead of clamping: 1 gives the same red as 0, and -0.25 reads as 0.75.
    h = h - std::floor(h);
    s = Mathf::Clamp01(s);
    v = Mathf::Clamp01(v);
    float x = h * 6.0f;
    // Hue 0.5 gives x = 3, sector 3 and f = 0, so q equals v, and at full saturation and value the
    // result is cyan (0, 1, 1).
    int sector = static_cast<int>(x) % 6;
    float f = x - std::floor(x);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void ColorPicker::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0.0f;
    // A grey has no hue, and going on would divide by zero.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2.0f + (c.b - c.r) / d;
    else
        h = 4.0f + (c.r - c.g) / d;
    h /= 6.0f;
    // Reds leaning to magenta come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // wraps to 0.917.
    if (h < 0) h += 1.0f;
}

void ColorPicker::Apply(bool notify) {
    hueColor = HSVToRGB(h_, 1, 1);
    Color c = HSVToRGB(h_, s_, v_);
    c.a = value.a;
    value = c;
    if (notify) onValueChanged.Invoke(value);
}

void ColorPicker::SetFromPosition(Vector2 sv, float hue) {
    s_ = Mathf::Clamp01(sv.x);
    v_ = Mathf::Clamp01(sv.y);
    h_ = Mathf::Clamp01(hue);
    Apply(true);
}

void ColorPicker::SetColor(Color c) {
    RGBToHSV(c, h_, s_, v_);
    // Stored as given, not rebuilt through HSVToRGB, which would clamp the value to 1.
    value = c;
    hueColor = HSVToRGB(h_, 1, 1);
    onValueChanged.Invoke(value);
}

Rect ColorPicker::SquareRect() const {
    if (auto* a = svArea.get()) return a->canvasRect();
    Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->canvasRect() : Rect{};
    return {r.x, r.y, r.width * 0.8f, r.height};
}

Rect ColorPicker::BarRect() const {
    if (auto* a = hueArea.get()) return a->canvasRect();
    Rect r = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->canvasRect() : Rect{};
    return {r.x + r.width * 0.85f, r.y, r.width * 0.15f, r.height};
}

void ColorPicker::Press(Vector2 pointer) {
    // The mouse edge and the widget's own pointer-down may both report one press.
    if (pressFrame_ == Time::frameCount) return;
    pressFrame_ = Time::frameCount;
    isDragging = true;
    if (SquareRect().Contains(pointer))
        dragging_ = Area::Square;
    else if (BarRect().Contains(pointer))
        dragging_ = Area::Bar;
    else
        dragging_ = Area::None;
    onPress.Invoke();
    // Applied at once, so a click without any movement still sets the colour.
    Drag(pointer);
}

void ColorPicker::Drag(Vector2 pointer) {
    if (dragging_ == Area::Square) {
        Rect r = SquareRect();
        // A rect without size would divide by zero below.
        if (r.width <= 0 || r.height <= 0) return;
        // Canvas y grows downwards; value grows upwards.
        SetFromPosition({(pointer.x - r.x) / r.width, 1.0f - (pointer.y - r.y) / r.height}, h_);
    } else if (dragging_ == Area::Bar) {
        Rect r = BarRect();
        if (r.height <= 0) return;
        SetFromPosition({s_, v_}, (pointer.y - r.y) / r.height);
    }
}

void ColorPicker::OnPointerDown() {
    pointerHeld_ = true;
    Press(CanvasPointFromScreen(Input::mousePosition()));
}

void ColorPicker::OnPointerUp() { pointerHeld_ = false; }

void ColorPicker::Update() {
    bool touchBegan = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    Vector2 pointer =
        CanvasPointFromScreen(Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition());
    if (Input::GetMouseButtonDown(0) || touchBegan) Press(pointer);
    bool held = pointerHeld_ || Input::GetMouseButton(0) ||
                (Input::touchCount() > 0 && Input::GetTouch(0).phase != TouchPhase::Ended &&
                 Input::GetTouch(0).phase != TouchPhase::Canceled);
    if (held) {
        // On the frame of a press, Press has already applied this position.
        if (pressFrame_ != Time::frameCount) Drag(pointer);
        return;
    }
    dragging_ = Area::None;
    // True only on the first idle frame, so onChangeEnd is raised once for each press, even one
    // that landed outside both areas.
    if (isDragging) {
        isDragging = false;
        onChangeEnd.Invoke();
    }
}
