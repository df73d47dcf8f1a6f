/*
 * Copies the live scene into lists a front end can draw from. Fill runs the cameras, those with a
 * texture target first, and a Filler made for that one call records draw lists and views from
 * inside each camera's render callback. Effects, lights and settings, then widgets follow once the
 * cameras are done. Widgets come late because world canvases are sorted against the first screen
 * view, and map widgets add views and draws of their own. Mesh versions are stored last and carry
 * over to the next filled frame.
 */
#include "platform/RenderSnapshot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Registry.h"
#include "platform/RenderSettings.h"
#include "platform/RenderTexture.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/ColorPicker.h"

namespace {
// Either a late render queue or a colour alpha below 0.999 counts, so alpha 1 in queue 3000 is
// transparent too; a null material is opaque.
bool Transparent(const Material* m) { return m && (m->renderQueue >= 3000 || m->color().a < 0.999f); }

// One of three properties is enough to make a material a paint. Whatever it lacks keeps the Paint
// defaults, so a paint without a gloss value still gets 0.5.
RenderSnapshot::Paint PaintOf(const Material* m) {
    RenderSnapshot::Paint look;
    if (!m) return look;
    look.isPaint =
        m->HasProperty("_PearlescentColor") || m->HasProperty("_Decal") || m->HasProperty("_Glossiness");
    if (!look.isPaint) return look;
    // Without a pearl colour the material's own colour stands in, so the tint does not shift at
    // grazing angles.
    look.pearl = m->HasProperty("_PearlescentColor") ? m->GetColor("_PearlescentColor") : m->color();
    if (const Texture* t = m->HasProperty("_Decal") ? m->GetTexture("_Decal") : nullptr) {
        look.pattern = static_cast<int>(t->pattern);
        look.decal = m->HasProperty("_DecalColor") ? m->GetColor("_DecalColor") : Color::white();
        look.decalScale = m->HasProperty("_DecalUVScale") ? m->GetFloat("_DecalUVScale") : 1.0f;
    }
    if (m->HasProperty("_Glossiness")) look.gloss = Mathf::Clamp01(m->GetFloat("_Glossiness"));
    if (m->HasProperty("_Metallic")) look.metal = Mathf::Clamp01(m->GetFloat("_Metallic"));
    return look;
}

// Compared with a material's maximumLOD: 150 falls below it and gets no reflection, 200 and 250
// reach it.
constexpr int kReflectingLod = 200;

// Sorts a copy, so the registry's own list keeps its order and the result does not depend on the
// order of registration.
template <class T>
std::vector<T*> InSceneOrder(const std::vector<T*>& listed) {
    std::vector<T*> out(listed);
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return SceneOrderLess(a, b); });
    return out;
}

// The light named in the settings wins while it is on and directional. Otherwise a single pass
// finds the directional light that comes first in scene order, or null when none is on.
const Light* TheSun() {
    if (Light* sun = RenderSettings::sun.get(); sun && sun->isOn() && sun->type == LightType::Directional)
        return sun;
    const Light* first = nullptr;
    for (const Light* l : Registry<Light>::All())
        if (l->type == LightType::Directional && l->isOn() && (!first || SceneOrderLess(l, first))) first = l;
    return first;
}

// The sky as the camera's own Skybox or the scene's says.
void Sky(const Camera& cam, RenderSnapshot::View& v) {
    // Starts from the scene's sky; an enabled Skybox with a material on the camera's own object
    // replaces it for this view.
    std::shared_ptr<Material> sky = RenderSettings::skybox;
    if (auto* own = cam.GetComponent<Skybox>(); own && own->enabled && own->material) sky = own->material;
    v.hasSky = sky != nullptr;
    if (!sky) return;
    Color top = cam.backgroundColor;
    // The first property the material has decides, in this order; with none of them the camera's
    // background colour remains the top.
    for (const char* prop : {"_SkyTint", "_Tint", "_Color"})
        if (sky->HasProperty(prop)) {
            top = sky->GetColor(prop);
            break;
        }
    // Fog colours the horizon so that distant fogged things blend into the sky. Without fog it is
    // the top moved 55% to white: a channel of 0.2 becomes 0.64.
    const Color horizon =
        RenderSettings::fog ? RenderSettings::fogColor : Color::Lerp(top, Color::white(), 0.55f);
    // Derived from the horizon unless the material names a ground colour: a red of 0.64 moves 60%
    // towards 0.25 and ends near 0.41.
    Color ground = Color::Lerp(horizon, Color(0.25f, 0.24f, 0.22f), 0.6f);
    if (sky->HasProperty("_GroundColor")) ground = sky->GetColor("_GroundColor");
    v.skyTop = top;
    v.skyHorizon = horizon;
    v.skyGround = ground;
}

