/*
 * Turns camObj about its y axis by speed degrees per second at full axis.
 */
#include "camera/CamRotateSimple.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void CamRotateSimple::Update() {
    if (auto* t = camObj.get())
        t->Rotate(Vector3(0, Input::GetAxis("Horizontal") * speed * Time::deltaTime, 0));
}
