/*
 * Each frame turns two stored viewport points into world positions and moves the cubes there, so
 * they follow the camera.
 */
#include "level/SetColliders.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

void SetColliders::Update() {
    auto* cam = Camera.get();
    if (!cam) return;
    cubePos = cam->ViewportToWorldPoint(viewPort);
    cubePos1 = cam->ViewportToWorldPoint(viewPort1);
    if (auto* c = cube.get()) c->transform()->SetPosition(cubePos);
    if (auto* c = cube1.get()) c->transform()->SetPosition(cubePos1);
}
