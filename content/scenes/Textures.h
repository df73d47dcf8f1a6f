#pragma once
// The pictures the scenes wear, drawn here in code: each is made on first use
// and kept for the run (Texture::Named), so materials may point at them.
#include "platform/Math.h"

class GameObject;
struct Sprite;
struct Texture;

namespace content {
// Asphalt in `base` with white edge lines and a dashed white centre line:
// one road width across (u), one dash and gap every tile (v).
Texture* RoadTexture(Color base);
Texture* GroundTexture();  // grass, speckled
Texture* WallTexture();    // bricks in mortar
Texture* CrateTexture();   // planks in a frame
Texture* WaterTexture();   // ripples
// Yellow chevrons pointing to -u: scrolled along a bend by its arrows.
Texture* ChevronTexture();
// A round HUD icon: a ring of `ring` round a disc of `fill`.
Sprite* IconSprite(const char* name, Color fill, Color ring);

// Puts `texture` on a block's own material, tiled `tiles` times a metre along
// the face and offset; the material's colour tints it, or with `ownColour`
// turns white (the picture carries the colour, as a road's white lines must).
void Wear(GameObject* block, Texture* texture, Vector2 tiles, Vector2 offset = {}, bool ownColour = false);
}  // namespace content
