/*
 * Dresses a car in either the player's stored paint or its own built look. Wear first records the
 * colours the first finish came with, then asks CarPaint whether the stored paint belongs to this
 * car number. Both outcomes write into the body materials, hand one finish to the meshes through
 * CarPaint::Dress and let Trim carry the result to the loose panels. Awake does this once, so a
 * later change of the stored paint shows only after another Wear.
 */
#include "menu/WornPaint.h"

#include "core/PrefsManager.h"
#include "menu/CarPaint.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"

void WornPaint::Awake() { Wear(); }

void WornPaint::Wear() {
    if (bodyMaterials.empty() || !bodyMaterials.front()) return;
    // Taken once, before the first write below: a second capture would read a painted colour and
    // lose the built one.
    if (!captured_) {
        const Material& own = *bodyMaterials.front();
        ownColor_ = own.GetColor("_Color");
        ownDecalColor_ = own.HasProperty("_DecalColor") ? own.GetColor("_DecalColor") : Color::white();
        ownDecalScale_ = own.HasProperty("_DecalUVScale") ? own.GetFloat("_DecalUVScale") : 1.0f;
        captured_ = true;
    }
    Texture* plain = decalTextures.empty() ? nullptr : decalTextures.front();
    if (!CarPaint::WornBy(carNumber)) {
        // Paint that moved to another car leaves this one as it was built.
        for (const auto& m : bodyMaterials) {
            if (!m) continue;
            m->SetColor("_Color", ownColor_);
            m->SetColor("_PearlescentColor", ownColor_);
            m->SetColor("_DecalColor", ownDecalColor_);
            m->SetFloat("_DecalUVScale", ownDecalScale_);
            m->SetTexture("_Decal", plain);
        }
        CarPaint::Dress(paintableMeshes, bodyMaterials.front());
        Trim(*bodyMaterials.front());
        return;
    }
    const int finish = CarPaint::CheckedIndex(PrefsManager::PaintFinish(), bodyMaterials.size(), "finish");
    std::shared_ptr<Material> m = bodyMaterials[static_cast<size_t>(finish)];
    if (!m) return;
    // What cannot be read keeps the material's own colour.
    if (auto c = CarPaint::StoredCarColor()) m->SetColor("_Color", *c);
    if (auto c = CarPaint::StoredDecalColor()) m->SetColor("_DecalColor", *c);
    // Runs after the body colour is settled, so the pearl matches it whether it was stored or
    // kept.
    m->SetColor("_PearlescentColor", m->GetColor("_Color"));
    if (!decalTextures.empty())
        m->SetTexture("_Decal", decalTextures[static_cast<size_t>(CarPaint::CheckedIndex(
                                    PrefsManager::DecalID(), decalTextures.size(), "DecalID"))]);
    CarPaint::Dress(paintableMeshes, m);
    Trim(*m);
}

void WornPaint::Trim(const Material& finish) {
    if (!trimMaterial) return;
    const Color c = finish.GetColor("_Color");
    // Only the colour channels darken; alpha passes through. At 0.85 a red of 0.8 becomes 0.68.
    trimMaterial->SetColor("_Color", Color(c.r * trimShade, c.g * trimShade, c.b * trimShade, c.a));
    for (const char* f : {"_Glossiness", "_Metallic"})
        if (finish.HasProperty(f)) trimMaterial->SetFloat(f, finish.GetFloat(f));
}
