/*
 * Builds the menus' small widgets from the scene's image, text and button makers: panels, buttons,
 * a popup and the title bar. The larger ones are made from the smaller, as Popup is a Panel with a
 * Btn whose press runs Hide on that same panel. New objects hang under the parent passed in, and
 * callers get plain pointers through which to fill or switch them.
 */
#include "content/scenes/MenuScreens.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
GameObject* Panel(const std::string& name, Transform* parent, Rect rect, Color color, bool active) {
    GameObject* go = MakeImage(name, parent, rect, color)->gameObject();
    go->SetActive(active);
    return go;
}

Button* Btn(const std::string& name, Transform* parent, Rect rect, const std::string& label,
            std::function<void()> fn, int fontSize) {
    Button* b = MakeButton(name, parent, rect, label);
    if (auto* text = b->gameObject()->GetComponentInChildren<Text>(true)) text->fontSize = fontSize;
    b->onClick.AddListener(std::move(fn));
    return b;
}

std::function<void()> Hide(GameObject* go) {
    // The callback keeps a Ref and tests it at each press, so it does nothing once the Ref yields
    // null.
    Ref<GameObject> ref = go;
    return [ref] {
        if (auto* g = ref.get()) g->SetActive(false);
    };
}

GameObject* Popup(const std::string& name, Transform* parent, const std::string& message) {
    GameObject* p = Panel(name, parent, {610, 360, 700, 340}, kDialog);
    MakeText("Message", p->transform(), {30, 40, 640, 140}, message, 40);
    Btn("ClosePopup", p->transform(), {230, 220, 240, 90}, "OK", Hide(p));
    return p;
}

void Balances(Transform* bar, Text*& gold, Text*& gems) {
    MakeImage("CoinIcon", bar, {1100, 25, 60, 60}, kGold, "coin");
    gold = MakeText("Gold", bar, {1170, 25, 200, 60}, "0", 44);
    gold->alignment = TextAnchor::MiddleLeft;
    MakeImage("GemIcon", bar, {1400, 25, 60, 60}, kGem, "gem");
    gems = MakeText("Gems", bar, {1470, 25, 160, 60}, "0", 44);
    gems->alignment = TextAnchor::MiddleLeft;
}

Transform* TitleBar(Transform* screen, const std::string& title, Ref<Text>* gold, Ref<Text>* gems) {
    auto* bar = MakeImage("TopBar", screen, {0, 0, kCanvasWidth, 110}, kBar)->transform();
    MakeText("Title", bar, {40, 15, 600, 80}, title, 52)->alignment = TextAnchor::MiddleLeft;
    // Passing just one of the two leaves it untouched and draws no balances.
    if (gold && gems) {
        Text* g = nullptr;
        Text* m = nullptr;
        Balances(bar, g, m);
        *gold = g;
        *gems = m;
    }
    return bar;
}
}  // namespace content
