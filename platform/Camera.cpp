/*
 * Converts points between world, viewport and screen space, and keeps the list of enabled cameras.
 * World points pass through the view matrix, the projection and then the pixel rect; the way back
 * unprojects onto the near and far planes and picks a point on the line between them. Matrices and
 * the pixel rect are worked out on each call unless a matrix was set by hand, so a changed field
 * shows in the next query. OnEnable and OnDisable maintain the list, allCameras() filters and
 * sorts it, and main() and RenderAll() work from that result.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/RenderTexture.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
// Enabled cameras in the order they were enabled. Handles, so a camera
// dropped without hooks (engine reset) simply reads empty.
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

void Prune() {
    std::erase_if(Registry(), [](const Ref<Camera>& r) { return r.get() == nullptr; });
}

// An empty pixel rect has zero width or height; screen points then map to viewport 0 instead of
// infinity.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

float Camera::aspect() const {
    // Zero means not set, which is how ResetAspect() goes back to the ratio of the pixel rect.
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (auto tex = targetTexture.lock()) {
        w = static_cast<float>(tex->width);
        h = static_cast<float>(tex->height);
    }
    // The viewport rect is clipped to the screen, as the front end draws it.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Both edges are clamped, not the size: x -0.25 with width 0.5 leaves 0 to 0.25, which is 480
    // pixels on a 1920 wide screen.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    Transform* t = transform();
    if (!t) return Matrix4x4::WorldToCamera(Vector3(), Quaternion::identity());
    return Matrix4x4::WorldToCamera(t->position(), t->rotation());
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    view_ = m;
    customView_ = true;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    customProjection_ = true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    // Projected coordinates run from -1 to 1, so 0 lands on 0.5, the middle. View space looks down
    // -Z, hence the sign change that makes z a distance ahead.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -view.z};
}

namespace {
// The view-space points on the near and far planes under a viewport point.
// Any point of that viewport position lies on the line through them, for
// perspective, orthographic and oblique projections alike.
void NearFar(const Camera& cam, Vector3 viewport, Vector3& nearPt, Vector3& farPt) {
    Matrix4x4 inv = cam.projectionMatrix().inverse();
    float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    nearPt = inv.MultiplyPoint({x, y, -1});
    farPt = inv.MultiplyPoint({x, y, 1});
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 a, b;
    NearFar(*this, viewport, a, b);
    float span = b.z - a.z;
    // The wanted view z is the negated distance. With the planes at 1 and 101 and a distance of
    // 26, t is (-26 + 1) / -100 = 0.25. Equal depths fall back to the near point.
    float t = span != 0 ? (-viewport.z - a.z) / span : 0.0f;
    Vector3 view = a + (b - a) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {SafeDiv(s.x - r.x, r.width), SafeDiv(s.y - r.y, r.height), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 a, b;
    NearFar(*this, viewport, a, b);
    Matrix4x4 toWorld = cameraToWorldMatrix();
    Vector3 wa = toWorld.MultiplyPoint3x4(a), wb = toWorld.MultiplyPoint3x4(b);
    return {wa, (wb - wa).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::Culls(int layer, float distance) const {
    if (!LayerMask::Contains(cullingMask, layer)) return true;
    // The layer indexes a 32-entry array, so it must be 0 to 31.
    float limit = layerCullDistances[static_cast<size_t>(layer)];
    if (limit <= 0) limit = farClipPlane;
    return distance > limit;
}

bool Camera::Render(const std::function<void(bool)>& draw) {
    if (!isActiveAndEnabled()) return false;
    // The hooks may destroy the camera or its object outright.
    Ref<Camera> self(this);
    Ref<GameObject> go(gameObject());
    bool pre = false;
    if (auto* g = go.get()) pre = g->SendMessage("OnPreRender");
    // No member may be touched once the camera is gone. After draw only the object's handle is
    // used, so a camera destroyed in there does no harm to the second message.
    if (!self.get()) return false;
    ++renderCount_;
    if (draw) draw(pre);
    bool post = false;
    if (auto* g = go.get()) post = g->SendMessage("OnPostRender");
    return post;
}

void Camera::RenderAll() {
    // Handles rather than pointers, because the hooks of one camera may destroy another that is
    // still to come.
    std::vector<Ref<Camera>> order;
    for (auto* c : allCameras()) order.emplace_back(c);
    for (auto& r : order)
        if (auto* c = r.get()) c->Render();
}

std::vector<Camera*> Camera::allCameras() {
    Prune();
    std::vector<Camera*> out;
    for (auto& r : Registry())
        if (auto* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // The sort is stable, so cameras of equal depth stay in the order they were enabled, which
    // main() relies on for ties.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    for (auto* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() {
    Prune();
    // A camera already listed keeps its place and is not added twice.
    for (auto& r : Registry())
        if (r.get() == this) return;
    Registry().emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return r.get() == this || r.get() == nullptr; });
}

void Camera::ResetStatics() {
    Registry().clear();
    GL::invertCulling = false;
}
