#pragma once
// Draws the UI widgets (canvases of Text, Image, Button, Slider, Toggle and
// ScrollRect) and the immediate-mode GUI records with Dear ImGui, scaled from
// the reference canvas to the window; mouse clicks reach the buttons,
// sliders, toggles and scroll views they land on.
#include <vector>

#include "app/desktop/CanvasFit.h"
#include "platform/Matrix4x4.h"
#include "platform/Object.h"

class Button;
class Canvas;
class GameObject;
class MinimapRenderer;
class Slider;
class ScrollRect;
struct ImFont;

class WidgetDrawer {
public:
    // Loads the font into ImGui's atlas (call before the first ImGui frame).
    void Init();
    // Inside an ImGui frame: widgets, then the GUI pass's records on top.
    // `pixelScale` is drawable pixels per window pixel (the GUI records are
    // in drawable pixels, the widgets in window pixels).
    void Draw(float windowWidth, float windowHeight, float pixelScale);
    // The 3D view's view-projection and eye, for the world-space canvases
    // (banners over mission points) drawn under the screen's widgets, and left
    // out behind buildings; none draws no such canvas.
    void SetWorldView(const Matrix4x4* viewProj, Vector3 eye);

    struct Hit {
        Rect rect;  // window pixels, clipped to its scroll view
        Ref<Button> button;
    };
    // The clickable buttons of the last frame, bottom to top.
    const std::vector<Hit>& buttons() const { return hits_; }
    struct Target {
        Rect rect;
        Ref<GameObject> object;
        bool own = false;  // the rect is the handler's own, not a child's passing it on
    };
    // Widgets that take pointer presses (an on-screen pedal, a button), bottom to top.
    const std::vector<Target>& pointerTargets() const { return targets_; }
    struct Drawn {
        Ref<GameObject> object;
        Rect rect;      // window pixels: a world canvas's projected bounds, or a map's rect
        int marks = 0;  // a map's markers drawn
    };
    // The world-space canvases and the maps drawn in the last frame.
    const std::vector<Drawn>& worldCanvases() const { return world_; }
    const std::vector<Drawn>& maps() const { return maps_; }

private:
    void Walk(GameObject* go, Rect clip);
    void DrawWorldCanvas(Canvas& canvas);
    void DrawMapIcons(const MinimapRenderer& map, Rect clip);
    void DrawGuiRecords(float pixelScale);
    Button* TopButtonAt(Vector2 p) const;
    GameObject* TopTargetAt(Vector2 p) const;

    CanvasFit fit_;
    Vector2 window_;
    bool worldView_ = false;
    Matrix4x4 viewProj_ = Matrix4x4::identity();
    Vector3 eye_;
    ImFont* font_ = nullptr;
    std::vector<Hit> hits_;
    std::vector<Target> targets_;
    std::vector<Drawn> world_;
    std::vector<Drawn> maps_;
    Ref<GameObject> pointerDown_;
    Ref<Button> pressed_;
    Ref<Slider> dragging_;
};
