/*
 * Counts watched adverts per shop item and pays when an item's count comes round. caseNo selects
 * the item, ShopVideo asks for the video, and shop then counts it for whatever CaseX holds at that
 * moment. The counts live in the stored preferences; startCount and addCounts hold the figures
 * last worked out.
 */
#include "menu/ShopManager.h"

#include <string>

#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { ShopManager::Instance.reset(); });
}  // namespace

namespace {
constexpr int kShopVideo = 14;
}

void ShopManager::Awake() { Instance = this; }

void ShopManager::OnEnable() { checkAdds(); }

Text* ShopManager::CounterOf(int item) const {
    // Order matters: position k - 1 must hold item k's counter.
    const Ref<Text>* counters[] = {&add1, &add2, &add3, &add4, &add5, &add6, &add7};
    return item >= 1 && item <= 7 ? counters[item - 1]->get() : nullptr;
}

void ShopManager::checkAdds() {
    for (int k = 1; k <= 7; ++k)
        if (Text* t = CounterOf(k))
            t->text = std::to_string(PrefsManager::ShopAdds(k)) + "/" + std::to_string(k);
}

void ShopManager::caseNo(int x) {
    if (PrefsManager::ShopCase() != x) PrefsManager::SetShopCase(x);
    CaseX = x;
}

void ShopManager::shop() {
    if (CaseX >= 1 && CaseX <= 6) {
        const int a = PrefsManager::ShopAdds(CaseX);
        // At or past the last advert the count comes round, so a count from anywhere else strands nothing.
        const bool round = a >= CaseX - 1;
        // Item 3 goes 0, 1, 2 and pays on the third advert, back at 0; item 1 pays on every one.
        startCount = round ? 0 : a + 1;
        addCounts = CaseX;
        if (round) Pay(CaseX);
    } else if (CaseX == 7) {
        const int c = PrefsManager::ShopAdds(7);
        // Six already counted makes this the seventh advert, which grants the car instead of a
        // product.
        if (c >= 6) {
            startCount = 0;
            PrefsManager::SetGarageCarState(kPrizeCar, 1);
            PrefsManager::SetPlayerState(kPrizeCar);
            Show(carClaimedPanel, true);
        } else {
            startCount = c + 1;
        }
        addCounts = 7;
    } else {
        return;
    }
    if (Text* t = CounterOf(CaseX)) t->text = std::to_string(startCount) + "/" + std::to_string(addCounts);
    PrefsManager::SetShopAdds(CaseX, startCount);
}

void ShopManager::Pay(int item) {
    if (item < 1 || static_cast<size_t>(item) > products.size()) {
        Debug::LogWarning("shop item " + std::to_string(item) + " has no product; it pays nothing");
        return;
    }
    const ShopProduct& p = products[static_cast<size_t>(item - 1)];
    if (p.currency == ShopProduct::Currency::Coins)
        PrefsManager::AddGold(p.amount);
    else
        PrefsManager::AddGems(p.amount);
    if (auto* panel = paidPanel.get()) {
        // Looks through inactive children too, because the text is filled in before the panel
        // shows.
        if (auto* text = panel->GetComponentInChildren<Text>(true))
            text->text = "+" + std::to_string(p.amount) +
                         (p.currency == ShopProduct::Currency::Coins ? " coins" : " gems");
        panel->SetActive(true);
    }
}

void ShopManager::ShopVideo() {
    SoundManager::Click();
    // shop would count nothing for such a selection, so no video is asked for.
    if (CaseX < 1 || CaseX > 7) return;
    Data::RequestRewardedVideo(kShopVideo);
}
