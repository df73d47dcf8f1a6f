// The achievements screen: seven milestones with coin rewards claimed by hand
// and a badge of what waits; a second page of achievement flags.
#include <string>
#include <vector>

#include "content/cars/SpecialCars.h"
#include "content/scenes/MenuScreens.h"
#include "level/MoneyCounterAuto.h"
#include "menu/AchievementsManager.h"
#include "menu/Achivements.h"
#include "menu/MainMenuManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
namespace {
constexpr Color kTickGreen(0.18f, 0.55f, 0.28f, 1);

// Falls back to a label such as "car 3" when the car list is too short to hold that index. Only
// the upper end is tested, so callers must pass zero or more.
std::string CarName(int car) {
    const auto& cars = GameCars();
    return car < static_cast<int>(cars.size()) ? cars[static_cast<size_t>(car)].name
                                               : "car " + std::to_string(car);
}

struct Row {
    Transform* row;
    float width;
};

// A row with its description, what it pays and, at its right, a "not yet"
// line that the claim button or the tick covers.
Row MakeRow(Transform* page, int index, float y, const std::string& what, const std::string& pays) {
    // The index only names the row: milestones count from 1 to match their button names, flags
    // from 0.
    auto* row = MakeImage("Row" + std::to_string(index), page, {160, y, 1600, 86}, kBar)->transform();
    auto* text = MakeText("What", row, {30, 0, 1000, 86}, what, 34);
    text->alignment = TextAnchor::MiddleLeft;
    // An empty `pays` leaves out both the coin and the amount, as the flag rows do.
    if (!pays.empty()) {
        MakeImage("CoinIcon", row, {1040, 21, 44, 44}, kGold, "coin");
        MakeText("Pays", row, {1095, 0, 200, 86}, pays, 36)->alignment = TextAnchor::MiddleLeft;
    }
    MakeText("NotYet", row, {1310, 0, 270, 86}, "not yet", 30)->color = Color(1, 1, 1, 0.45f);
    return {row, 1600};
}

// Fills the same slot at the right of the row as the claim button and starts hidden, so a new row
// doesn't read as claimed.
GameObject* Tick(Transform* row) {
    auto* tick = MakeImage("Tick", row, {1310, 8, 270, 70}, kTickGreen, "tick");
    MakeText("Claimed", tick->transform(), {0, 0, 270, 70}, "CLAIMED", 32);
    tick->gameObject()->SetActive(false);
    return tick->gameObject();
}
}  // namespace

