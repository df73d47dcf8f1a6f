#pragma once
// Draws the snapshot's UI widgets (canvases of Text, Image, Button, Slider,
// Toggle and ScrollRect) and the immediate-mode GUI records with Dear ImGui,
// scaled from the reference canvas to the window; mouse clicks reach the
// buttons, sliders, toggles and scroll views they land on (the only way it
// answers the game).
#include <vector>

#include "app/desktop/CanvasFit.h"
#include "platform/Object.h"
#include "platform/RenderSnapshot.h"

class Button;
class GameObject;
class Slider;
class ScrollRect;
struct ImFont;
class GlRenderer;

class WidgetDrawer {
public:
    // Loads the font into ImGui's atlas (call before the first ImGui frame).
    void Init();
    // Where sprite pictures and the maps' views come from (none: drawn as patches).
    void SetRenderer(GlRenderer* renderer) { renderer_ = renderer; }
    // Inside an ImGui frame: widgets, then the GUI pass's records on top.
    // `pixelScale` is drawable pixels per window pixel (the GUI records are
    // in drawable pixels, the widgets in window pixels).
    void Draw(const RenderSnapshot& snap, float windowWidth, float windowHeight, float pixelScale);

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
    // The canvases standing in the world and the maps drawn in the last frame.
    const std::vector<Drawn>& worldCanvases() const { return world_; }
    const std::vector<Drawn>& maps() const { return maps_; }

private:
    void DrawWidget(const RenderSnapshot::Widget& w, Rect window);
    void DrawWorldCanvas(const RenderSnapshot::WorldCanvas& canvas, const Matrix4x4& viewProj);
    void DrawMapIcons(const RenderSnapshot::Widget& w, Rect clip);
    void DrawGuiRecords(const std::vector<GUIDraw>& records, float pixelScale);
    Button* TopButtonAt(Vector2 p) const;
    GameObject* TopTargetAt(Vector2 p) const;

    GlRenderer* renderer_ = nullptr;
    CanvasFit fit_;
    Vector2 window_;
    ImFont* font_ = nullptr;
    std::vector<Hit> hits_;
    std::vector<Target> targets_;
    std::vector<Drawn> world_;
    std::vector<Drawn> maps_;
    Ref<GameObject> pointerDown_;
    Ref<Button> pressed_;
    Ref<Slider> dragging_;
};