Color Tint(Color c, const Renderer& r) {
    if (const Material* m = r.sharedMaterial()) {
        Color t = m->color();
        return Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
    }
    return c;
}

// Has a behaviour besides the drawing and layout ones: something that may answer the pointer.
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !dynamic_cast<Graphic*>(b) && !dynamic_cast<Canvas*>(b) && b->isActiveAndEnabled())
            return true;
    }
    return false;
}

// Climbs from the object itself, so a label inside a button finds the button. The canvas test
// comes before the handler test: a behaviour on the canvas object does not count, and the climb
// ends there.
GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g->GetComponent<Canvas>()) return nullptr;
        if (HasHandler(g)) return g;
    }
    return nullptr;
}

// Rects that do not meet give a size of zero, not a negative one: spans 0 to 100 and 150 to 200
// give x 150 and width 0, which clips everything away.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Holds what is shared between the steps of one Fill: the mesh indices, the widget reachability
// and the maps' draw list. A new one per call means none of that leaks into the next frame.
class Filler {
public:
    explicit Filler(RenderSnapshot& s) : s_(s) {}

    uint32_t MeshIndex(const std::shared_ptr<Mesh>& mesh) {
        // The size before the push is the index the new entry will get, so an added mesh must be
        // pushed before this function returns. Later calls for the same mesh return that index.
        auto [it, added] = meshIndex_.try_emplace(mesh.get(), static_cast<uint32_t>(s_.meshes.size()));
        if (added) {
            RenderSnapshot::MeshEntry e;
            e.mesh = mesh;
            e.version = mesh->version();
            // The table is keyed by address, and a new mesh can get the address of a destroyed
            // one. The weak pointer has to lead to this very mesh before its old version is used.
            auto last = lastVersions().find(mesh.get());
            if (last != lastVersions().end() && last->second.first.lock() == mesh)
                e.since = last->second.second;
            // A mesh last stored at version 7 reports what changed after 7; one not in the last
            // filled snapshot has since 0 and reports its whole vertex range.
            e.changed = e.since ? mesh->ChangedSince(e.since) : Mesh::Range{0, mesh->vertexCount()};
            s_.meshes.push_back(std::move(e));
        }
        return it->second;
    }

    // What every camera may draw, as it is right now.
    uint32_t TakeDraws() {
        // Reads the renderers as they stand at the call, so the moment matters: inside a camera's
        // brackets it catches what that camera switched for itself. Returns the new list's index
        // in drawLists.
        std::vector<RenderSnapshot::Draw> draws;
        draws.reserve(Registry<MeshRenderer>::All().size());
        for (MeshRenderer* mr : Registry<MeshRenderer>::All()) {
            auto* mf = mr->GetComponent<MeshFilter>();
            // Nothing to draw without a filter, a mesh or vertices; skipping here also keeps empty
            // meshes out of the mesh table.
            if (!mf || !mf->mesh || mf->mesh->vertexCount() == 0) continue;
            GameObject* go = mr->gameObject();
            const Material* mat = mr->sharedMaterial();
            RenderSnapshot::Draw d;
            d.mesh = MeshIndex(mf->mesh);
            d.model = localToWorldMatrix(*go->transform());
            d.color = mat ? mat->color() : Color::white();
            // Masked to 0..31, the range of the 32 entries in a view's layerCullDistances.
            d.layer = go->layer & 31;
            d.castShadows = mr->castShadows;
            d.transparent = Transparent(mat);
            d.paint = PaintOf(mat);
            if (mat) {
                if (const Texture* t = mat->GetTexture("_MainTex"); t && t->hasPixels()) {
                    d.texture = t;
                    d.texScale = mat->GetTextureScale("_MainTex");
                    d.texOffset = mat->GetTextureOffset("_MainTex");
                }
                // The water's variants: 200 and 250 reflect, 150 and 250 see through.
                if (auto rt = mat->GetRenderTexture("_ReflectionTex");
                    rt && rt->IsCreated() && mat->maximumLOD >= kReflectingLod) {
                    d.reflection = std::move(rt);
                    d.reflectionProj = mat->GetMatrix("_ProjMatrix");
                }
                // Multiplies with the colour's alpha: 0.8 with _Alpha 0.5 gives 0.4. A value below
                // 1 makes the draw transparent even where the queue and the material colour said
                // opaque.
                if (mat->HasProperty("_Alpha")) {
                    d.alpha = Mathf::Clamp01(mat->GetFloat("_Alpha"));
                    d.color.a *= d.alpha;
                    d.transparent = d.transparent || d.alpha < 1;
                }
            }
            draws.push_back(d);
        }
        s_.drawLists.push_back(std::move(draws));
        return static_cast<uint32_t>(s_.drawLists.size() - 1);
    }

