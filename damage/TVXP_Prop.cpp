/*
 * Puts the prop's body to sleep on each enable; a prop without one is left alone.
 */
#include "damage/TVXP_Prop.h"

#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"

void TVXP_Prop::OnEnable() {
    if (auto* body = GetComponent<Rigidbody>()) body->Sleep();
}
