/*
 * Lets the player repaint one car and see the result at once. Paint hands over the car's parts,
 * finishes and patterns, and OnEnable then dresses it in finish 0, applies stored paint it may
 * edit and sets the pickers to match. During a drag, Update copies the picker's colour to the
 * current material each frame; the end of the drag saves it. Saving goes through ClaimPaint first,
 * because there is a single stored paint and it belongs to one car at a time.
 */
#include "menu/ChangeColor.h"

#include <charconv>
#include <string>

#include "core/PrefsManager.h"
#include "menu/CarPaint.h"
#include "menu/WornPaint.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "platform/widgets/ColorPicker.h"

namespace {
// A button's name as a number, 0 when it is not one.
int NumberOf(const GameObject* g) {
    if (!g) return 0;
    int n = 0;
    const std::string& s = g->name;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character that is no digit, so the end has to be checked too:
    // "3" gives 3, "3b" gives 0.
    return ec == std::errc() && end == s.data() + s.size() ? n : 0;
}
}  // namespace

// Null for an index outside the table or an empty slot, so callers test the result.
Material* ChangeColor::Current() const {
    if (currentMaterialID < 0 || static_cast<size_t>(currentMaterialID) >= bodyMaterials.size())
        return nullptr;
    return bodyMaterials[static_cast<size_t>(currentMaterialID)].get();
}

void ChangeColor::Paint(WornPaint& car) {
    carNumber = car.carNumber;
    paintableMeshes = car.paintableMeshes;
    bodyMaterials = car.bodyMaterials;
    decalTextures = car.decalTextures;
    // An object that is already active gets no new OnEnable from SetActive, so the setup is run by
    // hand. The car's data must be copied before either call.
    if (gameObject()->activeSelf()) OnEnable();
    gameObject()->SetActive(true);
}

void ChangeColor::OnEnable() {
    // The pickers tell the screen when a drag starts and ends.
    StopListening();
    // The listeners hold a Ref and look it up on each event, so one that outlives the screen does
    // nothing.
    Ref<ChangeColor> self = this;
    for (const auto& ref : {CarColorPickerToUse, DecalColorPickerToUse}) {
        ColorPicker* p = ref.get();
        if (!p) continue;
        Listening l{ref};
        l.press = p->onPress.AddListener([self] {
            if (auto* c = self.get()) c->isDragging = true;
        });
        l.end = p->onChangeEnd.AddListener([self] {
            if (auto* c = self.get()) c->DragEnded();
        });
        listening_.push_back(l);
    }

    isDragging = false;
    currentMaterialID = 0;
    Material* m = Current();
    if (!m) return;
    CarPaint::Dress(paintableMeshes, bodyMaterials.front());
    // Nothing stored (or nothing readable, or another car's): the material keeps its colours.
    const bool ours = CarPaint::EditableBy(carNumber);
    if (ours)
        if (auto c = CarPaint::StoredCarColor()) m->SetColor("_Color", *c);
    if (ours)
        if (auto c = CarPaint::StoredDecalColor()) m->SetColor("_DecalColor", *c);
    // Someone else's paint, or no patterns at all, leaves pattern 0.
    decalID_ = ours && !decalTextures.empty()
                   ? CarPaint::CheckedIndex(PrefsManager::DecalID(), decalTextures.size(), "DecalID")
                   : 0;
    if (!decalTextures.empty()) m->SetTexture("_Decal", decalTextures[static_cast<size_t>(decalID_)]);
    // The pickers start from what the car shows.
    if (auto* p = CarColorPickerToUse.get()) p->SetColor(m->GetColor("_Color"));
    if (auto* p = DecalColorPickerToUse.get())
        p->SetColor(m->HasProperty("_DecalColor") ? m->GetColor("_DecalColor") : Color::white());
    // Set without notifying, so filling in the slider does not count as the player moving it.
    if (auto* s = decalSizeSlider.get(); s && m->HasProperty("_DecalUVScale"))
        s->SetValueWithoutNotify(m->GetFloat("_DecalUVScale"));
}

// Closing the screen in the middle of a drag drops the drag without saving it.
void ChangeColor::OnDisable() {
    StopListening();
    isDragging = false;
}

void ChangeColor::StopListening() {
    for (auto& l : listening_)
        if (auto* p = l.picker.get()) {
            p->onPress.RemoveListener(l.press);
            p->onChangeEnd.RemoveListener(l.end);
        }
    listening_.clear();
}

void ChangeColor::Update() {
    if (isDragging) ApplyDrag();
}

void ChangeColor::ApplyDrag() {
    Material* m = Current();
    if (!m) return;
    if (isDecal) {
        if (auto* p = DecalColorPickerToUse.get()) m->SetColor("_DecalColor", p->value);
        return;
    }
    if (auto* p = CarColorPickerToUse.get()) m->SetColor("_Color", p->value);
    ApplyPearl(*m);
}