    // Must run inside the camera's render callback, while the state its pre-render behaviours set
    // still stands. The draws argument is an index from TakeDraws and may be shared with other
    // views.
    void TakeView(Camera& cam, uint32_t draws, bool toTexture) {
        RenderSnapshot::View v;
        v.camera = &cam;
        v.name = cam.gameObject()->name;
        v.view = cam.worldToCameraMatrix();
        v.projection = cam.projectionMatrix();
        v.position = cam.transform()->position();
        v.forward = cam.transform()->forward();
        v.rect = cam.rect;
        v.clearFlags = static_cast<int>(cam.clearFlags);
        v.backgroundColor = cam.backgroundColor;
        v.cullingMask = cam.cullingMask;
        v.farClipPlane = cam.farClipPlane;
        v.layerCullDistances = cam.layerCullDistances;
        // Global state, not a camera field, so it is copied per view before another camera can
        // change it.
        v.invertCulling = GL::invertCulling;
        Sky(cam, v);
        v.draws = draws;
        if (toTexture) {
            // The target is held weakly and may have gone since the cameras were sorted; locking
            // it tells, and a view whose target is gone is filed with the screen's.
            v.target = cam.targetTexture.lock();
            if (v.target) {
                s_.textureViews.push_back(std::move(v));
                return;
            }
        }
        s_.views.push_back(std::move(v));
    }

    void TakeEffects() {
        for (ParticleSystem* ps : InSceneOrder(Registry<ParticleSystem>::All())) {
            if (ps->particleCount() == 0) continue;
            RenderSnapshot::ParticleSet set;
            set.layer = ps->gameObject()->layer & 31;
            for (const auto& pt : ps->particles()) {
                Color col = pt.color;
                // Fades in a straight line over the lifetime: age 3 of 4 leaves a quarter of the
                // alpha. A lifetime of zero or less skips the division and keeps the colour.
                if (pt.lifetime > 0) col.a *= Mathf::Clamp01(1.0f - pt.age / pt.lifetime);
                set.particles.push_back({ps->WorldPosition(pt), pt.size, col});
            }
            s_.particles.push_back(std::move(set));
        }
        for (LineRenderer* lr : InSceneOrder(Registry<LineRenderer>::All())) {
            // One point makes no segment. The check also guarantees a front point for the loop
            // below.
            if (lr->positionCount() < 2) continue;
            RenderSnapshot::Ribbon r;
            r.layer = lr->gameObject()->layer & 31;
            for (int i = 0; i < lr->positionCount(); ++i) r.points.push_back(lr->WorldPosition(i));
            // Closes the loop by repeating the first point: points A, B, C become A, B, C, A.
            if (lr->loop) r.points.push_back(r.points.front());
            r.startWidth = lr->startWidth;
            r.endWidth = lr->endWidth;
            r.startColor = Tint(lr->startColor, *lr);
            r.endColor = Tint(lr->endColor, *lr);
            s_.ribbons.push_back(std::move(r));
        }
        for (TrailRenderer* tr : InSceneOrder(Registry<TrailRenderer>::All())) {
            if (tr->positionCount() < 2) continue;
            RenderSnapshot::Ribbon r;
            r.layer = tr->gameObject()->layer & 31;
            // Newest point first: the trail starts at the object.
            for (auto it = tr->points().rbegin(); it != tr->points().rend(); ++it)
                r.points.push_back(it->position);
            r.startWidth = tr->startWidth;
            r.endWidth = tr->endWidth;
            r.startColor = Tint(tr->startColor, *tr);
            r.endColor = Tint(tr->endColor, *tr);
            s_.ribbons.push_back(std::move(r));
        }
    }

