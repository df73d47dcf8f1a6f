#pragma once
// The paint a car wears: on a display car in the garage and on the car
// driven in play. Only the car the stored paint belongs to wears it; every
// other car wears its own first finish in its own colours.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Material;
class MeshRenderer;
struct Texture;

class WornPaint : public Behaviour {
public:
    // The car's catalogue number.
    int carNumber = 0;
    // The car's painted parts.
    std::vector<Ref<MeshRenderer>> paintableMeshes;
    // The car's finishes, in its own colours until it is painted.
    std::vector<std::shared_ptr<Material>> bodyMaterials;
    // Decal patterns by decal number; entry 0 is the plain body.
    std::vector<Texture*> decalTextures;
    // The loose panels' paint, a shade darker than the body's so the seams
    // show; it follows the body colour and finish (null: no panels).
    std::shared_ptr<Material> trimMaterial;
    float trimShade = 0.85f;

    void Awake() override;
    // Puts the stored paint on when it is this car's, else the car's own look.
    void Wear();

private:
    void Trim(const Material& finish);
    // The first finish as the car was built, to go back to.
    bool captured_ = false;
    Color ownColor_;
    Color ownDecalColor_;
    float ownDecalScale_ = 1;
};
