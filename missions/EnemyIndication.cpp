/*
 * Drives the life bar's fill for whoever reaches it through the shared instance.
 */
#include "missions/EnemyIndication.h"

#include "platform/Engine.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { EnemyIndication::instance.reset(); });
}  // namespace

void EnemyIndication::Awake() { instance = this; }

// Takes life lost: 0.25 fills 0.75, where SetHealth would fill 0.25.
void EnemyIndication::SetLifeValue(float life) {
    if (auto* bar = Life.get()) bar->fillAmount = 1 - life;
}

void EnemyIndication::SetHealth(float life) {
    if (auto* bar = Life.get()) bar->fillAmount = life;
}
