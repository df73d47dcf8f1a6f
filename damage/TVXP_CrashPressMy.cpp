#include "damage/TVXP_CrashPressMy.h"

#include "platform/Log.h"

void TVXP_CrashPressMy::Start() { NOT_BUILT(); }
void TVXP_CrashPressMy::FixedUpdate() { NOT_BUILT(); }
void TVXP_CrashPressMy::CalculateForceToApply() { NOT_BUILT(); }
void TVXP_CrashPressMy::CreateHinge() { NOT_BUILT(); }
void TVXP_CrashPressMy::AttachHinge(Rigidbody* hingeRigid) { NOT_BUILT(); }
void TVXP_CrashPressMy::Reset() { NOT_BUILT(); }