    void TakeScene() {
        // With no sun nothing is written; the cleared Sun that Fill left then stands with present
        // false.
        if (const Light* sun = TheSun()) {
            s_.sun.present = true;
            s_.sun.forward = sun->transform()->forward();
            s_.sun.color = sun->finalColor();
            s_.sun.shadowStrength = sun->shadowStrength;
        }
        for (const Light* l : InSceneOrder(Registry<Light>::All())) {
            // Directional lights are left to the sun entry, so a second one adds nothing here. A
            // range of zero or less would light nothing.
            if (l->type == LightType::Directional || !l->isOn() || l->range <= 0) continue;
            RenderSnapshot::Lamp lamp;
            lamp.spot = l->type == LightType::Spot;
            lamp.position = l->transform()->position();
            lamp.direction = l->transform()->forward();
            lamp.color = l->finalColor();
            lamp.range = l->range;
            // The half angle's cosine, ready to compare with a dot product: a spot angle of 60
            // degrees gives cos 30, about 0.866. Point lamps get a value too, so look at spot
            // first.
            lamp.cosHalfCone = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
            lamp.cullingMask = l->cullingMask;
            s_.lamps.push_back(lamp);
        }
        const Color a = RenderSettings::ambientLight;
        const float ai = RenderSettings::ambientIntensity;
        // Intensity scales the three colour channels and leaves alpha alone: red 0.212 at
        // intensity 2 becomes 0.424.
        s_.ambient = Color(a.r * ai, a.g * ai, a.b * ai, a.a);
        s_.fog = RenderSettings::fog;
        s_.fogMode = static_cast<int>(RenderSettings::fogMode);
        s_.fogColor = RenderSettings::fogColor;
        s_.fogStart = RenderSettings::fogStartDistance;
        s_.fogEnd = RenderSettings::fogEndDistance;
        s_.fogDensity = RenderSettings::fogDensity;
        s_.shadows = static_cast<int>(ShadowSettings::shadows);
        s_.shadowDistance = ShadowSettings::shadowDistance;
        s_.qualityLevel = QualitySettings::level;
    }

    // A map camera's top-down square, drawn by the front end into the map's
    // image; every map shares one list of what there is to see.
    int TakeMapView(const MinimapCamera& mc) {
        // Taken once, at the first map met in the widget walk, and reused by later maps. By then
        // the cameras' brackets are closed, so it shows the scene as they left it.
        if (mapDraws_ < 0) mapDraws_ = static_cast<int>(TakeDraws());
        const Transform* t = mc.transform();
        RenderSnapshot::View v;
        v.name = mc.gameObject()->name;
        v.view = Matrix4x4::WorldToCamera(t->position(), t->rotation());
        // The size is half the square's side: 80 shows 160 units across. The far plane leaves room
        // below the camera: height 50 gives 200.
        v.projection = Matrix4x4::Ortho(-mc.size, mc.size, -mc.size, mc.size, 0.3f, mc.height * 2 + 100);
        v.position = t->position();
        v.forward = t->forward();
        v.clearFlags = static_cast<int>(CameraClearFlags::SolidColor);
        v.backgroundColor = Color(0.16f, 0.2f, 0.16f, 1);
        // Has to equal the projection's far plane, since Culls falls back on this distance for
        // layers with no limit of their own.
        v.farClipPlane = mc.height * 2 + 100;
        v.draws = static_cast<uint32_t>(mapDraws_);
        s_.mapViews.push_back(std::move(v));
        return static_cast<int>(s_.mapViews.size() - 1);
    }

