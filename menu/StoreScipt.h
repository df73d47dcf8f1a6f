#pragma once
// The store screen: balances, and free coins or gems for a rewarded video.
#include "platform/Component.h"

class GameObject;
class Text;

class StoreScipt : public Behaviour {
public:
    static inline Ref<StoreScipt> instance;
    // What one video pays at the store.
    static constexpr int kFreeGold = 10000;
    static constexpr int kFreeGems = 50;

    Ref<Text> goldText;
    Ref<Text> gemsText;
    Ref<GameObject> goldCongrats;
    Ref<GameObject> gemsCongrats;

    void Awake() override;
    void Update() override;

    void FreeGold();
    void StoreFreeGoldVideoWatched();
    void FreeGems();
    void StoreFreeGemsVideoWatched();
};
