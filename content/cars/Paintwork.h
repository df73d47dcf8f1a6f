#pragma once
// The body finishes and decal patterns a car can be painted with, and the
// worn paint every player car and display car carries.
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class GameObject;
class Material;
class MeshRenderer;
struct Texture;

// What the finish buttons say, by finish number.
const std::vector<std::string>& FinishNames();
// Fresh finish materials in a car's colour (gloss first), with the plain decal.
std::vector<std::shared_ptr<Material>> PaintFinishes(Color body);
// The decal patterns by decal number: 0 plain, then stripes, checks, flames
// and wood grain (4).
const std::vector<Texture*>& DecalPatterns();
// What the decal buttons say, by decal number.
const std::vector<std::string>& DecalNames();
// The decal scale a finish starts with; the slider runs from 1 to 30.
constexpr float kDecalScale = 4;

// Gives car `number` its finishes and the worn paint over `body`.
void AddWornPaint(GameObject* car, int number, MeshRenderer* body, Color color);
