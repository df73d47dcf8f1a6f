#pragma once
// The shop: seven items, item k costing k adverts; items 1 to 6 pay their
// product each time their count comes round, the seventh grants a car.
#include <vector>

#include "platform/Component.h"

class GameObject;
class Text;

// What an item pays when its count comes round.
struct ShopProduct {
    enum class Currency { Coins, Gems } currency = Currency::Coins;
    int amount = 0;
};

class ShopManager : public Behaviour {
public:
    static inline Ref<ShopManager> Instance;
    // The car the seventh item grants.
    static constexpr int kPrizeCar = 4;

    // Advert counters of items 1 to 7.
    Ref<Text> add1;
    Ref<Text> add2;
    Ref<Text> add3;
    Ref<Text> add4;
    Ref<Text> add5;
    Ref<Text> add6;
    Ref<Text> add7;
    Ref<GameObject> carClaimedPanel;
    // Shown when an item pays its product.
    Ref<GameObject> paidPanel;
    // What items 1 to 6 pay, item 1 first (scene data).
    std::vector<ShopProduct> products;
    // The selected item, 1 to 7.
    int CaseX = 0;
    int startCount = 0;
    int addCounts = 0;

    void Awake() override;
    void OnEnable() override;

    void checkAdds();
    void caseNo(int x);
    // Counts one advert for the selected item; the reward of its video.
    void shop();
    // The item buttons: asks for the video whose reward counts for the selected item.
    void ShopVideo();

private:
    Text* CounterOf(int item) const;
    void Pay(int item);
};
