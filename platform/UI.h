#pragma once
// UI widgets as state. Rects live on a 1920x1080 reference canvas with the
// origin at the top left and y growing downwards; anchors and pivots are
// fractions of the parent rect in the same orientation. The front end scales
// the canvas to the window, keeping the aspect.
#include <string>
#include <string_view>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Gui.h"
#include "platform/Math.h"

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;

// Pointer positions arrive in screen pixels (Screen::width x height, y up from the
// bottom); widgets hit-test on the canvas, fitted into the screen keeping its aspect.
Vector2 CanvasPointFromScreen(Vector2 screen);
Vector2 ScreenPointFromCanvas(Vector2 canvas);

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // This widget's rect on the reference canvas, through its parents' rects.
    Rect canvasRect() const;
    // Sets anchors so the widget is a fixed rect in its parent (top-left origin).
    void SetRect(Rect r);
};

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// A UI root; widgets below it are drawn in hierarchy order. A world-space
// canvas stands in the 3D view (a banner over a mission point): its object
// sits at its rect's anchored position in its parent, and a canvas pixel is
// `worldUnitsPerPixel` metres before the object's scale.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float worldUnitsPerPixel = 0.01f;

    // A world-space canvas moves its object to the anchored position.
    void LateUpdate() override;

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
};

// The world-space canvas `rt` is drawn on, or null when it is on a screen canvas.
Canvas* WorldCanvasOf(const RectTransform& rt);
// The corners of a widget of a world-space canvas in the world, clockwise from
// the top left; false (nothing written) when the widget is on a screen canvas.
bool WorldCorners(const RectTransform& rt, Vector3 corners[4]);

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    RectTransform* rectTransform() const;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;
    void SetNativeSize();
};

class Button : public Behaviour {
public:
    bool interactable = true;
    EventList<> onClick;
    // Clicks when interactable and active; returns whether it did.
    bool Press();
};

class Slider : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    EventList<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

private:
    float value_ = 0;
};

class Toggle : public Behaviour {
public:
    bool interactable = true;
    EventList<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);

private:
    bool isOn_ = true;
};

class ScrollRect : public Behaviour {
public:
    bool horizontal = true;
    bool vertical = true;
    float horizontalNormalizedPosition = 0;
    float verticalNormalizedPosition = 1;
    Ref<RectTransform> content;
};

// Shows or hides an object; an empty handle (never wired, or destroyed since)
// is left alone, so a screen missing one of its parts still works.
void Show(const Ref<GameObject>& go, bool shown);
// The same for the object a widget (or any component) sits on; null is left alone.
void Show(const Component* c, bool shown);
template <class C>
void Show(const Ref<C>& c, bool shown) {
    Show(static_cast<const Component*>(c.get()), shown);
}
// Sets a label's text; an empty handle is left alone.
void SetText(const Ref<Text>& label, std::string_view text);

// The first active, interactable button of that name in scene order
// (depth-first over the active scene, then the persistent one); null if none.
Button* FindButton(std::string_view name);
