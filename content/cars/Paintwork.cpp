/*
 * Supplies the paint choices for a car and attaches them to it. Two tables, one of finishes and
 * one of decal patterns, feed both the names and the materials or textures, so an index into a
 * name list fits the matching asset list. AddWornPaint puts these on a WornPaint component along
 * with the body mesh and the panels' shared paint.
 */
#include "content/cars/Paintwork.h"

#include "menu/WornPaint.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"

namespace {
struct Finish {
    const char* name;
    float glossiness, metallic;
};
// The row order is the index order of both FinishNames and PaintFinishes, so moving a row changes
// which finish an index selects.
const Finish kFinishes[] = {
    {"Gloss", 0.8f, 0}, {"Metallic", 0.7f, 0.6f}, {"Matte", 0.1f, 0}, {"Chrome", 0.95f, 0.9f}};

struct Pattern {
    const char* texture;
    const char* name;
    TexturePattern pattern;
};
const Pattern kPatterns[] = {{"Decal/Plain", "Plain", TexturePattern::None},
                             {"Decal/Stripes", "Stripes", TexturePattern::Stripes},
                             {"Decal/Checks", "Checks", TexturePattern::Checks},
                             {"Decal/Flames", "Flames", TexturePattern::Flames},
                             {"Decal/Wood", "Wood", TexturePattern::WoodGrain}};
}  // namespace

const std::vector<std::string>& FinishNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Finish& f : kFinishes) n.emplace_back(f.name);
        return n;
    }();
    return names;
}

// Makes new materials on each call, one per finish, so cars painted through separate calls do not
// share them.
std::vector<std::shared_ptr<Material>> PaintFinishes(Color body) {
    std::vector<std::shared_ptr<Material>> out;
    for (const Finish& f : kFinishes) {
        auto m = std::make_shared<Material>(std::string("CarPaint") + f.name, body);
        m->shader = "CarPaint";
        m->SetColor("_PearlescentColor", body);
        m->SetColor("_DecalColor", Color::white());
        // The first pattern is Plain, so a new finish starts without a decal design.
        m->SetTexture("_Decal", DecalPatterns().front());
        m->SetFloat("_DecalUVScale", kDecalScale);
        m->SetFloat("_Glossiness", f.glossiness);
        m->SetFloat("_Metallic", f.metallic);
        out.push_back(std::move(m));
    }
    return out;
}

// Built once on first use and shared by later callers. The order matches DecalNames, as both walk
// kPatterns.
const std::vector<Texture*>& DecalPatterns() {
    static const std::vector<Texture*> textures = [] {
        std::vector<Texture*> t;
        for (const Pattern& p : kPatterns) {
            Texture* tex = Texture::Named(p.texture, 256, 256);
            tex->pattern = p.pattern;
            t.push_back(tex);
        }
        return t;
    }();
    return textures;
}

const std::vector<std::string>& DecalNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Pattern& p : kPatterns) n.emplace_back(p.name);
        return n;
    }();
    return names;
}

// The panels must already be on the car, because their paint is found by the material name
// "PanelPaint" that AddCarPanels gives it. Without panels, trimMaterial is not set here.
void AddWornPaint(GameObject* car, int number, MeshRenderer* body, Color color) {
    auto* worn = car->AddComponent<WornPaint>();
    worn->carNumber = number;
    worn->paintableMeshes = {body};
    worn->bodyMaterials = PaintFinishes(color);
    worn->decalTextures = DecalPatterns();
    // The panels share one paint of their own.
    for (auto* r : car->GetComponentsInChildren<MeshRenderer>(true))
        if (Material* m = r->sharedMaterial(); m && m->name == "PanelPaint" && !r->materials.empty()) {
            // One match is enough: the panels hold the same material, so recolouring it recolours
            // them all.
            worn->trimMaterial = r->materials.front();
            break;
        }
}
