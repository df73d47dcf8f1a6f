/*
 * Places widgets on the reference canvas and converts between that canvas, screen pixels and the
 * 3D scene. Rects are worked out on each call by climbing the Transform parents, so a changed
 * anchor or parent shows in the next query. World-space canvases use the same rects, carried into
 * the scene by the canvas object's pose. The widget setters store their state before raising a
 * change event, and the enable hooks keep the canvas registry current.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
struct Fit {
    float scale;
    Vector2 offset;  // of the canvas origin, in y-down window pixels
};
// The smaller ratio wins, so the whole canvas fits and the spare space is split evenly. A
// 1600x1200 window gives min(0.833, 1.111) = 0.833, a picture 900 high and an offset of (0, 150).
// Sizes are held to at least 1 so the scale stays above zero, as CanvasPointFromScreen divides by
// it.
Fit CanvasFit() {
    const float w = static_cast<float>(std::max(Screen::width, 1));
    const float h = static_cast<float>(std::max(Screen::height, 1));
    const float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    return {scale, {(w - kCanvasWidth * scale) * 0.5f, (h - kCanvasHeight * scale) * 0.5f}};
}
}  // namespace

Vector2 CanvasPointFromScreen(Vector2 screen) {
    const Fit f = CanvasFit();
    // Flipped before the offset is removed, because the offset is measured from the top. Points in
    // the side bars are not clamped and land outside the canvas.
    const float yDown = static_cast<float>(Screen::height) - screen.y;
    return {(screen.x - f.offset.x) / f.scale, (yDown - f.offset.y) / f.scale};
}

Vector2 ScreenPointFromCanvas(Vector2 canvas) {
    const Fit f = CanvasFit();
    return {f.offset.x + canvas.x * f.scale,
            static_cast<float>(Screen::height) - (f.offset.y + canvas.y * f.scale)};
}

Rect RectTransform::canvasRect() const {
    Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
    // Only the direct parent is asked. If it has no RectTransform the whole canvas is used, even
    // when an object further up has one.
    if (Transform* p = transform()->parent())
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) parent = prt->canvasRect();
    // Anchors that coincide make sizeDelta the full size; spread anchors make it an addition to
    // the stretched size. Anchors 0 to 1 with sizeDelta.x = -40 on a 1920 parent give a width of
    // 1880, and with a centred pivot x = 960 - 940 = 20.
    float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y;
    float refX = parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    float refY = parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    return {refX + anchoredPosition.x - pivot.x * w, refY + anchoredPosition.y - pivot.y * h, w, h};
}

void RectTransform::SetRect(Rect r) {
    // Equal anchors remove the parent's size from the sum, and a zero pivot makes anchoredPosition
    // the top-left corner itself.
    anchorMin = anchorMax = {0, 0};
    pivot = {0, 0};
    anchoredPosition = {r.x, r.y};
    sizeDelta = {r.width, r.height};
}

void Canvas::LateUpdate() {
    if (renderMode != RenderMode::WorldSpace) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector3 local = transform()->localPosition();
    // Depth stays with the Transform, as the rect has no z.
    const Vector3 placed(rt->anchoredPosition.x, rt->anchoredPosition.y, local.z);
    if (placed != local) transform()->SetLocalPosition(placed);
}

Canvas* WorldCanvasOf(const RectTransform& rt) {
    // The search starts at the widget itself and the nearest canvas decides, so a screen canvas
    // nested in a world one gives null.
    for (Transform* t = rt.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>())
            return c->renderMode == RenderMode::WorldSpace ? c : nullptr;
    return nullptr;
}

bool WorldCorners(const RectTransform& rt, Vector3 corners[4]) {
    Canvas* canvas = WorldCanvasOf(rt);
    auto* rootRt = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    if (!rootRt) return false;
    const Rect root = rootRt->canvasRect();
    const Rect r = rt.canvasRect();
    // Canvas pixels (y down) from the root's pivot.
    const float px = root.x + root.width * rootRt->pivot.x;
    const float py = root.y + root.height * rootRt->pivot.y;
    Transform* t = canvas->transform();
    const Vector3 scale = t->lossyScale() * canvas->worldUnitsPerPixel;
    const Vector3 right = t->rotation() * Vector3::right() * scale.x;
    const Vector3 up = t->rotation() * Vector3::up() * scale.y;
    const Vector3 origin = t->position();
    // The object's position is where the root's pivot lies. Canvas y grows downwards, hence the
    // minus: at 0.01 units per pixel and scale 1, a point 50 right of and 20 below the pivot is
    // origin + 0.5 right - 0.2 up.
    auto at = [&](float x, float y) { return origin + right * (x - px) - up * (y - py); };
    corners[0] = at(r.x, r.y);
    corners[1] = at(r.x + r.width, r.y);
    corners[2] = at(r.x + r.width, r.y + r.height);
    corners[3] = at(r.x, r.y + r.height);
    return true;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->sizeDelta = sprite->size;
}

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Slider::SetValueWithoutNotify(float v) {
    // The bounds are sorted first because std::clamp needs low <= high, so a slider may have
    // minValue above maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compares what was stored, not what was asked for: at 1 in a 0 to 1 range, setting 5 clamps
    // back to 1 and raises nothing.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the event, so a listener that reads the toggle sees the new state and one that
    // sets it again returns at once.
    isOn_ = on;
    onValueChanged.Invoke(on);
}

Button* FindButton(std::string_view name) {
    Engine& e = Engine::Get();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            Button* found = nullptr;
            root->VisitDepthFirst(false, [&](const GameObject& g) {
                if (g.name == name && !g.destroyPending())
                    if (auto* b = g.GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled())
                        found = b;
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// OnDisable may not have run by now, and the registry must not keep a dead canvas. Remove
// therefore has to accept one already taken out.
Canvas::~Canvas() { Registry<Canvas>::Remove(this); }
void Canvas::OnEnable() { Registry<Canvas>::Add(this); }
void Canvas::OnDisable() { Registry<Canvas>::Remove(this); }
void Show(const Ref<GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

void Show(const Component* c, bool shown) {
    if (auto* go = c ? c->gameObject() : nullptr) go->SetActive(shown);
}

void SetText(const Ref<Text>& label, std::string_view text) {
    if (auto* t = label.get()) t->text = text;
}
