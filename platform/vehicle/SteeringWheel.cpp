/*
 * Turns pointer movement round the widget's centre into a wheel angle and a normalised input.
 * OnPointerDown records a reference angle, and Update adds the change since then or, once
 * released, winds the wheel back.
 */
#include "platform/vehicle/SteeringWheel.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/UI.h"

void SteeringWheel::SetAngle(float degrees) {
    wheelAngle = Mathf::Clamp(degrees, -maximumSteeringAngle, maximumSteeringAngle);
    input = maximumSteeringAngle > 0 ? wheelAngle / maximumSteeringAngle : 0.0f;
}

// Clockwise angle of the pointer round the widget's centre, measured on the canvas.
float SteeringWheel::PointerAngle() const {
    Vector2 centre(kCanvasWidth * 0.5f, kCanvasHeight * 0.5f);
    if (auto* rt = GetComponent<RectTransform>()) {
        Rect r = rt->canvasRect();
        centre = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    Vector2 d = CanvasPointFromScreen(Input::mousePosition()) - centre;
    // Straight up from the centre (0, -1) gives 0 degrees, and right (1, 0) gives 90.
    return Mathf::Atan2(d.x, -d.y) * Mathf::Rad2Deg;
}

void SteeringWheel::OnPointerDown() {
    pressing = true;
    lastPointerAngle_ = PointerAngle();
}

void SteeringWheel::OnPointerUp() { pressing = false; }

void SteeringWheel::Update() {
    if (pressing) {
        float a = PointerAngle();
        // DeltaAngle takes the short way across the wrap: from 179 to -179 is +2, not -358.
        SetAngle(wheelAngle + Mathf::DeltaAngle(lastPointerAngle_, a));
        // Moves on even at the lock, so dragging back turns the wheel at once.
        lastPointerAngle_ = a;
    } else if (wheelAngle != 0) {
        SetAngle(Mathf::MoveTowards(wheelAngle, 0, returnSpeed * Time::deltaTime));
    }
}

void SteeringWheel::OnDisable() {
    pressing = false;
    SetAngle(0);
}
