#include "camera/CameraMove.h"

#include "platform/Log.h"

void CameraMove::Awake() { NOT_BUILT(); }
void CameraMove::OnEnable() { NOT_BUILT(); }
void CameraMove::Start() { NOT_BUILT(); }
void CameraMove::FixedUpdate() { NOT_BUILT(); }
void CameraMove::Update() { NOT_BUILT(); }
void CameraMove::OnGUI() { NOT_BUILT(); }
void CameraMove::setRotate(Vector3 rotate) { NOT_BUILT(); }
void CameraMove::setResetView(bool b) { NOT_BUILT(); }
void CameraMove::SetAngle(float angleY) { NOT_BUILT(); }
void CameraMove::ChangeAngleCam(int mode) { NOT_BUILT(); }
void CameraMove::careerModeCameraSetting() { NOT_BUILT(); }
void CameraMove::PullEffect(bool pull) { NOT_BUILT(); }
void CameraMove::SetFade() { NOT_BUILT(); }
void CameraMove::DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 dir) { NOT_BUILT(); }
void CameraMove::StopDecroche(bool fade) { NOT_BUILT(); }
void CameraMove::OnCarBlast() { NOT_BUILT(); }

Vector3 CameraMove::FreePosition() {
    NOT_BUILT();
    return {};
}

Routine CameraMove::DisableCarController() {
    NOT_BUILT();
    co_return;
}
