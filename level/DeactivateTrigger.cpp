/*
 * Pays as soon as a tagged object enters, then a coroutine waits, centres the object over the
 * zone, and moves it to the zone's position before hiding it.
 */
#include "level/DeactivateTrigger.h"

#include "level/Rewardpanel.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

void DeactivateTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || !other.CompareTag(TargetTag)) return;
    if (auto* ui = UiManager::instance.get())
        if (auto* coins = ui->RewardCoin.get()) coins->SetValues(50);
    StartCoroutine(DeliverRoutine(other.gameObject()));
}

// The object is held by Ref because it may be destroyed during the wait or the tween; both look it
// up again before using it.
Routine DeactivateTrigger::DeliverRoutine(Ref<GameObject> delivered) {
    co_await wait_seconds(0.5f);
    GameObject* go = delivered.get();
    if (!go) co_return;
    const Vector3 zone = transform()->position();
    Transform* t = go->transform();
    // Only x and z jump; the height is kept, so the tween that follows is purely vertical.
    t->SetPosition(Vector3(zone.x, t->position().y, zone.z));
    DOMove(t, zone, 0.5f).OnComplete([delivered] {
        if (auto* g = delivered.get()) g->SetActive(false);
    });
}
