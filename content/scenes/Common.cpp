/*
 * Builds interface pieces and manager objects in code. The interface helpers are layered:
 * MakeWidget creates a placed object, MakeImage and MakeText put a graphic on it, and MakeButton,
 * MakeLoadingScreen and the two notices are composed from those. Each helper returns what it made,
 * so callers finish the setup through that pointer. MakeManagers is the entry point for the game,
 * sound, analytics, advert and notice objects, and its order matters because the adverts rely on
 * the analytics components already existing. Components learn of their panels and texts through
 * fields assigned here after they are attached.
 */
#include "content/scenes/Common.h"

#include "core/SaveNotice.h"

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdMob_RewardedInderstitialHandler.h"
#include "ads/AdMob_RewardedVideoHandler.h"
#include "ads/AdsManager.h"
#include "ads/AdsMediatorManagerQN.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/Data.h"
#include "ads/HideRect.h"
#include "ads/checkInternet.h"
#include "core/GameManager.h"
#include "core/LoadingBar.h"
#include "core/LogDebug.h"
#include "core/SoundManager.h"
#include "core/fpsDisplay.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/services/Settings.h"
#include "services/AdjustCustomEvent.h"
#include "services/ByteBrewCustom.h"
#include "services/Firebasecall.h"

namespace content {
// The canvas object gets no parent. It is returned as a GameObject rather than a Canvas, so
// callers can add their own controller to it and fetch the Canvas to change its sorting order.
GameObject* MakeCanvas(const std::string& name) {
    auto* go = GameObject::Create(name);
    go->layer = 5;
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetRect({0, 0, kCanvasWidth, kCanvasHeight});
    go->AddComponent<Canvas>();
    return go;
}

// Rects are measured from the parent's corner, not the screen's: a button's label starts at 0, 0
// wherever the button itself stands.
GameObject* MakeWidget(const std::string& name, Transform* parent, Rect rect) {
    auto* go = GameObject::Create(name, parent);
    go->layer = 5;
    go->AddComponent<RectTransform>()->SetRect(rect);
    return go;
}

Image* MakeImage(const std::string& name, Transform* parent, Rect rect, Color color,
                 const std::string& sprite) {
    auto* img = MakeWidget(name, parent, rect)->AddComponent<Image>();
    img->color = color;
    // With no sprite name the image stays a plain block of its colour, which is how the panels and
    // bars are made.
    if (!sprite.empty()) img->sprite = Sprite::Named(sprite);
    return img;
}

// Alignment and colour keep the component's defaults; a caller that needs others sets them on the
// returned Text.
Text* MakeText(const std::string& name, Transform* parent, Rect rect, const std::string& text, int fontSize) {
    auto* t = MakeWidget(name, parent, rect)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Rect rect, const std::string& label) {
    auto* go = MakeWidget(name, parent, rect);
    // The background Image sits on the same object as the Button, so a caller can recolour it
    // through the button's gameObject, as the Retry button does.
    go->AddComponent<Image>()->color = Color(0.15f, 0.15f, 0.18f, 0.9f);
    auto* b = go->AddComponent<Button>();
    MakeText("Label", go->transform(), {0, 0, rect.width, rect.height}, label, 36);
    return b;
}

// The focus list keeps the caller's order. The shade is written only for a dialog; otherwise the
// component's own default stays. MakeLoadingScreen passes just the panel, so it names no back
// button and nothing to focus.
BlockingPanel* Blocks(GameObject* panel, Button* back, const std::vector<Button*>& focus, bool dialog) {
    auto* block = panel->AddComponent<BlockingPanel>();
    block->back = back;
    for (Button* b : focus) block->defaultFocus.push_back(b);
    if (dialog) block->shade = Color(0, 0, 0, 0.5f);
    return block;
}

GameObject* MakeLoadingScreen(Transform* canvas, Color background) {
    const Color accent(0.95f, 0.55f, 0.1f);
    auto* img = MakeImage("Loading", canvas, {0, 0, kCanvasWidth, kCanvasHeight}, background);
    GameObject* loading = img->gameObject();
    // Hidden from the start; the components and references below are added while the screen is
    // inactive.
    loading->SetActive(false);
    Transform* ld = loading->transform();
    auto* loadingText = MakeText("LoadingText", ld, {560, 420, 800, 100}, "LOADING", 64);
    // Takes exactly the same rectangle as LoadingText, so only one of the two may be active at a
    // time. This one starts hidden.
    auto* adText = MakeText("AdText", ld, {560, 420, 800, 100}, "ADVERTISEMENT", 64);
    adText->gameObject()->SetActive(false);
    MakeImage("BarBack", ld, {460, 820, 1000, 36}, Color(0.2f, 0.2f, 0.22f));
    // Same rectangle as BarBack and created after it, so the filled part covers the track. The
    // parts all centre on x = 960: the bar runs from 460 to 1460, the logo from 860 to 1060.
    auto* fill = MakeImage("BarFill", ld, {460, 820, 1000, 36}, accent);
    fill->type = Image::Type::Filled;
    auto* logo = MakeImage("Logo", ld, {860, 560, 200, 200}, accent, "logo");
    logo->type = Image::Type::Filled;
    // The rectangle advert is never left over a loading screen.
    loading->AddComponent<HideRect>();
    auto* bar = loading->AddComponent<LoadingBar>();
    bar->fillImage = fill;
    bar->fill_logo = logo;
    bar->percentage = MakeText("Percentage", ld, {860, 870, 200, 60}, "0%", 40);
    // The bar gets the screen's root object as well as its parts, and sits on that root itself.
    bar->loading = loading;
    bar->loadingText = loadingText->gameObject();
    bar->adText = adText->gameObject();
    Blocks(loading);
    return loading;
}

namespace {
// One disabled handler per price floor, on its own child object (whose name the
// fall-back's events carry); the mediator switches on as many as it has ids.
template <class Handler>
std::vector<Ref<Handler>> FloorHandlers(Transform* parent, const std::string& kind) {
    std::vector<Ref<Handler>> handlers;
    for (const char* floor : {"High", "Medium", "Default"}) {
        // The object name is kind plus floor, so "Rewarded" gives RewardedHigh, RewardedMedium and
        // RewardedDefault. The returned list keeps that order, High first.
        auto* h = GameObject::Create(kind + floor, parent)->AddComponent<Handler>();
        h->enabled = false;
        handlers.push_back(h);
    }
    return handlers;
}

// The mediator's three handler lists are filled after it is attached, so nothing it does while
// being attached can count on them.
void MakeAdverts() {
    auto* service = GameObject::Create("AdsManager");
    service->AddComponent<AdsManager>();
    service->AddComponent<Data>();

    auto* mediatorGo = GameObject::Create("AdsMediatorManagerQN");
    auto* mediator = mediatorGo->AddComponent<AdsMediatorManagerQN>();
    Transform* m = mediatorGo->transform();
    mediator->interHandlers = FloorHandlers<AdMob_InterstitialHandler>(m, "Interstitial");
    // Only the interstitial handlers are given this flag here; the two rewarded lists are left as
    // created.
    for (auto& h : mediator->interHandlers) h.get()->dontDestroyOnLoad = true;
    mediator->rewardedHandlers = FloorHandlers<AdMob_RewardedVideoHandler>(m, "Rewarded");
    mediator->RewardedInderstitialHandlers =
        FloorHandlers<AdMob_RewardedInderstitialHandler>(m, "RewardedInterstitial");

    GameObject::Create("AppOpenAdLauncher")->AddComponent<AppOpenAdLauncher>();
}

// The connectivity check with its own canvas over everything: a message and the way to try again.
void MakeConnectivityCheck() {
    auto* canvas = MakeCanvas("checkInternet");
    // One above the save notice's 999, so the full-screen connection panel covers that strip when
    // both show.
    canvas->GetComponent<Canvas>()->sortingOrder = 1000;
    // The check lives on the canvas, not on the panel it shows, so hiding the panel leaves the
    // check's own object active.
    auto* check = canvas->AddComponent<checkInternet>();
    auto* panel = MakeImage("NoConnectionPanel", canvas->transform(), {0, 0, kCanvasWidth, kCanvasHeight},
                            Color(0.04f, 0.05f, 0.07f, 1.0f))
                      ->gameObject();
    Transform* p = panel->transform();
    MakeText("Title", p, {460, 300, 1000, 120}, "NO INTERNET CONNECTION", 72);
    MakeText("Message", p, {460, 440, 1000, 140},
             "Adverts and rewards need a connection. Check it and try again.", 40)
        ->alignment = TextAnchor::MiddleCenter;
    auto* retry = MakeButton("Retry", p, {760, 660, 400, 130}, "Retry");
    retry->gameObject()->GetComponent<Image>()->color = Color(0.95f, 0.55f, 0.1f);
    // The click handler holds a Ref and tests it on each press, so a press after the component has
    // gone does nothing.
    Ref<checkInternet> target = check;
    retry->onClick.AddListener([target] {
        if (auto* c = target.get()) c->Retry();
    });
    panel->SetActive(false);
    check->PanelToShow = panel;
}

// The strip that says the save refuses writes; hidden while all is well.
void MakeSaveNotice() {
    auto* canvas = MakeCanvas("SaveNotice");
    canvas->GetComponent<Canvas>()->sortingOrder = 999;
    auto* notice = canvas->AddComponent<SaveNotice>();
    auto* strip = MakeImage("SaveNoticeStrip", canvas->transform(), {360, 150, 1200, 110},
                            Color(0.55f, 0.08f, 0.06f, 0.95f))
                      ->gameObject();
    // The text ends at 980 and the button spans 1000 to 1180, which leaves a margin of 20 inside
    // the 1200-wide strip.
    auto* text = MakeText("Message", strip->transform(), {20, 5, 960, 100}, "", 30);
    text->alignment = TextAnchor::MiddleLeft;
    auto* close = MakeButton("DismissSaveNotice", strip->transform(), {1000, 20, 180, 70}, "OK");
    Ref<SaveNotice> target = notice;
    close->onClick.AddListener([target] {
        if (auto* n = target.get()) n->Dismiss();
    });
    strip->SetActive(false);
    notice->panel = strip;
    notice->message = text;
}
}  // namespace

void MakeManagers() {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The level data is created at once, before any of the other managers exist.
    gm->CreateLevelsData();
    MakeSoundManager();
    // Remote configuration and the analytics reporters share one object that
    // outlives the scene; a later scene's copy removes itself.
    auto* services = GameObject::Create("Analytics");
    services->AddComponent<Firebasecall>();
    services->AddComponent<AdjustCustomEvent>();
    services->AddComponent<ByteBrewCustom>();
    // After the reporters, so the stored privacy answer is known when the adverts start.
    MakeAdverts();
    MakeConnectivityCheck();
    MakeSaveNotice();
    // Developer overlays only where the settings ask for them; they outlive the scene, so once.
    if (Settings::GetBool("debug_overlays") && !FindObjectOfType<fpsDisplay>(true)) {
        // The guard looks for fpsDisplay alone, so LogDebug must stay on the same object to be
        // created just once with it.
        auto* overlay = GameObject::Create("DebugOverlay");
        overlay->AddComponent<fpsDisplay>();
        overlay->AddComponent<LogDebug>();
    }
}

void MakeSoundManager() {
    auto* go = GameObject::Create("SoundManager");
    auto* music = go->AddComponent<AudioSource>();
    music->loop = true;
    // Effects play from a second source on a child object, apart from the looping music. The
    // manager's own object therefore carries one AudioSource, the music, already present when
    // SoundManager is attached; only the effects source is passed by field.
    auto* effects = GameObject::Create("Effects", go->transform())->AddComponent<AudioSource>();
    auto* sm = go->AddComponent<SoundManager>();
    sm->OtherAudiSource = effects;
    sm->menuSound = AudioClip::Named("menu_music", 90);
    sm->BgSound = AudioClip::Named("gameplay_music", 120);
    sm->click = AudioClip::Named("click", 0.1f);
    sm->levelComplete = AudioClip::Named("level_complete", 3);
    sm->levelFail = AudioClip::Named("level_fail", 3);
    sm->explosion = AudioClip::Named("explosion", 2);
    sm->crash = AudioClip::Named("crash", 0.8f);
    sm->Nos = AudioClip::Named("nitro", 1.5f);
    sm->Coin = AudioClip::Named("coin", 0.3f);
    sm->huntingProp = AudioClip::Named("hunting_prop", 0.5f);
    sm->coinSound = AudioClip::Named("coin_count", 0.2f);
}
}  // namespace content
