#pragma once
// What a player can reach on the UI, and where the keyboard and pad focus is.
//
// Widgets are taken in drawing order: enabled canvases by sorting order, each
// walked depth first, bottom first. The pointer reaches the topmost drawn
// widget under it and nothing beneath (a panel's empty space is still the
// panel). A shown BlockingPanel puts everything drawn before it out of reach
// of pointer, keys and pad alike. While a panel is up the arrows move the
// focus between its reachable buttons, Return presses the focused one and
// Escape presses the panel's way back.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Button;
class GameObject;

// A screen, dialog or pop-up that takes every press while it shows.
class BlockingPanel : public Behaviour {
public:
    // Pressed by Escape (and the pad's B); none: going back does nothing here.
    Ref<Button> back;
    // The first of these that can be reached takes the focus when the panel comes up.
    std::vector<Ref<Button>> defaultFocus;
    // Hidden while the panel shows, and shown again after (those it hid only).
    std::vector<Ref<GameObject>> covers;
    // Laid over everything drawn before the panel (alpha 0: nothing).
    Color shade = Color(0, 0, 0, 0);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<GameObject>> hidden_;
};

struct UiEntry {
    GameObject* object = nullptr;
    Rect rect;  // on the reference canvas
    Rect clip;  // what the scroll views above it leave visible, on the canvas
};

namespace Ui {
// The active widgets of the enabled canvases in drawing order, bottom first.
std::vector<UiEntry> Entries();
// Index of the topmost shown panel in `entries` (what lies before it is out
// of reach), or 0 when no panel shows.
size_t FirstReachable(const std::vector<UiEntry>& entries);
BlockingPanel* TopPanel(const std::vector<UiEntry>& entries);
BlockingPanel* TopPanel();
// Whether the object carries a behaviour that may answer the pointer (a
// button, a pedal, a panel), besides its drawing and layout.
bool HandlesPointer(const GameObject& go);
// Whether the object's own graphic is drawn (an image with colour, a text with words).
bool Drawn(const GameObject& go);
// The widget that answers a press at this canvas point: the nearest object,
// from the topmost drawn widget there up, with a behaviour of its own. Null
// when the topmost drawn widget has none, or nothing reachable is there.
GameObject* PointerTarget(const std::vector<UiEntry>& entries, Vector2 canvasPoint);
// The button a press at this point would click, or null.
Button* ButtonAt(const std::vector<UiEntry>& entries, Vector2 canvasPoint);
// Active, interactable buttons that can be reached, in drawing order.
std::vector<Button*> ReachableButtons(const std::vector<UiEntry>& entries);
std::vector<Button*> ReachableButtons();
// The first reachable button of that name, or null.
Button* ReachableButton(std::string_view name);

// The focused button; kept to the reachable buttons of the top panel. Null
// while no panel shows (in play the arrows drive).
Button* Focused();
void Focus(Button* b);
// Moves the focus to the nearest reachable button in that canvas direction
// ((0, -1) is up); false when there is none that way.
bool MoveFocus(Vector2 direction);
// Presses the focused button; false when there is none.
bool Submit();
enum class BackResult {
    NoPanel,  // nothing showing: the caller decides (pause in play)
    Pressed,  // the top panel's way back was pressed
    Nothing,  // a panel shows without a way back
};
BackResult Back();
// A stick pushed past its threshold: moves the focus at the next UpdateFocus.
void Nudge(Vector2 direction);
// Applies queued nudges; call once a frame.
void UpdateFocus();
// Forgets the focus and queued nudges (engine reset).
void ResetFocus();
}  // namespace Ui
