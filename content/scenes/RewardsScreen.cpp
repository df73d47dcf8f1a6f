// The rewards panel: an overview, then the calendar's timed reward and the
// promotions, whose pop-ups open over it.
#include <string>
#include <vector>

#include "content/scenes/MenuScreens.h"
#include "menu/MobileReward.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/widgets/RewardCalendar.h"
#include "platform/widgets/TimedRewardView.h"

namespace content {
// The list is built on the first call and kept until the program ends, so callers may hold the
// reference. Its order is the order the calendar receives.
const std::vector<TimedGift>& TimedGifts() {
    static const std::vector<TimedGift> gifts = {
        {"gems", 25}, {"coins", 2500}, {"gems", 50}, {"coins", 5000}};
    return gifts;
}

// In seconds: 4 * 3600 = 14400. The overview tile divides by 3600 in whole numbers, so an interval
// of 5400 would be shown as 1 hour.
long long TimedGiftInterval() { return 4 * 3600; }

namespace {
// Clear of the main screen's play button and the banner below it.
constexpr Rect kPanelRect{310, 95, 1300, 740};

// A page covers the whole panel from its corner, so positions on a page and on the panel are the
// same, and pages lie on top of one another; only one should be active at a time.
GameObject* Page(const std::string& name, Transform* panel, const std::string& title) {
    auto* page = MakeWidget(name, panel, {0, 0, kPanelRect.width, kPanelRect.height});
    MakeText("Title", page->transform(), {0, 25, kPanelRect.width, 90}, title, 60);
    MakeImage("Stripe", page->transform(), {0, 120, kPanelRect.width, 8}, kAccent);
    return page;
}

// A tile with a heading and a line about it, and the button that acts on it.
void Tile(Transform* page, Rect rect, const std::string& heading, const std::string& about,
          const std::string& op, const std::string& label, std::function<void()> fn) {
    // The op string names both the tile and its button, so it should differ between the tiles of a
    // page.
    auto* tile = MakeImage(op + "Tile", page, rect, Color(0.18f, 0.2f, 0.26f), "tile")->transform();
    MakeText("Heading", tile, {0, 25, rect.width, 70}, heading, 44);
    MakeText("About", tile, {20, 100, rect.width - 40, 120}, about, 30);
    // The button is centred and kept 30 above the tile's bottom edge: on a 380 by 440 tile it sits
    // at 20, 300. The text above it ends at 220, so a tile needs a height of at least 360.
    Btn(op, tile, {rect.width / 2 - 170, rect.height - 140, 340, 110}, label, std::move(fn), 40)
        ->gameObject()
        ->GetComponent<Image>()
        ->color = kAccent;
}
}  // namespace

// The offers call straight into the controllers in promos, so BuildPromotions has to run first.
// The calendar may be null: the panel is still built, but its list is not filled and the claim
// button does nothing.
MobileReward* BuildRewardsPanel(Transform* c, RewardCalendar* calendar, const Promotions& promos) {
    auto* panel = Panel("RewardsPanel", c, kPanelRect, kDialog);
    auto* rewards = panel->AddComponent<MobileReward>();
    Transform* p = panel->transform();
    const float w = kPanelRect.width, h = kPanelRect.height;
    // The button starts at 740 - 130 = 610, just under the tiles, which end at 165 + 440 = 605.
    // The lambda captures locals by reference, so it must not outlive this function.
    auto back = [&](Transform* page, const char* label) {
        Btn("Back", page, {w / 2 - 150, h - 130, 300, 100}, label, Call(rewards, &MobileReward::Back), 40);
    };

    auto* overview = Page("Overview", p, "REWARDS");
    // The numbers 1, 2 and 3 passed by these tiles match the places of the timed, offers and
    // advert pages in VehiclePanels, where the overview is 0.
    Tile(overview->transform(), {50, 165, 380, 440}, "FREE GIFT",
         "Coins or gems, free every " + std::to_string(TimedGiftInterval() / 3600) + " hours.",
         "ShowVehiclePanel1", "OPEN", Call(rewards, &MobileReward::ShowVehiclePanel, 1));
    Tile(overview->transform(), {460, 165, 380, 440}, "VIDEO OFFERS", "Watch videos: every car, every level.",
         "ShowVehiclePanel2", "OPEN", Call(rewards, &MobileReward::ShowVehiclePanel, 2));
    Tile(overview->transform(), {870, 165, 380, 440}, "NO ADVERTS",
         "Watch videos and adverts are gone for good.", "ShowVehiclePanel3", "OPEN",
         Call(rewards, &MobileReward::ShowVehiclePanel, 3));
    back(overview->transform(), "Close");

    auto* timed = Page("TimedReward", p, "FREE GIFT");
    Transform* t = timed->transform();
    auto* view = timed->AddComponent<TimedRewardView>();
    view->calendar = calendar;
    if (calendar) {
        // Cleared first, so building the panel again for the same calendar replaces the gifts and
        // does not add them twice.
        calendar->timedRewards.clear();
        for (const TimedGift& g : TimedGifts()) calendar->timedRewards.push_back({g.unit, g.amount});
        calendar->timedIntervalSeconds = TimedGiftInterval();
    }
    MakeImage("Gift", t, {560, 150, 180, 140}, kGold, "gift");
    view->rewardText = MakeText("Reward", t, {0, 300, w, 80}, "", 64);
    view->countdownText = MakeText("Countdown", t, {0, 385, w, 50}, "", 38);
    view->claimedText = MakeText("Claimed", t, {0, 440, w, 45}, "", 34);
    {
        // The click holds a Ref and checks it, which covers both a null calendar and one destroyed
        // after the panel was built.
        Ref<RewardCalendar> cal = calendar;
        auto* claim = Btn(
            "ClaimTimed", t, {w / 2 - 200, 495, 400, 105}, "CLAIM",
            [cal] {
                if (auto* k = cal.get()) k->ClaimTimed();
            },
            48);
        claim->gameObject()->GetComponent<Image>()->color = kAccent;
        view->claimButton = claim;
    }
    back(t, "Back");

    auto* offers = Page("VideoOffers", p, "VIDEO OFFERS");
    Tile(offers->transform(), {90, 165, 540, 440}, "ALL CARS",
         "Every car in the game is yours after a few videos.", "OpenCarsPromo", "SEE OFFER",
         Call(promos.cars, &UnlockAllCarsController::OpenCarsPromo));
    Tile(offers->transform(), {670, 165, 540, 440}, "ALL LEVELS", "Every career and demolition level opens.",
         "OpenLevelsPromo", "SEE OFFER", Call(promos.levels, &UnlockAllLevelsController::OpenLevelsPromo));
    back(offers->transform(), "Back");

    auto* noAds = Page("NoAdverts", p, "NO ADVERTS");
    Tile(noAds->transform(), {330, 165, 640, 440}, "PLAY WITHOUT ADVERTS",
         "No advert breaks your game again; the videos you choose still pay.", "OpenRemoveAdsPromo",
         "SEE OFFER", Call(promos.removeAds, &RemoveAllAdsController::OpenRemoveAdsPromo));
    back(noAds->transform(), "Back");

    // Keep this order in step with the numbers the overview tiles pass; moving a page here changes
    // which one a tile opens.
    rewards->VehiclePanels = {overview, timed, offers, noAds};
    // The overview is left out of this loop, so it is the page showing when the panel first opens.
    for (GameObject* page : {timed, offers, noAds}) page->SetActive(false);
    return rewards;
}
}  // namespace content
