// The shop and the store: counting watched adverts per item, what each item
// pays, the car prize, the free coins and gems, and the shop's product file.
#include <string>
#include <vector>

#include "ads/Data.h"
#include "content/ShopCatalogue.h"
#include "core/PrefsManager.h"
#include "menu/ShopManager.h"
#include "menu/StoreScipt.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
// The fixture builds a shop by hand: seven counter texts, two hidden panels and six products.
// Product slots count from 0 and items from 1, so slot 2 (3000 coins) is what item 3 pays. Item 7
// has no slot, because its prize is the car.
class ShopTest : public EngineTest {
protected:
    ShopManager* shop = nullptr;
    void SetUp() override {
        // The scope covers the creation and the wiring alike, so the shop's fields are filled
        // before it closes at the end of SetUp.
        BuildScope scope;
        auto* panel = ctx.Create("shop");
        shop = panel->AddComponent<ShopManager>();
        for (auto* t :
             {&shop->add1, &shop->add2, &shop->add3, &shop->add4, &shop->add5, &shop->add6, &shop->add7})
            *t = ctx.Create("count", panel->transform())->AddComponent<Text>();
        shop->carClaimedPanel = Hidden("carClaimed");
        shop->paidPanel = Hidden("paid");
        // No field of the shop is given this text; it can only be reached as a child of the paid
        // panel, so it has to hang there.
        ctx.Create("message", shop->paidPanel.get()->transform())->AddComponent<Text>();
        using C = ShopProduct::Currency;
        shop->products = {{C::Coins, 100}, {C::Gems, 2},  {C::Coins, 3000},
                          {C::Gems, 4},    {C::Coins, 5}, {C::Gems, 6}};
    }
    GameObject* Hidden(const char* name) {
        auto* go = ctx.Create(name);
        go->SetActive(false);
        return go;
    }
    // The item's button, then the video it asks for pays.
    void Watch(int item) {
        // The order matters: the item is selected first, the video is asked for next, and only the
        // watched callback counts. RewardedAdWatched takes no argument, so the type checked in
        // between shows that the request was the shop's; the store's videos leave 2 or 3 there.
        shop->caseNo(item);
        shop->ShopVideo();
        EXPECT_EQ(Data::AdType, 14);
        Data::RewardedAdWatched();
    }
    std::string Counter(int item) const {
        const Ref<Text>* counters[] = {&shop->add1, &shop->add2, &shop->add3, &shop->add4,
                                       &shop->add5, &shop->add6, &shop->add7};
        // Items run from 1 to 7, hence the shift by one; 0 or 8 would read outside the array.
        return counters[item - 1]->get()->text;
    }
};

