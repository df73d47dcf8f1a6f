#pragma once
// The paint screen: body colour, finish, pearl effect, decal colour, pattern
// and scale, applied live and saved when a drag ends.
#include <memory>
#include <vector>

#include "platform/Component.h"

class ColorPicker;
class GameObject;
class Material;
class MeshRenderer;
class Slider;
struct Texture;

class ChangeColor : public Behaviour {
public:
    // Set by a colour picker while the player drags on it.
    bool isDragging = false;
    // The picker edits the decal colour rather than the body colour.
    bool isDecal = false;
    bool isPearl = false;
    bool isFlakes = false;               // not used
    std::shared_ptr<Material> material;  // not used
    // Decal patterns by decal number; entry 4 is the wood pattern.
    std::vector<Texture*> decalTextures;
    Ref<Slider> decalSizeSlider;
    // The car's painted parts.
    std::vector<Ref<MeshRenderer>> paintableMeshes;
    // The selectable body finishes.
    std::vector<std::shared_ptr<Material>> bodyMaterials;
    Ref<ColorPicker> CarColorPickerToUse;
    Ref<ColorPicker> DecalColorPickerToUse;

    void Start() override;
    void Update() override;

    // The button object's name is the finish number.
    void SetBodyMaterial(GameObject* g);
    // The button object's name is the decal number.
    void SetDecal(GameObject* g);
    void IsWood();
    void SliderValueChange();
    void SaveColor();
    void SaveDecalColor();
    void IsCarColor();
    void IsDecalColor();
    void IsPearl();
    void IsNotPearl();

private:
    // The finish in use.
    int currentMaterialID = 0;
};
