#include "damage/TVXP_CrashPress.h"

#include "platform/Log.h"

void TVXP_CrashPress::OnEnable() { NOT_BUILT(); }
void TVXP_CrashPress::FixedUpdate() { NOT_BUILT(); }
void TVXP_CrashPress::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
void TVXP_CrashPress::CreateHinge() { NOT_BUILT(); }
void TVXP_CrashPress::AttachHinge(Rigidbody* hingeRigid) { NOT_BUILT(); }
void TVXP_CrashPress::OnePunch() { NOT_BUILT(); }

Routine TVXP_CrashPress::CustomPress() {
    NOT_BUILT();
    co_return;
}

Routine TVXP_CrashPress::Punch() {
    NOT_BUILT();
    co_return;
}

void TVXP_CrashPress::Reset() { NOT_BUILT(); }