    void TakeWidgets() {
        // What the pointer, keys and pad can reach: nothing under a shown panel.
        const std::vector<UiEntry> entries = Ui::Entries();
        // Reachability and focus must be gathered before the walk, which copies both into the
        // widgets.
        reachable_.clear();
        for (size_t i = Ui::FirstReachable(entries); i < entries.size(); ++i)
            reachable_.insert(entries[i].object);
        focused_ = Ui::Focused();
        std::vector<Canvas*> canvases = InSceneOrder(Registry<Canvas>::All());
        // A stable sort keeps scene order between canvases with equal sortingOrder, so they do not
        // swap places from frame to frame.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        for (Canvas* c : canvases) {
            // These are gathered separately below, in world coordinates and sorted by depth.
            if (c->renderMode == RenderMode::WorldSpace) continue;
            // A canvas under another canvas is drawn with its parent.
            Transform* parent = c->transform()->parent();
            if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
            // The empty rect is not a clip; the false flag says so until a scroll view sets one.
            Walk(c->gameObject(), Rect{}, false);
        }
        TakeWorldCanvases(canvases);
        s_.gui = GUI::drawn();
    }

    // As the first view sees them, the farthest first, so the screen's widgets
    // stay on top; one behind a building is left out, as the portal below it is.
    void TakeWorldCanvases(const std::vector<Canvas*>& canvases) {
        // Needs the camera views already taken; without a screen view there is no eye to measure
        // depth from.
        if (s_.views.empty()) return;
        const RenderSnapshot::View& eye = s_.views.front();
        const Matrix4x4 viewProj = eye.projection * eye.view;
        std::vector<std::pair<float, Canvas*>> world;
        for (Canvas* c : canvases)
            if (c->renderMode == RenderMode::WorldSpace)
                world.emplace_back((viewProj * Vector4(c->transform()->position(), 1)).w, c);
        std::stable_sort(world.begin(), world.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [depth, c] : world) {
            const Vector3 at = c->transform()->position();
            // An empty mask turns the test off. The line ends at the canvas's position, so that
            // one point decides for the whole canvas, however much of it sticks out.
            if (RenderSnapshot::worldCanvasOccluders &&
                Physics::BlockedAsItStands(eye.position, at, RenderSnapshot::worldCanvasOccluders))
                continue;
            RenderSnapshot::WorldCanvas wc;
            wc.object = c->gameObject();
            // A named copy: lambdas capturing structured bindings need a newer clang than Debian's.
            const GameObject* root = c->gameObject();
            root->VisitDepthFirst(false, [&](const GameObject& g) {
                auto* rt = g.GetComponent<RectTransform>();
                RenderSnapshot::WorldWidget w;
                // An object without a rect or without world corners adds no widget, but the visit
                // goes on.
                if (!rt || !WorldCorners(*rt, w.corners)) return true;
                w.root = &g == root;
                // A fully transparent or disabled image leaves the flag false; the widget itself
                // is still added, so the root's rect is there even when it draws nothing.
                if (auto* img = g.GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
                    w.image = true;
                    w.imageColor = img->color;
                    w.filled = img->type == Image::Type::Filled;
                    w.fill = Mathf::Clamp01(img->fillAmount);
                }
                if (auto* t = g.GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
                    w.text = true;
                    w.label = t->text;
                    w.fontSize = t->fontSize;
                    w.alignment = t->alignment;
                    w.textColor = t->color;
                    w.canvasHeight = rt->canvasRect().height;
                }
                wc.widgets.push_back(std::move(w));
                return true;
            });
            s_.worldCanvases.push_back(std::move(wc));
        }
    }

    // A function static, because a Filler lasts for one Fill while the versions have to last until
    // the next filled frame. The weak pointers do not keep destroyed meshes alive.
    static std::unordered_map<const Mesh*, std::pair<std::weak_ptr<const Mesh>, uint64_t>>& lastVersions() {
        static std::unordered_map<const Mesh*, std::pair<std::weak_ptr<const Mesh>, uint64_t>> last;
        return last;
    }
    // Must follow the last MeshIndex call, and maps can still add meshes during the widget walk.
    // Clearing first drops meshes not seen this time, so one that returns later starts again with
    // its whole range.
    void KeepVersions() {
        auto& last = lastVersions();
        last.clear();
        for (const auto& m : s_.meshes) last[m.mesh.get()] = {m.mesh, m.version};
    }

