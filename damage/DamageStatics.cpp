#include "damage/DamageStatics.h"

#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"

// Cars and props start from their own fields; only the loose-piece budget and
// the tally of what was broken are shared.
void ResetDamageStatics() {
    PieceBudget::Reset();
    DestructionCount::Reset();
}