void ChangeColor::ApplyPearl(Material& m) {
    auto* p = CarColorPickerToUse.get();
    if (!p) return;
    // The pearl colour is the complement of the picked hue: (1, 0.2, 0) gives (0, 0.8, 1). Without
    // pearl it equals the body colour, which hides the effect.
    if (isPearl)
        m.SetColor("_PearlescentColor", Color(1 - p->hueColor.r, 1 - p->hueColor.g, 1 - p->hueColor.b, 1));
    else
        m.SetColor("_PearlescentColor", p->value);
}

void ChangeColor::DragEnded() {
    if (!isDragging) return;
    // The picker may have moved since the last Update, so the final value goes on before it is
    // saved.
    ApplyDrag();
    isDragging = false;
    if (isDecal)
        SaveDecalColor();
    else
        SaveColor();
}

void ChangeColor::SetBodyMaterial(GameObject* g) {
    const int n = CarPaint::CheckedIndex(NumberOf(g), bodyMaterials.size(), "finish");
    // CheckedIndex returns 0 for an empty table too, and indexing that would read out of bounds.
    if (bodyMaterials.empty()) return;
    currentMaterialID = n;
    std::shared_ptr<Material> finish = bodyMaterials[static_cast<size_t>(n)];
    if (!finish) return;
    CarPaint::Dress(paintableMeshes, finish);
    // Each finish is a material of its own, so colours, pattern and scale have to be carried over
    // to the new one.
    if (auto* p = CarColorPickerToUse.get()) finish->SetColor("_Color", p->value);
    ApplyPearl(*finish);
    if (auto* p = DecalColorPickerToUse.get()) finish->SetColor("_DecalColor", p->value);
    // The stored pattern, once it is this car's; else the plain body the screen opened with.
    if (!decalTextures.empty()) finish->SetTexture("_Decal", decalTextures[static_cast<size_t>(decalID_)]);
    if (auto* s = decalSizeSlider.get()) finish->SetFloat("_DecalUVScale", s->value());
    ClaimPaint();
    PrefsManager::SetPaintFinish(n);
}

void ChangeColor::SetDecal(GameObject* g) {
    if (decalTextures.empty()) return;
    const int n = CarPaint::CheckedIndex(NumberOf(g), decalTextures.size(), "decal");
    if (Material* m = Current()) m->SetTexture("_Decal", decalTextures[static_cast<size_t>(n)]);
    // Comes before the new number is stored: a claim may write the old decalID_, which SetDecalID
    // then replaces.
    ClaimPaint();
    decalID_ = n;
    PrefsManager::SetDecalID(n);
    Prefs::Save();
}

void ChangeColor::IsWood() {
    Material* m = Current();
    // Entry 4 exists only with at least five patterns.
    if (!m || decalTextures.size() <= 4) return;
    m->SetTexture("_Decal", decalTextures[4]);
    m->SetFloat("_DecalUVScale", 25);
}

void ChangeColor::SliderValueChange() {
    if (Material* m = Current())
        if (auto* s = decalSizeSlider.get()) m->SetFloat("_DecalUVScale", s->value());
}

void ChangeColor::SaveColor() {
    auto* p = CarColorPickerToUse.get();
    if (!p) return;
    ClaimPaint();
    CarPaint::StoreCarColor(p->value);
}

void ChangeColor::SaveDecalColor() {
    auto* p = DecalColorPickerToUse.get();
    if (!p) return;
    ClaimPaint();
    CarPaint::StoreDecalColor(p->value);
}

void ChangeColor::ClaimPaint() {
    if (PrefsManager::PaintedCar() == carNumber) return;
    // Read before SetPaintedCar overwrites the owner. If car 5 is painted while the paint belongs
    // to car 2, everything below is stored for car 5; if the owner was -1, only the owner is
    // written.
    const bool unclaimed = PrefsManager::PaintedCar() < 0;
    PrefsManager::SetPaintedCar(carNumber);
    // Unclaimed paint was this car's already (the screen opened on it).
    if (unclaimed) return;
    if (auto* p = CarColorPickerToUse.get()) CarPaint::StoreCarColor(p->value);
    if (auto* p = DecalColorPickerToUse.get()) CarPaint::StoreDecalColor(p->value);
    PrefsManager::SetDecalID(decalID_);
    PrefsManager::SetPaintFinish(currentMaterialID);
}

// isDecal decides which picker a drag reads and which colour is saved at its end, so it changes
// together with the visible row.
void ChangeColor::IsCarColor() {
    isDecal = false;
    Show(bodyTab, true);
    Show(decalTab, false);
}

void ChangeColor::IsDecalColor() {
    isDecal = true;
    Show(bodyTab, false);
    Show(decalTab, true);
}

// Sets only the flag; the look follows at the next body colour drag or choice of finish, when
// ApplyPearl runs.
void ChangeColor::IsPearl() { isPearl = true; }

void ChangeColor::IsNotPearl() { isPearl = false; }