private:
    // Adds the object, then its children, so a parent is drawn beneath what it contains. The clip
    // passed in applies to this object; what its children get is worked out on the way.
    void Walk(GameObject* go, Rect clip, bool clipped) {
        // An inactive object takes its whole subtree out of the list.
        if (!go->activeInHierarchy()) return;
        Rect childClip = clip;
        bool childClipped = clipped;
        // An object without a rect adds no widget but still hands its clip down to its children.
        if (auto* rt = go->GetComponent<RectTransform>()) {
            RenderSnapshot::Widget w;
            w.object = go;
            w.reachable = reachable_.count(go) > 0;
            if (auto* panel = go->GetComponent<BlockingPanel>(); panel && panel->isActiveAndEnabled())
                w.shade = panel->shade;
            w.rect = rt->canvasRect();
            w.clip = clip;
            w.clipped = clipped;
            if (auto* img = go->GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
                w.image = true;
                w.imageColor = img->color;
                w.filled = img->type == Image::Type::Filled;
                w.sprite = img->sprite != nullptr;
                w.preserveAspect = img->preserveAspect;
                w.fill = Mathf::Clamp01(img->fillAmount);
                if (img->sprite) {
                    w.spriteSize = img->sprite->size;
                    if (const Texture* t = img->sprite->texture; t && t->hasPixels()) w.spriteTexture = t;
                }
            }
            if (auto* t = go->GetComponent<Text>(); t && t->enabled) {
                w.text = true;
                w.label = t->text;
                w.fontSize = t->fontSize;
                w.alignment = t->alignment;
                w.textColor = t->color;
            }
            if (auto* sl = go->GetComponent<Slider>(); sl && sl->enabled) {
                const float span = sl->maxValue - sl->minValue;
                w.slider = true;
                // The place along the track: value 20 between 10 and 50 gives 0.25. Equal ends
                // would divide by zero, so they give 0.
                w.sliderValue = span != 0 ? Mathf::Clamp01((sl->value() - sl->minValue) / span) : 0.0f;
                w.sliderMin = sl->minValue;
                w.sliderMax = sl->maxValue;
                if (sl->interactable) w.sliderRef = sl;
            }
            if (auto* tg = go->GetComponent<Toggle>(); tg && tg->enabled) {
                w.toggle = true;
                w.toggleOn = tg->isOn();
                if (tg->interactable) w.toggleRef = tg;
            }
            if (auto* picker = go->GetComponent<ColorPicker>(); picker && picker->enabled) {
                w.picker = true;
                w.pickerSquare = picker->SquareRect();
                w.pickerBar = picker->BarRect();
                w.hue = picker->hue();
                w.saturation = picker->saturation();
                w.brightness = picker->brightness();
            }
            // A button that is off or not interactable gives no reference to press. The locked
            // look follows interactable alone, whether or not the component is enabled.
            if (auto* btn = go->GetComponent<Button>()) {
                if (btn->enabled && btn->interactable) {
                    w.button = btn;
                    w.focused = btn == focused_;
                }
                w.lockedButton = !btn->interactable;
            }
            auto* g = go->GetComponent<Graphic>();
            // The widget's graphic must accept the pointer before a handler is looked for, so a
            // decorative image with raycastTarget off gets none even inside a button.
            if (g && g->enabled && g->raycastTarget)
                if (GameObject* handler = HandlerOf(go)) {
                    w.handler = handler;
                    w.own = handler == go;
                }
            if (auto* map = go->GetComponent<MinimapRenderer>(); map && map->shown()) {
                w.map = go;
                // A map whose camera is gone keeps the widget's default view value, and its icons
                // are still listed.
                if (MinimapCamera* mc = map->camera.get()) w.mapView = TakeMapView(*mc);
                for (const MinimapRenderer::Icon& icon : map->Icons())
                    w.icons.push_back({icon.centre, icon.size, icon.rotation, icon.marker->color,
                                       icon.marker->rotateWithObject});
            }
            if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled) {
                // Nested scroll views narrow the clip to their overlap, so an inner one cannot
                // show content outside the outer one. The scroll view itself keeps the clip it was
                // given.
                childClip = clipped ? Intersect(clip, w.rect) : w.rect;
                childClipped = true;
                // A view that does not scroll vertically still clips its children, but offers the
                // wheel nothing to move.
                if (RectTransform* content = sr->content.get(); content && sr->vertical) {
                    w.scroll = sr;
                    w.content = content;
                    w.contentRect = content->canvasRect();
                }
            }
            s_.widgets.push_back(std::move(w));
        }
        for (Transform* child : go->transform()->children())
            Walk(child->gameObject(), childClip, childClipped);
    }

    RenderSnapshot& s_;
    // Spans every draw list of the snapshot, so a mesh seen by several cameras has one entry. The
    // shared pointers in meshes keep these addresses from being reused meanwhile.
    std::unordered_map<const Mesh*, uint32_t> meshIndex_;
    std::unordered_set<const GameObject*> reachable_;
    const Button* focused_ = nullptr;
    // Index of the list the maps share; -1 until a map needs it.
    int mapDraws_ = -1;
};
}  // namespace

