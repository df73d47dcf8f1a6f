/*
 * Lists loose pieces in the order they were added and retires the oldest ones that aren't held to
 * make room under a cap. Add and Live prune first, so pieces that were destroyed or hidden
 * elsewhere take up no room.
 */
#include "damage/PieceBudget.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Settings.h"

namespace {
const StaticReset kStatics([] { PieceBudget::Reset(); });
}  // namespace

int PieceBudget::Cap() {
    if (cap > 0) return cap;
    const double setting = Settings::GetDouble("destruction.livePieceCap", kDefaultCap);
    // The fraction is cut off: 2.9 gives 2, while 0.5 gives the default of 160.
    return setting >= 1 ? static_cast<int>(setting) : kDefaultCap;
}

void PieceBudget::Prune() {
    std::erase_if(pieces_, [](const Entry& e) {
        GameObject* go = e.piece.get();
        return !go || go->destroyPending() || !go->activeInHierarchy();
    });
}

void PieceBudget::Retire(GameObject* piece) {
    piece->SetActive(false);
    // The piece is already inactive here, so the search has to include inactive objects.
    for (auto* rb : piece->GetComponentsInChildren<Rigidbody>(true)) Object::Destroy(rb);
    ++retired_;
}

void PieceBudget::Add(GameObject* piece) {
    if (!piece) return;
    Prune();
    for (const Entry& e : pieces_)
        if (e.piece.get() == piece) return;
    const int limit = Cap();
    // Oldest first; held ones stay whatever the count.
    for (auto it = pieces_.begin(); static_cast<int>(pieces_.size()) >= limit && it != pieces_.end();) {
        if (it->held) {
            ++it;
            continue;
        }
        // Read before erase drops the entry that holds it.
        GameObject* old = it->piece.get();
        it = pieces_.erase(it);
        Retire(old);
    }
    // At a cap of 160 with 160 listed, one has gone and this restores 160; if all are held, the
    // list grows to 161.
    pieces_.push_back({piece, false});
    mostLive_ = std::max(mostLive_, static_cast<int>(pieces_.size()));
}

void PieceBudget::Hold(GameObject* piece, bool held) {
    for (Entry& e : pieces_)
        if (e.piece.get() == piece) e.held = held;
}

int PieceBudget::Live() {
    Prune();
    return static_cast<int>(pieces_.size());
}

void PieceBudget::Reset() {
    cap = 0;
    pieces_.clear();
    mostLive_ = 0;
    retired_ = 0;
}
