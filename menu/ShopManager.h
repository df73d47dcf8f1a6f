#pragma once
// The shop: seven items, item k costing k adverts; the seventh grants a car.
#include "platform/Component.h"

class GameObject;
class Text;

class ShopManager : public Behaviour {
public:
    static inline Ref<ShopManager> Instance;

    // Advert counters of items 1 to 7.
    Ref<Text> add1;
    Ref<Text> add2;
    Ref<Text> add3;
    Ref<Text> add4;
    Ref<Text> add5;
    Ref<Text> add6;
    Ref<Text> add7;
    Ref<GameObject> carClaimedPanel;
    // The selected item, 1 to 7.
    int CaseX = 0;
    int startCount = 0;
    int addCounts = 0;

    void Awake() override;
    void OnEnable() override;

    void checkAdds();
    void caseNo(int x);
    // Counts one advert for the selected item.
    void shop();
};
