#pragma once
// Procedural meshes for cars and simple props: a car body with a cabin (dense
// enough for dents to show), a wheel, and a plain box.
#include <memory>

#include "platform/Math.h"

class Mesh;

// A car body centred on x and z with its floor at y = 0: a rounded lower body
// and a tapered cabin, about `cell` metres between vertices. `size` is
// width, height, length. Marked dynamic, with normals and bounds.
std::shared_ptr<Mesh> MakeCarBodyMesh(Vector3 size, float cell = 0.1f);

// A wheel: a cylinder round the x axis, centred on the origin.
std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int segments = 24);

// An axis-aligned box of the given size centred on the origin.
std::shared_ptr<Mesh> MakeBoxMesh(Vector3 size);
