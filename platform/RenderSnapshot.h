#pragma once
// The frame as a front end draws it, filled by the engine at the end of each
// frame (Engine::RunFrame): plain values only, and read-only handles to the
// meshes' data. A front end draws from this and nothing else; it answers the
// game only through input (the refs on buttons and pointer targets).
//
// Each camera that is drawn is bracketed by "OnPreRender" and "OnPostRender"
// to the behaviours on its object (as Camera::Render does), and its entry
// is taken between the two: what a camera switches on or off for itself shows
// in its own view only. The brackets run with or without a front end; the
// contents are taken only when one asked (Engine::SetRenderSnapshotWanted).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Gui.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/Mesh.h"
#include "platform/Object.h"

class Button;
class Camera;
class GameObject;
class RectTransform;
class ScrollRect;
class Slider;
class Toggle;

struct RenderSnapshot {
    // A mesh drawn this frame. `since` is its version in the last snapshot
    // (0 when it was not in it); `changed` the vertices changed since then.
    struct MeshEntry {
        std::shared_ptr<const Mesh> mesh;
        uint64_t version = 0;
        uint64_t since = 0;
        Mesh::Range changed;
    };
    // What a car paint adds to a plain colour (other materials have none).
    struct Paint {
        bool isPaint = false;
        Color pearl;  // the tint at grazing angles
        Color decal;
        int pattern = 0;  // the decal's TexturePattern, 0 for none
        float decalScale = 1;
        float gloss = 0.5f;
        float metal = 0;
    };
    struct Draw {
        uint32_t mesh = 0;  // index into meshes
        Matrix4x4 model = Matrix4x4::identity();
        Color color = Color::white();
        int layer = 0;
        bool castShadows = true;
        bool transparent = false;
        Paint paint;
    };
    struct Particle {
        Vector3 position;
        float size = 0;
        Color color;  // faded with age
    };
    struct ParticleSet {
        int layer = 0;
        std::vector<Particle> particles;
    };
    // A line or trail: world points in order, width and tinted colour from start to end.
    struct Ribbon {
        int layer = 0;
        std::vector<Vector3> points;
        float startWidth = 1, endWidth = 1;
        Color startColor, endColor;
    };
    struct View {
        Ref<Camera> camera;  // for reports; a front end does not call into it
        std::string name;
        Matrix4x4 view = Matrix4x4::identity(), projection = Matrix4x4::identity();
        Vector3 position, forward;
        Rect rect{0, 0, 1, 1};
        int clearFlags = 1;  // CameraClearFlags
        Color backgroundColor;
        int cullingMask = -1;
        float farClipPlane = 1000;
        std::array<float, 32> layerCullDistances{};
        bool invertCulling = false;
        // The sky behind it: a gradient when hasSky, else the background colour.
        bool hasSky = false;
        Color skyTop, skyHorizon, skyGround;
        // Index into drawLists: what it sees, as it was while it was being drawn.
        uint32_t draws = 0;
        // Does something on `layer` at `distance` from the camera stay out?
        bool Culls(int layer, float distance) const;
    };
    struct Sun {
        bool present = false;
        Vector3 forward;  // the way the light shines
        Color color;      // colour times intensity
        float shadowStrength = 1;
    };
    // A marker over a map widget, in canvas pixels: an arrow along its heading
    // for what turns with its object (a car), else a disc (a mission point).
    struct MapIcon {
        Vector2 centre, size;
        float rotation = 0;  // degrees clockwise on screen
        Color color;
        bool arrow = false;
    };
    // A widget of the UI canvases, in drawing order. Rects are on the
    // reference canvas; `clip` is the scroll view it sits in (or none).
    struct Widget {
        Rect rect, clip;
        bool clipped = false;
        // Image: a rounded patch of its colour for a sprite, filled from the
        // left (or round from the top for a filled sprite).
        bool image = false;
        Color imageColor;
        bool filled = false, sprite = false, preserveAspect = false;
        float fill = 1;
        Vector2 spriteSize;
        bool text = false;
        std::string label;
        int fontSize = 32;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Color textColor;
        bool slider = false;
        float sliderValue = 0;  // 0..1 along the track
        float sliderMin = 0, sliderMax = 1;
        Ref<Slider> sliderRef;  // null unless interactable
        bool toggle = false, toggleOn = false;
        Ref<Toggle> toggleRef;  // null unless interactable
        // A colour picker: its square and hue bar on the canvas and where
        // its markers stand on them.
        bool picker = false;
        Rect pickerSquare, pickerBar;
        float hue = 0, saturation = 0, brightness = 0;
        Ref<Button> button;  // enabled and interactable
        bool lockedButton = false;  // a button that cannot be pressed: drawn darker
        // What takes a press here: the nearest object with a behaviour of its
        // own (itself or a parent); `own` when that is this widget itself.
        Ref<GameObject> handler;
        bool own = false;
        // A scroll view the wheel moves (vertical only).
        Ref<ScrollRect> scroll;
        Ref<RectTransform> content;
        Rect contentRect;
        // A map shown here (its object, for reports) and its markers over it.
        Ref<GameObject> map;
        std::vector<MapIcon> icons;
    };
    // A widget of a canvas that stands in the world, its corners in the world
    // clockwise from the top left.
    struct WorldWidget {
        Vector3 corners[4];
        bool root = false;  // the canvas's own rect
        bool image = false;
        Color imageColor;
        bool filled = false;
        float fill = 1;
        bool text = false;
        std::string label;
        int fontSize = 32;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Color textColor;
        float canvasHeight = 0;  // of the text's rect on its canvas, to scale the letters
    };
    struct WorldCanvas {
        Ref<GameObject> object;
        std::vector<WorldWidget> widgets;
    };

    int64_t frame = 0;
    bool hasContents = false;  // false: only the camera brackets ran
    double fillMs = 0;         // how long the last Fill took (a figure for reports)
    int screenWidth = 0, screenHeight = 0;
    std::vector<MeshEntry> meshes;
    std::vector<std::vector<Draw>> drawLists;
    std::vector<View> views;  // in drawing order; the first covers the screen
    std::vector<ParticleSet> particles;
    std::vector<Ribbon> ribbons;
    Sun sun;
    Color ambient;
    bool fog = false;
    int fogMode = 0;
    Color fogColor;
    float fogStart = 0, fogEnd = 300, fogDensity = 0.01f;
    // Shadows: the scene's setting (ShadowQuality), how far, and the quality level.
    int shadows = 2;
    float shadowDistance = 150;
    int qualityLevel = 2;
    std::vector<Widget> widgets;
    // Canvases standing in the world that the first view sees, far to near;
    // one behind something on worldCanvasOccluders' layers is left out.
    std::vector<WorldCanvas> worldCanvases;
    std::vector<GUIDraw> gui;
    // Layers that hide a canvas standing in the world (buildings): set by the
    // front end, which knows the game's layers.
    static inline int worldCanvasOccluders = 0;

    // Brackets the cameras and, when `contents`, fills everything else.
    void Fill(bool contents);
};
