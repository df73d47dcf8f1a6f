#pragma once
// The paint screen: body colour, finish, pearl effect, decal colour, pattern
// and scale, applied live and saved when a drag ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"

class ColorPicker;
class GameObject;
class Material;
class MeshRenderer;
class Slider;
class WornPaint;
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
    // The car being painted: what is saved is its paint.
    int carNumber = 0;
    // The body row (finishes, pearl, body picker) and the decal row
    // (patterns, wood, scale, decal picker): one shows at a time.
    Ref<GameObject> bodyTab;
    Ref<GameObject> decalTab;

    // The screen starts each time it opens: finish 0, the stored colours.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Opens the screen on a car, with its painted parts, finishes and patterns.
    void Paint(WornPaint& car);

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
    Material* Current() const;
    // The live colours of a drag, on the current finish.
    void ApplyDrag();
    void ApplyPearl(Material& m);
    // A picker's drag ended: the last colour goes on, then it is saved.
    void DragEnded();
    // The first save for another car than the stored paint's takes all of
    // this car's paint along, so no key is left holding the other car's.
    void ClaimPaint();
    void StopListening();

    // The finish in use.
    int currentMaterialID = 0;
    // The decal pattern shown, as stored.
    int decalID_ = 0;
    struct Listening {
        Ref<ColorPicker> picker;
        uint64_t press = 0, end = 0;
    };
    std::vector<Listening> listening_;
};
