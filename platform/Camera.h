#pragma once
// Cameras as state the front end draws from, plus the camera-side effect
// components (sky, lens flares, motion blur).
//
// Screen space is pixels of the Screen (Screen::width x Screen::height, or the
// target texture's size), origin at the bottom left, y up, as the common
// engines have it (the immediate-mode GUI and the UI canvas are top-left).
// Viewport space is 0..1 over the camera's rect. In both, z is the distance in
// world units in front of the camera along its forward axis (negative behind).
// A camera looks down its transform's +Z; its world-to-camera matrix flips z
// so view space looks down -Z, as the projection matrices expect.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"

class Material;
class RenderTexture;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int cullingMask = -1;  // layers drawn
    // Cameras draw in increasing depth; the lowest tagged "MainCamera" is main().
    float depth = 0;
    Rect rect{0, 0, 1, 1};  // viewport on the screen, fractions, y up
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    // Draws into this texture instead of the screen while the texture lives.
    std::weak_ptr<RenderTexture> targetTexture;
    // Per layer, the distance beyond which that layer is not drawn; 0 uses
    // the far clip plane.
    std::array<float, 32> layerCullDistances{};
    bool layerCullSpherical = false;
    bool useOcclusionCulling = true;

    // Width over height of the view: from the screen (or target texture) and
    // the viewport rect unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    // Derived from the transform unless set.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { customView_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // Derived from field of view (or orthographic size), aspect and clip planes unless set.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }

    // The camera's part of the screen (or texture), in pixels, y up.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the point (z is ignored).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Whether something on `layer` at `distance` from the camera is left out
    // (culling mask, per-layer distance, far plane).
    bool Culls(int layer, float distance) const;

    // The engine calls this for each camera it draws into the frame's
    // snapshot: "OnPreRender" and "OnPostRender" go by name to the behaviours
    // on the camera's object (Behaviour::OnMessage), around `draw`, which
    // hears whether any behaviour answered the first. Returns whether any
    // answered the second. Does nothing when disabled.
    bool Render(const std::function<void(bool)>& draw = {});
    int renderCount() const { return renderCount_; }
    // Render() for every enabled camera, in depth order.
    static void RenderAll();

    // First enabled camera tagged "MainCamera" on an active object (lowest
    // depth, then first enabled); null when none.
    static Camera* main();
    // Enabled cameras on active objects, in depth order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;
    static void ResetStatics();

private:
    float aspect_ = 0;
    bool customView_ = false;
    bool customProjection_ = false;
    Matrix4x4 view_;
    Matrix4x4 projection_;
    int renderCount_ = 0;
};

// Render state the front end applies while drawing.
struct GL {
    // Mirror cameras flip the winding that counts as front-facing.
    static inline bool invertCulling = false;
};

// Sky material for the camera on the same object, instead of the scene's.
class Skybox : public Behaviour {
public:
    std::shared_ptr<Material> material;
};

// The front end draws lens flares for this camera while enabled.
class LensFlareLayer : public Behaviour {};

// The front end blurs this camera's image while enabled.
class MotionBlur : public Behaviour {
public:
    float blurAmount = 0.8f;
};