// Builds the whole panel once and hands its widgets to the `Achivements` and `AchievementsManager`
// components, which are given the claim buttons and ticks in row order.
void BuildAchievementsScreen(Transform* c, MainMenuManager* menu) {
    auto* panel = Panel("AchievementsPanel", c, {0, 0, kCanvasWidth, kCanvasHeight}, kPanel);
    menu->achievementsPanel = panel;
    Transform* s = panel->transform();

    auto* milestones = MakeWidget("Milestones", s, {0, 0, kCanvasWidth, kCanvasHeight});
    auto* screen = milestones->AddComponent<Achivements>();
    // The title bar takes the addresses of two of the screen's fields, so the component has to
    // exist before this call.
    TitleBar(s, "ACHIEVEMENTS", &screen->TotalAmounts, &screen->GemsText);
    auto* flags = MakeWidget("Challenges", s, {0, 0, kCanvasWidth, kCanvasHeight});
    flags->SetActive(false);

    // The two pages' tabs; the badge sits on the milestones' tab, so it shows from either page.
    Ref<GameObject> first = milestones, second = flags;
    // Each tab shows its own page and hides the other, so a click never leaves both open. The
    // handler outlives this function, so it captures the page references and the flag by value.
    auto tab = [&](const char* op, float x, const char* label, bool milestonesTab) {
        return Btn(
            op, s, {x, 130, 360, 90}, label,
            [first, second, milestonesTab] {
                Show(first, milestonesTab);
                Show(second, !milestonesTab);
            },
            40);
    };
    Button* milestonesTab = tab("ShowMilestones", 560, "Milestones", true);
    tab("ShowChallenges", 1000, "Challenges", false);
    auto* badge = MakeImage("AvaliableClaim", milestonesTab->transform(), {300, -20, 70, 70},
                            Color(0.9f, 0.2f, 0.2f), "badge");
    MakeText("Count", badge->transform(), {0, 0, 70, 70}, "0", 40);
    badge->gameObject()->SetActive(false);
    screen->AvaliableClaim = badge->gameObject();

    // The milestones, in the order and with the rewards the screen pays.
    struct Milestone {
        std::string what;
        int reward;
        // A pointer to the claim method lets one loop wire seven differently named methods.
        void (Achivements::*claim)();
    };
    // The position ties everything together: entry 0 becomes Row1, L1_Claim, Claim[0] and Tick[0].
    // The reward here only feeds the row's text; the button carries just the method.
    const Milestone table[] = {
        {"Open career level 5", 200, &Achivements::L1_Claim},
        {"Open career level 7", 300, &Achivements::L2_Claim},
        {"Own the " + CarName(2), 500, &Achivements::L3_Claim},
        {"Open career level 10", 1000, &Achivements::L4_Claim},
        {"Own the " + CarName(3), 500, &Achivements::L5_Claim},
        {"Open career level 15", 2000, &Achivements::L6_Claim},
        {"Open career level 20", 2000, &Achivements::L7_Claim},
    };
    Transform* m = milestones->transform();
    // The bound repeats the table's length, so a new entry needs both changed. Rows are 86 high at
    // a step of 96: the seventh starts at 826 and ends at 912, clear of the Back button at 960.
    for (int i = 0; i < 7; ++i) {
        const Milestone& ms = table[i];
        Row row = MakeRow(m, i + 1, 250.0f + i * 96, ms.what, std::to_string(ms.reward));
        auto* claim = Btn("L" + std::to_string(i + 1) + "_Claim", row.row, {1310, 8, 270, 70}, "CLAIM",
                          Call(screen, ms.claim), 34);
        claim->gameObject()->GetComponent<Image>()->color = kAccent;
        // Hidden at first, so the row reads "not yet" until the button is switched on.
        claim->gameObject()->SetActive(false);
        // One push to each list per row keeps a button and its tick at the same index.
        screen->Claim.push_back(claim->gameObject());
        screen->Tick.push_back(Tick(row.row));
    }

    // The coins of a claim count up here.
    auto* congrats = Panel("CongratulationPanel", s, {610, 330, 700, 420}, kDialog);
    MakeText("Title", congrats->transform(), {0, 30, 700, 80}, "CONGRATULATIONS!", 52);
    MakeImage("CoinIcon", congrats->transform(), {190, 150, 90, 90}, kGold, "coin");
    auto* counter = congrats->AddComponent<MoneyCounterAuto>();
    counter->rewardText = MakeText("Coins", congrats->transform(), {290, 140, 300, 110}, "0", 72);
    counter->rewardText.get()->alignment = TextAnchor::MiddleLeft;
    Btn("ClosePopup", congrats->transform(), {230, 290, 240, 100}, "OK", Hide(congrats), 40);
    screen->congurlationpanel = congrats;

    // Achievement flags: each opens from its own key; only the last has one the game writes.
    auto* manager = flags->AddComponent<AchievementsManager>();
    const std::string flagNames[] = {
        "Finish three missions",       "Escort the president and win the car chase",
        "Finish your first mission",   "Finish five missions",
        "Earn 5000 coins in missions", "Own the " + CarName(2)};
    // Unlike the milestones, one method serves all six rows and receives the row's index from 0,
    // so the order of the names decides which flag a button claims.
    for (int i = 0; i < 6; ++i) {
        Row row = MakeRow(flags->transform(), i, 250.0f + i * 96, flagNames[i], "");
        auto* claim = Btn("achievementClaimed" + std::to_string(i), row.row, {1310, 8, 270, 70}, "CLAIM",
                          Call(manager, &AchievementsManager::achievementClaimed, i), 34);
        claim->gameObject()->GetComponent<Image>()->color = kAccent;
        // This list takes the button itself, not its game object, and the button isn't hidden
        // here.
        manager->achievementsButton.push_back(claim);
        manager->claimed.push_back(Tick(row.row));
    }

    Btn("BackFromAchievements", s, {40, 960, 300, 100}, "Back",
        Call(menu, &MainMenuManager::BackFromAchievements));
}
}  // namespace content
