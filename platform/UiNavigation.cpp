/*
 * Flattens the screen canvases into a list in drawing order and answers pointer and focus queries
 * from it. FirstReachable finds where the topmost panel starts in that list, and both kinds of
 * query ignore what comes before it. The focus, its panel and whether the player chose it are
 * shared state that RefreshFocus checks against a fresh list before use. Stick nudges gather
 * separately until UpdateFocus turns them into one move.
 */
#include "platform/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"

// ---------------------------------------------------------------- panels

void BlockingPanel::OnEnable() {
    // OnDisable can return without emptying the list, so it is cleared here. Only objects active
    // at this moment are noted; one that was already hidden stays hidden when the panel closes.
    hidden_.clear();
    for (auto& ref : covers)
        if (GameObject* go = ref.get(); go && go->activeSelf()) {
            go->SetActive(false);
            hidden_.push_back(ref);
        }
}

void BlockingPanel::OnDisable() {
    // A panel going with its scene leaves the scene's objects alone.
    if (gameObject()->destroyPending()) return;
    // A covered object may have been destroyed or shown again by other code meanwhile; both are
    // passed over.
    for (auto& ref : hidden_)
        if (GameObject* go = ref.get(); go && !go->destroyPending() && !go->activeSelf()) go->SetActive(true);
    hidden_.clear();
}

// ---------------------------------------------------------------- reach

namespace {
// Rects that do not meet give a zero size, never a negative one: spans 0 to 100 and 150 to 200
// give x = 150, width 0. Further intersections with such a rect stay empty.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vector2 Centre(Rect r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// Parents are added before their children, so a higher index means drawn later. An object without
// a RectTransform gets no entry, but its children are still visited; an inactive one ends its
// branch.
void Walk(GameObject* go, Rect clip, std::vector<UiEntry>& out) {
    if (!go->activeInHierarchy()) return;
    Rect childClip = clip;
    if (auto* rt = go->GetComponent<RectTransform>()) {
        const Rect r = rt->canvasRect();
        out.push_back({go, r, clip});
        // The scroll view's own entry keeps the outer clip. Only its descendants are cut to its
        // rect, and nested views narrow that further.
        if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled) childClip = Intersect(clip, r);
    }
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), childClip, out);
}

GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        // Tested before the handler check, so a behaviour on the canvas object itself does not
        // answer presses.
        if (g->GetComponent<Canvas>()) return nullptr;
        if (Ui::HandlesPointer(*g)) return g;
    }
    return nullptr;
}

bool Clickable(const Button* b) { return b && b->enabled && b->interactable && b->isActiveAndEnabled(); }

struct Candidate {
    Button* button;
    Rect rect;
};
std::vector<Candidate> Candidates(const std::vector<UiEntry>& entries) {
    std::vector<Candidate> out;
    for (size_t i = Ui::FirstReachable(entries); i < entries.size(); ++i) {
        const UiEntry& e = entries[i];
        auto* b = e.object->GetComponent<Button>();
        if (!Clickable(b)) continue;
        // Keeps just the visible part, which is also what focus moves measure from. A button from
        // y 900 to 1000 in a view ending at 950 counts as 50 high with its centre at 925.
        const Rect seen = Intersect(e.rect, e.clip);
        if (seen.width <= 0 || seen.height <= 0) continue;
        out.push_back({b, seen});
    }
    return out;
}

Ref<Button> g_focus;
// The panel the focus was picked for; when another comes out on top, the player's choice is
// dropped.
Ref<BlockingPanel> g_focusPanel;
// The player moved the focus: it stays where they put it while it can be reached.
bool g_focusChosen = false;
Vector2 g_nudge;

// The panel's preferred button, else the first in reading order (top to bottom, left to right).
Button* DefaultFocus(const BlockingPanel& panel, const std::vector<Candidate>& reach) {
    // The panel's list is the outer loop, so its order outranks drawing order.
    for (const auto& ref : panel.defaultFocus)
        for (const Candidate& c : reach)
            if (c.button == ref.get()) return c.button;
    const Candidate* best = nullptr;
    // Tops within 1 pixel count as one row, so a button at (100, 200.5) beats one at (300, 200)
    // despite lying slightly lower.
    for (const Candidate& c : reach)
        if (!best || c.rect.y < best->rect.y - 1 ||
            (std::fabs(c.rect.y - best->rect.y) <= 1 && c.rect.x < best->rect.x))
            best = &c;
    return best ? best->button : nullptr;
}

// Keeps the focus on a reachable button of the top panel; returns it.
Button* RefreshFocus(const std::vector<UiEntry>& entries, std::vector<Candidate>* reachOut = nullptr) {
    BlockingPanel* panel = Ui::TopPanel(entries);
    if (!panel) {
        // The chosen flag can stay set here: with the remembered panel empty, the next panel
        // counts as new and clears it.
        g_focus.reset();
        g_focusPanel.reset();
        return nullptr;
    }
    std::vector<Candidate> reach = Candidates(entries);
    const bool kept =
        std::any_of(reach.begin(), reach.end(), [](const Candidate& c) { return c.button == g_focus.get(); });
    // Until the player moves it, the focus follows the panel's preference (its
    // buttons may come in one by one).
    if (panel != g_focusPanel.get() || !kept || !g_focusChosen) {
        if (panel != g_focusPanel.get() || !kept) g_focusChosen = false;
        g_focusPanel = panel;
        g_focus = DefaultFocus(*panel, reach);
    }
    // Filled only when a panel is up. Otherwise the caller's list stays as passed in, which is why
    // callers hand over an empty one.
    if (reachOut) *reachOut = std::move(reach);
    return g_focus.get();
}
}  // namespace

