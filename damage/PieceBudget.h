#pragma once
// One budget for every piece set loose in play (flying bricks, fragments,
// shards, wall copies, loose props): when a new one would pass the cap, the
// oldest loose piece goes (hidden, its bodies removed). Pieces that go by
// themselves (destroyed or hidden) leave the count at once. Standing walls'
// bricks are not loose and never counted.
#include <vector>

#include "platform/Object.h"

class GameObject;

class PieceBudget {
public:
    // Used when the setting "destruction.livePieceCap" is missing or below 1.
    static constexpr int kDefaultCap = 160;
    // Above 0 it overrides the setting (tests, benchmarks); 0 reads the setting.
    static inline int cap = 0;

    // The cap in force.
    static int Cap();
    // Counts a piece set loose; sends older ones away to make room.
    static void Add(GameObject* piece);
    // A held piece counts but is never sent away (a cannon's walls while its shot runs).
    static void Hold(GameObject* piece, bool held);
    // Loose pieces in play now, and the most there were at once since the last reset.
    static int Live();
    static int MostLive() { return mostLive_; }
    // Pieces sent away to make room, since the last reset.
    static int Retired() { return retired_; }
    static void Reset();

private:
    struct Entry {
        Ref<GameObject> piece;
        bool held = false;
    };
    static void Prune();
    static void Retire(GameObject* piece);
    static inline std::vector<Entry> pieces_;
    static inline int mostLive_ = 0;
    static inline int retired_ = 0;
};
