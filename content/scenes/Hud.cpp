/*
 * Builds the widgets that the UI manager drives during play and stores each in one of the
 * manager's fields. BuildHudWidgets works on a manager whose basic panels were set beforehand: it
 * fills the phone, challenge and level-complete panels if they exist, and creates the maps and the
 * mission-complete panel itself. Both reward panels come from one template, which keeps the way
 * onward in a hidden group beside the claim buttons. Clicks reach their targets through Ref
 * handles that are tested for null at each press.
 */
#include "content/scenes/Hud.h"

#include <string>
#include <vector>

#include "ads/BannerHideShow.h"
#include "ads/MrecBannerHandler.h"
#include "content/scenes/Common.h"
#include "level/CoinPickup.h"
#include "level/LevelCompleteScript.h"
#include "level/OWMissionComplete.h"
#include "level/Rewardpanel.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapRenderer.h"

namespace content {
namespace {
const Color kPanel(0.05f, 0.06f, 0.08f, 0.9f);
const Color kGold(1.0f, 0.8f, 0.15f);
const Color kGem(0.3f, 0.85f, 1.0f);
// Also the background of the corner minimap, not only of the bars.
const Color kTrack(0.1f, 0.1f, 0.12f, 0.8f);

// Makes a button whose click runs op on the manager, or does nothing if the Ref gives null by
// then. Without a label the name doubles as the visible text, so pass one wherever the name is an
// operation such as CloseBigMap.
template <class Op>
Button* UiButton(const char* name, Transform* parent, Rect rect, UiManager* ui, Op op,
                 const char* label = nullptr) {
    Button* b = MakeButton(name, parent, rect, label ? label : name);
    Ref<UiManager> target = ui;
    b->onClick.AddListener([target, op] {
        if (auto* u = target.get()) op(*u);
    });
    return b;
}

// The same null-tested click for a panel of any type. The operation receives the panel by
// reference, so one lambda written in RewardPanel serves both panel classes.
template <class Panel, class Op>
Button* PanelButton(const char* name, const char* label, Transform* parent, Rect rect, Panel* panel, Op op) {
    Button* b = MakeButton(name, parent, rect, label);
    Ref<Panel> target = panel;
    b->onClick.AddListener([target, op] {
        if (auto* p = target.get()) op(*p);
    });
    return b;
}

// A filled bar: a dark track with the fill image on it.
Image* Bar(const char* name, Transform* parent, Rect rect, Color color) {
    // The fill is a child of the track, so its rect starts at (0, 0) rather than at rect's own
    // corner. The fill carries the plain name and the track the suffix, so a search by name finds
    // the part that moves.
    auto* track = MakeImage(std::string(name) + "Track", parent, rect, kTrack);
    auto* fill = MakeImage(name, track->transform(), {0, 0, rect.width, rect.height}, color);
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0;
    return fill;
}

// Created disabled, so building the HUD does not set any map camera running. No target is given
// here; the open world, for one, points CharacterCamera at the player on foot later.
MinimapCamera* MapCamera(const char* name, float size, bool rotate) {
    auto* go = GameObject::Create(name);
    auto* cam = go->AddComponent<MinimapCamera>();
    cam->size = size;
    cam->rotateWithTarget = rotate;
    cam->enabled = false;
    return cam;
}

// The balances, the reward in two coloured boxes, the claim buttons and the
// navigation buttons, which the claim brings in.
template <class Panel>
Panel* RewardPanel(GameObject* go, const char* title) {
    // Works for any Panel component that has these fields and the methods Claim and Claim3X; a
    // class lacking one fails to compile. The panel object must cover the canvas, because the
    // positions below are canvas coordinates.
    Transform* t = go->transform();
    auto* p = go->AddComponent<Panel>();
    MakeText("Title", t, {560, 120, 800, 100}, title, 72);
    MakeImage("GoldIcon", t, {1340, 40, 50, 50}, kGold);
    p->currentGold = MakeText("CurrentGold", t, {1400, 40, 200, 50}, "0", 36);
    p->currentGold.get()->alignment = TextAnchor::MiddleLeft;
    MakeImage("GemIcon", t, {1620, 40, 50, 50}, kGem);
    p->currentGem = MakeText("CurrentGem", t, {1680, 40, 200, 50}, "0", 36);
    p->currentGem.get()->alignment = TextAnchor::MiddleLeft;
    auto* goldBg = MakeImage("GoldBg", t, {560, 320, 380, 220}, Color(0.35f, 0.28f, 0.05f, 0.9f));
    MakeImage("Coin", goldBg->transform(), {150, 20, 80, 80}, kGold);
    p->goldRewardText = MakeText("GoldReward", goldBg->transform(), {0, 120, 380, 80}, "0", 56);
    p->goldBg = goldBg->gameObject();
    auto* gemsBg = MakeImage("GemsBg", t, {980, 320, 380, 220}, Color(0.05f, 0.25f, 0.35f, 0.9f));
    MakeImage("Gem", gemsBg->transform(), {150, 20, 80, 80}, kGem);
    p->gemRewardText = MakeText("GemReward", gemsBg->transform(), {0, 120, 380, 80}, "0", 56);
    p->gemsBg = gemsBg->gameObject();
    auto* particles = MakeWidget("UiParticles", t, {560, 300, 800, 260});
    // Eight sparks run from x 40 to 705 in steps of 95, while i % 3 puts them at heights 10, 40
    // and 70 in turn.
    for (int i = 0; i < 8; ++i)
        MakeImage("Spark", particles->transform(),
                  {40.0f + 95.0f * static_cast<float>(i), 10.0f + 30.0f * static_cast<float>(i % 3), 24, 24},
                  kGold);
    particles->SetActive(false);
    p->uiParticles = particles;
    auto* claim = MakeWidget("ClaimButtons", t, {560, 620, 800, 140});
    Button* once =
        PanelButton("Claim", "CLAIM", claim->transform(), {0, 0, 380, 120}, p, [](Panel& x) { x.Claim(); });
    PanelButton("Claim3X", "CLAIM x2 (VIDEO)", claim->transform(), {420, 0, 380, 120}, p,
                [](Panel& x) { x.Claim3X(); });
    p->claimBtns = claim;
    // Placed at (0, 0) with the full canvas size, so a button keeps the same coordinates whether
    // it sits here or directly on the panel. It is hidden, and with it every button put inside.
    auto* all = MakeWidget("AllButtons", t, {0, 0, kCanvasWidth, kCanvasHeight});
    all->SetActive(false);
    p->allButtons = all;
    // Rewards first, then the way on; no way back from here.
    Blocks(go, nullptr, {once});
    return p;
}
}  // namespace

// Set MobilePanel, HuntinChallengepanel, ContainerChallengePanel and completePanel on the manager
// before calling this. A null one is skipped without notice and its widgets are never made.
void BuildHudWidgets(UiManager* ui, Transform* canvas, GameObject* hud) {
    Transform* h = hud->transform();

    // Coin pop-up beside the counter, and the burst where a world coin was taken.
    auto* popUp = MakeImage("RewardCoin", h, {420, 30, 200, 60}, Color(0.1f, 0.1f, 0.1f, 0.7f));
    auto* rewardCoin = popUp->gameObject()->AddComponent<Rewardpanel>();
    rewardCoin->GainPointsText = MakeText("GainPoints", popUp->transform(), {0, 0, 200, 60}, "+0", 36);
    popUp->gameObject()->SetActive(false);
    ui->RewardCoin = rewardCoin;
    // The burst is a root object, not a child of the HUD, so hiding the HUD leaves it alone. Its
    // "coin" state leads back to "idle", which readies it for the next coin.
    auto* burstGo = GameObject::Create("CoinAnim");
    auto* burst = burstGo->AddComponent<CoinPickup>();
    auto* blast = GameObject::Create("BlastCoins", burstGo->transform())->AddComponent<Animator>();
    blast->AddState("idle", 1, true);
    blast->AddState("coin", 1);
    blast->AddTransition("coin", "idle");
    burst->BlastCoins = blast;
    ui->CoinAnim = burst;

    // The corner minimap (click for the full map) and the full map.
    ui->minimapCamera = MapCamera("MinimapCamera", 60, true);
    // The corner maps turn with their target, while the two large ones keep a fixed heading so
    // that the whole map can be read. The size grows with the area to show: 60 for the corner and
    // 250 for the full map.
    ui->fullMapCamera = MapCamera("FullMapCamera", 250, false);
    ui->CharacterCamera = MapCamera("CharacterMapCamera", 40, true);
    ui->TvxMiniMapCamera = MapCamera("ArenaMinimapCamera", 60, true);
    ui->TvxBigMapCamera = MapCamera("ArenaBigMapCamera", 100, false);
    auto* mini = MakeImage("MiniMap", h, {40, 200, 240, 240}, kTrack);
    MakeText("Label", mini->transform(), {0, 190, 240, 50}, "Map", 30);
    ui->miniMapObj = mini->gameObject()->AddComponent<MinimapRenderer>();
    mini->gameObject()->AddComponent<Button>()->onClick.AddListener([target = Ref<UiManager>(ui)] {
        if (auto* u = target.get()) u->OpenBigMap();
    });
    mini->gameObject()->SetActive(false);
    // Opaque: the full map stands in for the view while it is open.
    auto* full = MakeImage("FullMap", canvas, {260, 60, 1400, 960}, Color(0.1f, 0.11f, 0.13f, 0.97f));
    ui->fullMapObj = full->gameObject()->AddComponent<MinimapRenderer>();
    // The close button is passed to Blocks twice below: as the way back out of the map and as the
    // first button to take the focus.
    Button* closeMap = UiButton(
        "CloseBigMap", full->transform(), {1280, 10, 110, 80}, ui, [](UiManager& u) { u.CloseBigMap(); },
        "X");
    Blocks(full->gameObject(), closeMap, {closeMap});
    full->gameObject()->SetActive(false);

    // The phone slides in with its clip; its own button closes it again.
    if (auto* phone = ui->MobilePanel.get()) {
        auto* anim = phone->AddComponent<Animation>();
        anim->clip = AnimationClip::Named("MobilePhoneIn", 0.35f);
        anim->AddClip(anim->clip);
        // Without this the clip could start by itself whenever the phone is shown; the manager
        // holds the Animation and plays it when wanted.
        anim->playAutomatically = false;
        ui->MobilePhoneAnim = anim;
        MakeText("PhoneTitle", phone->transform(), {0, 20, 800, 80}, "PHONE", 48);
        Button* closePhone = UiButton(
            "OnclickMobileButton", phone->transform(), {680, 10, 110, 80}, ui,
            [](UiManager& u) { u.OnclickMobileButton(); }, "X");
        Blocks(phone, closePhone, {closePhone});
    }

    // Challenge panels: score or progress bar and the countdown.
    if (auto* hunting = ui->HuntinChallengepanel.get()) {
        Transform* p = hunting->transform();
        ui->Huntingtimer = MakeText("HuntingTimer", p, {10, 15, 150, 100}, "00:00", 44);
        ui->HuntingPropCountText = MakeText("HuntingScore", p, {170, 10, 290, 50}, "0/0 PTC", 32);
        ui->HuntingCountFiller = Bar("HuntingFill", p, {170, 70, 290, 30}, kGold);
    }
    if (auto* container = ui->ContainerChallengePanel.get()) {
        Transform* p = container->transform();
        ui->ContaineChallenegeTime = MakeText("ContainerTimer", p, {10, 15, 150, 100}, "00:00", 44);
        MakeText("ContainerLabel", p, {170, 10, 290, 50}, "REACH THE PRIZE CAR", 24);
        ui->ContaineChallenegeDistanceBar = Bar("ContainerProgress", p, {170, 70, 290, 30}, kGem);
    }

    // The level-complete reward panel: its navigation buttons go in with the claim.
    if (auto* complete = ui->completePanel.get()) {
        // This must run before the loop below, which moves buttons into the allButtons group made
        // here. The claim buttons are not caught by that loop: they sit inside their own widget,
        // and the loop looks at direct children only.
        auto* script = RewardPanel<LevelCompleteScript>(complete, "LEVEL COMPLETE");
        Transform* all = script->allButtons.get()->transform();
        // A copy: moving a button changes the list being walked.
        const std::vector<Transform*> children = complete->transform()->children();
        for (auto* child : children) {
            GameObject* go = child->gameObject();
            if (!go->GetComponent<Button>()) continue;
            const std::string& n = go->name;
            // Other buttons stay on the panel itself and are therefore visible before the claim.
            if (n != "Next" && n != "Home" && n != "OnClickBackToOpenWorldWin") continue;
            // Passing false keeps the local position; since the group starts at (0, 0) and covers
            // the canvas, the button does not move on screen.
            child->SetParent(all, false);
            // The script gets Next and the open-world button as fields of their own, so it can
            // treat them separately; Home only moves into the group.
            if (n == "Next") script->NextButton = go;
            if (n == "OnClickBackToOpenWorldWin") script->BacktoOpenWorldButton = go;
        }
        // After the claim: on to the next level first.
        if (auto* block = complete->GetComponent<BlockingPanel>())
            for (const char* n : {"Next", "OnClickBackToOpenWorldWin", "Home"})
                if (Transform* b = all->Find(n))
                    block->defaultFocus.push_back(b->gameObject()->GetComponent<Button>());
    }

    // The open-world mission-complete panel, with its way back to free roaming.
    auto* missionGo = MakeImage("OwMissionCompPanel", canvas, {0, 0, kCanvasWidth, kCanvasHeight}, kPanel);
    missionGo->gameObject()->SetActive(false);
    auto* mission = RewardPanel<OWMissionComplete>(missionGo->gameObject(), "MISSION COMPLETE");
    missionGo->gameObject()->AddComponent<BannerHideShow>();
    mission->Mrec = missionGo->gameObject()->AddComponent<MrecBannerHandler>();
    // A child of allButtons, so it stays hidden with that group. It is added to the focus list
    // after the claim button, which keeps the claim first.
    Button* endMission = UiButton(
        "EndMissionBackToOW", mission->allButtons.get()->transform(), {760, 820, 400, 120}, ui,
        [](UiManager& u) { u.EndMissionBackToOW(); }, "CONTINUE");
    if (auto* block = missionGo->gameObject()->GetComponent<BlockingPanel>())
        block->defaultFocus.push_back(endMission);
    ui->OwMissionCompPanel = mission;
}
}  // namespace content
