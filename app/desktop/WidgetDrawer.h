#pragma once
// Draws the UI widgets (canvases of Text, Image, Button, Slider, Toggle and
// ScrollRect) and the immediate-mode GUI records with Dear ImGui, scaled from
// the reference canvas to the window, with the focus ring and the shade of a
// dialog; mouse clicks reach what platform/UiNavigation says is under them.
#include <string>
#include <vector>

#include "app/desktop/CanvasFit.h"
#include "platform/Object.h"
#include "platform/UI.h"

class Button;
class GameObject;
class Slider;
class ScrollRect;
struct ImFont;
struct UiEntry;

class WidgetDrawer {
public:
    // Loads the font into ImGui's atlas (call before the first ImGui frame).
    void Init();
    // Inside an ImGui frame: widgets, then the GUI pass's records on top.
    // `pixelScale` is drawable pixels per window pixel (the GUI records are
    // in drawable pixels, the widgets in window pixels).
    void Draw(float windowWidth, float windowHeight, float pixelScale);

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
    struct Caption {
        Ref<GameObject> object;
        std::string text;
        Rect box;        // window pixels
        CaptionFit fit;  // in window pixels
    };
    // The texts drawn in the last frame and how each was fitted into its box.
    const std::vector<Caption>& captions() const { return captions_; }

private:
    // `reachable`: nothing shown above it takes its presses.
    void DrawEntry(const UiEntry& e, bool reachable, GameObject* under);
    void DrawGuiRecords(float pixelScale);

    CanvasFit fit_;
    ImFont* font_ = nullptr;
    std::vector<Hit> hits_;
    std::vector<Target> targets_;
    std::vector<Caption> captions_;
    Ref<GameObject> pointerDown_;
    Ref<Button> pressed_;
    Ref<Slider> dragging_;
};
