// The shop (seven items paid in adverts) and the store (free coins or gems
// for a video): both take the whole screen over the main one.
#include <string>
#include <vector>

#include "content/ShopCatalogue.h"
#include "content/cars/SpecialCars.h"
#include "content/scenes/MenuScreens.h"
#include "menu/MainMenuManager.h"
#include "menu/ShopManager.h"
#include "menu/StoreScipt.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace content {
namespace {
// Anything that isn't Coins is captioned as gems, so a third currency would need its own branch
// here.
std::string ProductCaption(const ShopProduct& p) {
    return std::to_string(p.amount) + (p.currency == ShopProduct::Currency::Coins ? " coins" : " gems");
}
}  // namespace

// The panel is handed to the menu and carries its own ShopManager. The products are loaded before
// the item loop because the captions are read from them while the buttons are made.
void BuildShopScreen(Transform* c, MainMenuManager* menu) {
    auto* panel = Panel("ShopPanel", c, {0, 0, kCanvasWidth, kCanvasHeight}, kPanel);
    menu->shopPanel = panel;
    Transform* s = panel->transform();
    auto* shop = panel->AddComponent<ShopManager>();
    std::string error;
    // A failed load is logged and building goes on, so the screen and its Back button still
    // appear.
    if (!LoadShopProducts(shop->products, error)) Debug::LogError(error + "; the shop's items pay nothing");

    TitleBar(s, "SHOP");
    MakeText("About", s, {260, 140, 1400, 60},
             "Every item costs videos: watch them and it is yours, again and again.", 32);
    // Addresses of the manager's seven separate counter fields, so that the loop can fill them by
    // index: item k goes to counters[k - 1].
    Ref<Text>* counters[] = {&shop->add1, &shop->add2, &shop->add3, &shop->add4,
                             &shop->add5, &shop->add6, &shop->add7};
    // The index is checked against the catalogue first, so a shorter car list gives the neutral
    // name instead of a read past its end.
    const std::string prizeCar = ShopManager::kPrizeCar < static_cast<int>(GameCars().size())
                                     ? GameCars()[ShopManager::kPrizeCar].name
                                     : "A car";
    for (int k = 1; k <= 7; ++k) {
        // Four items on the first row, three on the second.
        const int col = k <= 4 ? k - 1 : k - 5;
        // Items are 400 wide and 440 apart. Item 4 has col 3 and x = 100 + 1320 = 1420; item 5
        // starts the second row with col 0 and x = 320. Both rows are centred on x = 960.
        const float x = (k <= 4 ? 100.0f : 320.0f) + col * 440.0f, y = k <= 4 ? 230.0f : 600.0f;
        // The button's callback keeps a Ref rather than the bare pointer, and tests it on each
        // press in case the manager has gone. The item number is copied, so each button keeps its
        // own.
        Ref<ShopManager> ref = shop;
        const int item = k;
        // ShopVideo takes no argument, so caseNo tells the manager which item was pressed before
        // the video is asked for.
        auto* b = Btn("caseNo" + std::to_string(k), s, {x, y, 400, 330}, "", [ref, item] {
            if (auto* m = ref.get()) {
                m->caseNo(item);
                m->ShopVideo();
            }
        });
        if (k == 7) b->gameObject()->GetComponent<Image>()->color = Color(0.35f, 0.2f, 0.1f, 0.95f);
        Transform* t = b->transform();
        // Item 7 shows the prize car and never reads the product list. Items 1 to 6 read entry k -
        // 1, and a list that is too short leaves the caption blank.
        const std::string what = k == 7 ? prizeCar
                                 : static_cast<size_t>(k) <= shop->products.size()
                                     ? ProductCaption(shop->products[static_cast<size_t>(k - 1)])
                                     : "";
        MakeText("Product", t, {20, 40, 360, 120}, what, 44);
        // The item's number is also its price: item 3 reads "3 videos" and its counter starts at
        // "0/3".
        MakeText("Cost", t, {20, 170, 360, 50}, std::to_string(k) + (k == 1 ? " video" : " videos"), 30);
        *counters[k - 1] = MakeText("Count", t, {20, 230, 360, 80}, "0/" + std::to_string(k), 48);
    }
    Btn("BackFromShop", s, {40, 960, 300, 100}, "Back", Call(menu, &MainMenuManager::BackFromShop));
    shop->paidPanel = Popup("ShopPaid", s, "");
    shop->carClaimedPanel = Popup("CarClaimed", s, prizeCar + " is yours: find it in the garage.");
}

// The StoreScipt is added before the title bar because the bar is given the addresses of its two
// balance texts.
void BuildStoreScreen(Transform* c, MainMenuManager* menu) {
    auto* panel = Panel("StorePanel", c, {0, 0, kCanvasWidth, kCanvasHeight}, kPanel);
    menu->storePanel = panel;
    Transform* s = panel->transform();
    auto* store = panel->AddComponent<StoreScipt>();
    TitleBar(s, "STORE", &store->goldText, &store->gemsText);
    struct Offer {
        const char* op;
        float x;
        const char* what;
        Color color;
        void (StoreScipt::*call)();
    };
    // The amounts here are captions only: a press calls the row's method without passing one. The
    // two popups below repeat them, so a changed amount must be changed in each place.
    const Offer offers[] = {{"FreeGold", 360, "10000 coins", kGold, &StoreScipt::FreeGold},
                            {"FreeGems", 1060, "50 gems", kGem, &StoreScipt::FreeGems}};
    for (const Offer& o : offers) {
        auto* b = Btn(o.op, s, {o.x, 300, 500, 460}, "", Call(store, o.call));
        Transform* t = b->transform();
        // Making one side a std::string compares the characters rather than two pointers. Any row
        // not named "FreeGold" gets the gem icon.
        MakeImage("Icon", t, {190, 60, 120, 120}, o.color, o.op == std::string("FreeGold") ? "coin" : "gem");
        MakeText("Amount", t, {20, 220, 460, 90}, o.what, 56);
        MakeText("Free", t, {20, 330, 460, 80}, "FREE: watch a video", 34);
    }
    Btn("BackFromStore", s, {40, 960, 300, 100}, "Back", Call(menu, &MainMenuManager::BackFromStore));
    store->goldCongrats = Popup("StoreGoldCongrats", s, "+10000 coins");
    store->gemsCongrats = Popup("StoreGemsCongrats", s, "+50 gems");
}
}  // namespace content
