/*
 * Writes the layer names and the collision matrix into the engine's shared tables, using the
 * numbers in Layers.
 */
#include "core/LayerTable.h"

#include "platform/Layers.h"
#include "platform/physics/Physics.h"

void ApplyLayerTable() {
    struct Named {
        int layer;
        const char* name;
    };
    // Some names differ from their constants, such as "Player" for PlayerCar, so a lookup by name
    // must use these strings.
    for (Named n :
         {Named{Layers::Ground, "Ground"}, Named{Layers::PlayerCar, "Player"},
          Named{Layers::PlayerCharacter, "PlayerCharacter"}, Named{Layers::PlayerDummy, "PlayerDummy"},
          Named{Layers::LooseProps, "LooseProps"}, Named{Layers::Road, "Road"},
          Named{Layers::WallBricksBroken, "BrokenBricks"}, Named{Layers::KeptStraight, "KeptStraight"},
          Named{Layers::WallBricks, "WallBricks"}, Named{Layers::StuntWall, "StuntWall"},
          Named{Layers::Debris, "Debris"}, Named{Layers::AiCar, "AiCar"}, Named{Layers::Traffic, "Traffic"},
          Named{Layers::EndPropPieces, "EndPropPieces"}, Named{Layers::EndProp, "EndProp"}})
        LayerMask::SetLayerName(n.layer, n.name);
    // The reset must come first, or it would undo the UI exclusions. The loop covers layers 0 to
    // 31, UI against itself included.
    Physics::ResetLayerCollisions();
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(Layers::UI, other, true);
}