// The mask decides first, then distance. A layer limit of 150 hides what is 200 away; a limit of 0
// means none is set, and the far clip plane, say 1000, applies.
bool RenderSnapshot::View::Culls(int layer, float distance) const {
    if (!LayerMask::Contains(cullingMask, layer)) return true;
    float limit = layerCullDistances[static_cast<size_t>(layer & 31)];
    if (limit <= 0) limit = farClipPlane;
    return distance > limit;
}

// Called with contents false it still runs the camera callbacks and empties the lists, but
// ambient, fog and shadow values keep what an earlier fill left in them.
void RenderSnapshot::Fill(bool contents) {
    const auto start = std::chrono::steady_clock::now();
    // Writes the time in its destructor, so the early return is measured too. It holds a reference
    // to start, which therefore has to be declared before it.
    struct Timer {
        const std::chrono::steady_clock::time_point& start;
        double& ms;
        ~Timer() {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    } timer{start, fillMs};
    ++frame;
    hasContents = contents;
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    meshes.clear();
    drawLists.clear();
    views.clear();
    textureViews.clear();
    mapViews.clear();
    particles.clear();
    ribbons.clear();
    widgets.clear();
    worldCanvases.clear();
    gui.clear();
    // Reset by hand because TakeScene writes the sun only when there is one; otherwise the last
    // frame's sun would shine on.
    sun = Sun{};
    lamps.clear();

    // Cameras that draw into a texture come first (the screen's materials
    // sample them), in depth order; then the screen's.
    std::vector<Camera*> all = Camera::allCameras();
    std::vector<Camera*> cams;
    std::vector<Ref<Camera>> order;
    for (Camera* c : all) {
        if (c->targetTexture.expired())
            cams.push_back(c);
        else
            order.emplace_back(c);
    }
    // Marks where the texture cameras end in order; an index below it means a view that goes to a
    // texture.
    const size_t textureCameras = order.size();
    // From the last camera that covers the whole screen and clears it: the
    // ones before it would be painted over.
    size_t first = 0;
    // A full skybox camera, a full one that does not clear, then a half-width one give first 0,
    // and all three run. Were the last one full and clearing, it alone would run, and the others
    // would not get their callbacks either.
    for (size_t i = 0; i < cams.size(); ++i) {
        const Rect& r = cams[i]->rect;
        const bool full = r.x <= 0 && r.y <= 0 && r.width >= 1 && r.height >= 1;
        const bool clears = cams[i]->clearFlags == CameraClearFlags::Skybox ||
                            cams[i]->clearFlags == CameraClearFlags::SolidColor;
        if (full && clears) first = i;
    }
    for (size_t i = first; i < cams.size(); ++i) order.emplace_back(cams[i]);

    Filler fill(*this);
    // Cameras with nothing of their own around their draw share one list.
    int plain = -1;
    // Callbacks can destroy cameras further down the order, so each is held by a Ref and looked up
    // again when its turn comes.
    for (size_t i = 0; i < order.size(); ++i) {
        Camera* cam = order[i].get();
        if (!cam) continue;
        const bool toTexture = i < textureCameras;
        bool own = false;
        Ref<Camera> ref = order[i];
        // The callback's flag says whether something of the camera's own ran before its draw, and
        // the return value whether something ran after. Both decide if a draw list may be shared.
        const bool post = cam->Render([&](bool pre) {
            own = pre;
            if (!contents) return;
            // Asked again through the Ref, because the pre-render behaviours have just run and may
            // have destroyed the camera.
            if (Camera* c = ref.get()) {
                uint32_t draws;
                if (!own && plain >= 0) {
                    draws = static_cast<uint32_t>(plain);
                } else {
                    // With plain cameras A and B, then C with its own behaviours, then plain D: A
                    // takes list 0, B reuses it, C takes list 1 and D list 2.
                    draws = fill.TakeDraws();
                    if (!own) plain = static_cast<int>(draws);
                }
                fill.TakeView(*c, draws, toTexture);
            }
        });
        // What it changed around its own draw may still stand for the next camera.
        if (own || post) plain = -1;
    }
    // The brackets above have run by now, which the game relies on even when no front end wants
    // the frame.
    if (!contents) return;
    fill.TakeEffects();
    fill.TakeScene();
    fill.TakeWidgets();
    fill.KeepVersions();
}