TEST_F(ShopTest, EachWatchedAdvertCountsAndAnItemPaysWhenItsCountComesRound) {
    struct Case {
        int item;
        int carried;  // stored count before the first advert
        // One entry per advert, so the length of the list is also the number of adverts watched in
        // the row.
        std::vector<std::string> shown;
        int gold, gems;  // paid in all
        bool car;
    };
    // Item n pays on its nth advert and starts again from 0. Item 2 over four adverts comes round
    // twice, 2 gems each time, which makes 4. With 7 carried into item 3 the next advert makes 8,
    // past the target of 3: it pays 3000 once and the count drops to 0.
    const Case cases[] = {
        {1, 0, {"0/1", "0/1", "0/1"}, 300, 0, false},
        {3, 0, {"1/3", "2/3", "0/3"}, 3000, 0, false},
        {2, 0, {"1/2", "0/2", "1/2", "0/2"}, 0, 4, false},
        {3, 7, {"0/3"}, 3000, 0, false},  // a count past its target still comes round
        {7, 0, {"1/7", "2/7", "3/7", "4/7", "5/7", "6/7", "0/7"}, 0, 0, true},
        {7, 9, {"0/7"}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The rows share one shop, so the saved balances, counts and car are wiped here. The
        // panel's visibility is not in the save and is hidden separately.
        ctx.store().DeleteAll();
        Show(shop->carClaimedPanel, false);
        PrefsManager::SetShopAdds(c.item, c.carried);
        for (const std::string& expected : c.shown) {
            Watch(c.item);
            EXPECT_EQ(Counter(c.item), expected);
            // std::stoi stops at the slash, so "2/3" gives 2 and the shown text is checked against
            // the saved count.
            EXPECT_EQ(PrefsManager::ShopAdds(c.item), std::stoi(expected));
        }
        EXPECT_EQ(PrefsManager::CurrentGold(), c.gold);
        EXPECT_EQ(PrefsManager::CurrentGems(), c.gems);
        EXPECT_EQ(PrefsManager::ShopCase(), c.item);
        // Winning the car has to set two separate records, the player's and the garage's; in the
        // other rows both stay 0.
        EXPECT_EQ(PrefsManager::GetPlayerState(ShopManager::kPrizeCar), c.car ? 1 : 0);
        EXPECT_EQ(PrefsManager::GarageCarState(ShopManager::kPrizeCar), c.car ? 1 : 0);
        EXPECT_EQ(shop->carClaimedPanel.get()->activeSelf(), c.car);
    }
}

TEST_F(ShopTest, OnlyAPaidVideoCountsAndOnlyForTheSelectedItem) {
    ctx.Frames(1);  // enabled: every counter from the save
    EXPECT_EQ(Counter(4), "0/4");
    shop->caseNo(4);
    shop->ShopVideo();  // asked for, not watched
    EXPECT_EQ(PrefsManager::ShopAdds(4), 0);
    EXPECT_EQ(Counter(4), "0/4");
    Data::RewardedAdWatched();
    EXPECT_EQ(Counter(4), "1/4");
    for (int k : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(PrefsManager::ShopAdds(k), 0) << k;

    // No item selected: a video for the shop counts nowhere.
    shop->CaseX = 0;
    // shop() is called directly, with CaseX just below the first item and then, as 8, just above
    // the last.
    shop->shop();
    shop->CaseX = 8;
    shop->shop();
    EXPECT_EQ(PrefsManager::ShopAdds(4), 1);
    // Item 4 has one advert of its four, so nothing is due yet, and the two calls without an item
    // must not pay either.
    EXPECT_EQ(PrefsManager::CurrentGold() + PrefsManager::CurrentGems(), 0);

    // The counters come back from the save when the shop opens again.
    PrefsManager::SetShopAdds(6, 5);
    // Switching the object off and on enables the shop again, and that is when the 5 written
    // straight to the save should reach the text.
    shop->gameObject()->SetActive(false);
    shop->gameObject()->SetActive(true);
    EXPECT_EQ(Counter(6), "5/6");
}

TEST_F(EngineTest, TheStoresVideosPayCoinsAndGemsAndItShowsTheBalances) {
    StoreScipt* store = nullptr;
    {
        BuildScope scope;
        store = ctx.Create("store")->AddComponent<StoreScipt>();
        store->goldCongrats = ctx.Create("gold");
        store->gemsCongrats = ctx.Create("gems");
        store->goldText = ctx.Create("goldText")->AddComponent<Text>();
        store->gemsText = ctx.Create("gemsText")->AddComponent<Text>();
    }
    // Both panels start hidden, so finding one active later proves that its reward opened it.
    for (auto* go : {store->goldCongrats.get(), store->gemsCongrats.get()}) go->SetActive(false);
    PrefsManager::SetCurrentGold(2500);
    store->FreeGold();
    EXPECT_EQ(Data::AdType, 2);
    Data::RewardedAdWatched();
    // The video adds 10000 to the 2500 already there; starting above zero shows that the balance
    // is added to, not replaced.
    EXPECT_EQ(PrefsManager::CurrentGold(), 12500);
    EXPECT_TRUE(store->goldCongrats.get()->activeSelf());
    store->FreeGems();
    EXPECT_EQ(Data::AdType, 3);
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::CurrentGems(), 50);
    EXPECT_TRUE(store->gemsCongrats.get()->activeSelf());
    // The balances are read after a frame has run. 12500 is shortened to "12.5K", while 50 is
    // shown as it is.
    ctx.Frames(1);
    EXPECT_EQ(store->goldText.get()->text, "12.5K");
    EXPECT_EQ(store->gemsText.get()->text, "50");
}

TEST(ShopProducts, TheFileListsWhatItemsOneToSixPay) {
    std::vector<ShopProduct> read;
    std::string error;
    ASSERT_TRUE(content::LoadShopProducts(read, error)) << error;
    ASSERT_EQ(read.size(), 6u);
    for (const ShopProduct& p : read) EXPECT_GT(p.amount, 0);

    // The list is left open after item 5, so that each case can add its own ending and close the
    // brackets.
    const std::string items =
        R"("items": [{"item": 1, "coins": 1}, {"item": 2, "gems": 2}, {"item": 3, "coins": 3},
                                            {"item": 4, "coins": 4}, {"item": 5, "coins": 5})";
    struct Case {
        const char* what;
        std::string text;
        // Only a part of the expected message, which is searched for in the error.
        const char* error;  // null: reads
    };
    const Case cases[] = {
        {"all six, in any order, with a comment", "// shop\n{" + items + R"(, {"item": 6, "gems": 60}]})",
         nullptr},
        {"not JSON", "{items", "not a JSON object"},
        {"no items", "{}", "needs \"items\""},
        {"an item missing", "{" + items + "]}", "has no item 6"},
        {"an item twice", "{" + items + R"(, {"item": 5, "gems": 6}, {"item": 6, "gems": 6}]})",
         "listed twice"},
        {"item 7", "{" + items + R"(, {"item": 7, "gems": 6}]})", "\"item\" must be from 1 to 6"},
        {"both currencies", "{" + items + R"(, {"item": 6, "gems": 6, "coins": 1}]})", "one of \"coins\" or"},
        {"neither", "{" + items + R"(, {"item": 6}]})", "one of \"coins\" or"},
        {"nothing paid", "{" + items + R"(, {"item": 6, "gems": 0}]})", "\"gems\" must be from 1"},
        {"a fraction", "{" + items + R"(, {"item": 6, "coins": 2.5}]})", "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ShopProduct> products;
        error.clear();
        const bool ok = content::ParseShopProducts(c.text, products, error);
        if (!c.error) {
            ASSERT_TRUE(ok) << error;
            // The list is ordered by item whatever the order in the file: index 1 is item 2, index
            // 5 is item 6.
            EXPECT_EQ(products[1].currency, ShopProduct::Currency::Gems);
            EXPECT_EQ(products[5].amount, 60);
            EXPECT_EQ(products[3].amount, 4);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(products.empty()) << "nothing is half read";
        }
    }
}
}  // namespace