namespace Ui {
std::vector<UiEntry> Entries() {
    std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
    // Stable, so canvases of equal order keep the sequence in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiEntry> out;
    const Rect whole{0, 0, kCanvasWidth, kCanvasHeight};
    for (Canvas* c : canvases) {
        // A canvas standing in the world is drawn there, not on the screen's canvas.
        if (c->renderMode == RenderMode::WorldSpace) continue;
        // A canvas under another canvas is drawn with its parent.
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        if (c->enabled) Walk(c->gameObject(), whole, out);
    }
    return out;
}

size_t FirstReachable(const std::vector<UiEntry>& entries) {
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping.
    for (size_t i = entries.size(); i-- > 0;)
        if (auto* p = entries[i].object->GetComponent<BlockingPanel>(); p && p->isActiveAndEnabled())
            return i;
    return 0;
}

BlockingPanel* TopPanel(const std::vector<UiEntry>& entries) {
    if (entries.empty()) return nullptr;
    // Index 0 means either a panel in the first entry or no panel at all, so the entry has to be
    // checked again.
    auto* p = entries[FirstReachable(entries)].object->GetComponent<BlockingPanel>();
    return p && p->isActiveAndEnabled() ? p : nullptr;
}

BlockingPanel* TopPanel() { return TopPanel(Entries()); }

// Works by exclusion: an active behaviour counts unless it is a graphic, a canvas or a horizontal
// layout. A new behaviour type that should let presses through to its parents must be added to the
// exceptions.
bool HandlesPointer(const GameObject& go) {
    for (const auto& c : go.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !dynamic_cast<Graphic*>(b) && !dynamic_cast<Canvas*>(b) &&
            !dynamic_cast<HorizontalLayout*>(b) && b->isActiveAndEnabled())
            return true;
    }
    return false;
}

bool Drawn(const GameObject& go) {
    if (auto* img = go.GetComponent<Image>(); img && img->enabled && img->color.a > 0) return true;
    if (auto* t = go.GetComponent<Text>(); t && t->enabled && t->color.a > 0 && !t->text.empty()) return true;
    return false;
}

GameObject* PointerTarget(const std::vector<UiEntry>& entries, Vector2 p) {
    const size_t first = FirstReachable(entries);
    for (size_t i = entries.size(); i-- > first;) {
        const UiEntry& e = entries[i];
        auto* g = e.object->GetComponent<Graphic>();
        if (!g || !g->raycastTarget || !Drawn(*e.object)) continue;
        if (!Intersect(e.rect, e.clip).Contains(p)) continue;
        // The first hit ends the search even if no handler is found, so nothing beneath gets the
        // press. A label on a button is hit first, and HandlerOf then climbs to the button.
        return HandlerOf(e.object);
    }
    return nullptr;
}

Button* ButtonAt(const std::vector<UiEntry>& entries, Vector2 p) {
    GameObject* target = PointerTarget(entries, p);
    auto* b = target ? target->GetComponent<Button>() : nullptr;
    // A button that is not interactable still takes the press as target, but gives null here
    // rather than a button below it.
    return Clickable(b) ? b : nullptr;
}

std::vector<Button*> ReachableButtons(const std::vector<UiEntry>& entries) {
    std::vector<Button*> out;
    for (const Candidate& c : Candidates(entries)) out.push_back(c.button);
    return out;
}

std::vector<Button*> ReachableButtons() { return ReachableButtons(Entries()); }

Button* ReachableButton(std::string_view name) {
    for (Button* b : ReachableButtons())
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

Button* Focused() { return RefreshFocus(Entries()); }

void Focus(Button* b) {
    const auto entries = Entries();
    std::vector<Candidate> reach;
    // Refreshing first records the current panel; without that, the next refresh would see a new
    // panel and discard this choice. A button that is out of reach leaves the focus alone.
    RefreshFocus(entries, &reach);
    for (const Candidate& c : reach)
        if (c.button == b) {
            g_focus = b;
            g_focusChosen = true;
        }
}

bool MoveFocus(Vector2 dir) {
    const auto entries = Entries();
    std::vector<Candidate> reach;
    Button* current = RefreshFocus(entries, &reach);
    if (!current || dir.magnitude() == 0) return false;
    // Unit length makes the distances below canvas pixels, whatever the strength of the push.
    dir = dir.normalized();
    Rect from;
    for (const Candidate& c : reach)
        if (c.button == current) from = c.rect;
    const Vector2 origin = Centre(from);
    Button* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : reach) {
        if (c.button == current) continue;
        const Vector2 d = Centre(c.rect) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons behind or level with the current one.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = c.button;
            bestScore = score;
        }
    }
    if (!best) return false;
    g_focus = best;
    g_focusChosen = true;
    return true;
}

bool Submit() {
    Button* b = Focused();
    return b && b->Press();
}

BackResult Back() {
    const auto entries = Entries();
    BlockingPanel* panel = TopPanel(entries);
    if (!panel) return BackResult::NoPanel;
    Button* back = panel->back.get();
    // The way back must itself be reachable. Candidates are never null, so an empty handle matches
    // none and the result is Nothing.
    for (const Candidate& c : Candidates(entries))
        if (c.button == back) {
            back->Press();
            return BackResult::Pressed;
        }
    return BackResult::Nothing;
}

// Nudges add up: opposite ones cancel, and two the same way before an update still move one step.
void Nudge(Vector2 direction) { g_nudge = g_nudge + direction; }

void UpdateFocus() {
    const Vector2 n = g_nudge;
    // Emptied before the move, so each nudge is used once even if no button lies that way.
    g_nudge = {};
    if (n.magnitude() > 0) MoveFocus(n);
}

void ResetFocus() {
    g_focus.reset();
    g_focusPanel.reset();
    g_focusChosen = false;
    g_nudge = {};
}
}  // namespace Ui
