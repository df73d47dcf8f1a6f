/*
 * Fires the animator's "Open" trigger when a collider tagged "Player" enters; without an Animator
 * nothing happens.
 */
#include "missions/ManageParkingGate.h"

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void ManageParkingGate::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("Open");
}
