#pragma once
// Building blocks of the play scenes' worlds: boxes, ground in tiles, spawn
// points.
#include <string>

#include "platform/Math.h"

class GameObject;
class RectTransform;
class Transform;

namespace content {
// A static box with a collider and a renderer; `pos` is its centre.
GameObject* MakeBlock(const std::string& name, Transform* parent, Vector3 pos, Vector3 size, Color color,
                      int layer, Quaternion rot = Quaternion::identity());
// A box that is only seen: no collider (moving scenery, lights, blades).
GameObject* MakeDecor(const std::string& name, Transform* parent, Vector3 localPos, Vector3 size, Color color,
                      Quaternion localRot = Quaternion::identity());
// Sets the layer of an object and everything under it.
void SetLayerRecursively(GameObject* go, int layer);
// Flat ground, its top face at y = 0, in 100 m tiles (rays against one huge
// box come back centimetres off): `tilesX` by `tilesZ` tiles centred on `centre`.
GameObject* MakeGround(const std::string& name, Transform* parent, Vector3 centre, int tilesX, int tilesZ,
                       int layer);
// An empty marker object at a pose.
Transform* MakePoint(const std::string& name, Transform* parent, Vector3 pos, float yawDegrees = 0);
// A stack of crates in two versions under one props selector: standing still
// (no rigid bodies) and loose (rigid bodies), swapped by the player car's
// distance in the arena and loose from the start everywhere else.
GameObject* MakeSwitchingProp(const std::string& name, Transform* parent, Vector3 pos, float yawDegrees,
                              float distanceToChange);
// The play area: a car driven out of this box (over the edge of the world)
// ends the level as out of bounds.
GameObject* MakePlayArea(Transform* parent, Vector3 centre, Vector3 size);
// A canvas standing in the world under `parent`, its bottom edge at its
// anchored height; children are laid out on it as on a screen canvas.
RectTransform* MakeWorldCanvas(const char* name, Transform* parent, Vector2 size, float height, float scale);
}  // namespace content
