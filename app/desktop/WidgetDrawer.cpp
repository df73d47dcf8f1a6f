#include "app/desktop/WidgetDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/widgets/ColorPicker.h"

namespace {
constexpr float kFontPixels = 48;
constexpr float kPi = 3.14159265f;

ImU32 Col(Color c, float alpha = 1) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Horizontal and vertical placement of an anchor: 0 start, 0.5 middle, 1 end.
void AnchorFractions(TextAnchor a, float& fx, float& fy) {
    const int i = static_cast<int>(a);
    fx = static_cast<float>(i % 3) * 0.5f;
    fy = static_cast<float>(i / 3) * 0.5f;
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

GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (g->GetComponent<Canvas>()) return nullptr;
        if (HasHandler(g)) return g;
    }
    return nullptr;
}

void SendPointer(GameObject* go, bool down) {
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) {
            if (down)
                b->OnPointerDown();
            else
                b->OnPointerUp();
        }
}

// A colour picker: the saturation-value square in its hue, the hue bar from
// red at the top round to red at the bottom, and a marker on each.
void DrawPicker(ImDrawList* dl, const ColorPicker& picker, const CanvasFit& fit) {
    const Rect sq = fit.ToWindow(picker.SquareRect()), bar = fit.ToWindow(picker.BarRect());
    const ImVec2 a(sq.x, sq.y), b(sq.x + sq.width, sq.y + sq.height);
    const ImU32 white = IM_COL32(255, 255, 255, 255), hue = Col(ColorPicker::HSVToRGB(picker.hue(), 1, 1));
    dl->AddRectFilledMultiColor(a, b, white, hue, hue, white);
    dl->AddRectFilledMultiColor(a, b, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 255),
                                IM_COL32(0, 0, 0, 255));
    for (int k = 0; k < 6; ++k) {
        const float y0 = bar.y + bar.height * static_cast<float>(k) / 6,
                    y1 = bar.y + bar.height * static_cast<float>(k + 1) / 6;
        const ImU32 top = Col(ColorPicker::HSVToRGB(static_cast<float>(k) / 6, 1, 1)),
                    bottom = Col(ColorPicker::HSVToRGB(static_cast<float>(k + 1) / 6, 1, 1));
        dl->AddRectFilledMultiColor(ImVec2(bar.x, y0), ImVec2(bar.x + bar.width, y1), top, top, bottom,
                                    bottom);
    }
    const ImVec2 at(sq.x + sq.width * picker.saturation(), sq.y + sq.height * (1 - picker.brightness()));
    const float ring = std::max(6.0f, sq.height * 0.03f);
    dl->AddCircle(at, ring + 2, IM_COL32(0, 0, 0, 200), 24, 3);
    dl->AddCircle(at, ring, IM_COL32(255, 255, 255, 255), 24, 2);
    const float hy = bar.y + bar.height * picker.hue();
    dl->AddRect(ImVec2(bar.x - 4, hy - 5), ImVec2(bar.x + bar.width + 4, hy + 5),
                IM_COL32(255, 255, 255, 255), 2, 0, 3);
}

void DrawLabel(ImDrawList* dl, ImFont* font, Rect r, const std::string& text, float size, TextAnchor anchor,
               Color color) {
    if (text.empty() || size < 1) return;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    ImVec2 block = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
    // What does not fit on one line wraps at its spaces; a word wider than
    // the rect, or wrapped lines taller than it, shrink the text instead.
    float wrap = 0;
    if (block.x > r.width && r.width > 0) {
        const bool spaces = text.find(' ') != std::string::npos;
        ImVec2 wrapped = font->CalcTextSizeA(size, FLT_MAX, r.width, begin, end);
        float widest = 0;
        for (size_t at = 0; at <= text.size();) {
            size_t sp = text.find_first_of(" \n", at);
            if (sp == std::string::npos) sp = text.size();
            widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, begin + at, begin + sp).x);
            at = sp + 1;
        }
        if (spaces && widest <= r.width && wrapped.y <= std::max(r.height, size * 1.2f)) {
            wrap = r.width;
            block = wrapped;
        } else {
            size *= std::max(0.4f, r.width / block.x);
            block = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
        }
    }
    float fx = 0, fy = 0;
    AnchorFractions(anchor, fx, fy);
    const ImVec2 pos(std::floor(r.x + (r.width - block.x) * fx), std::floor(r.y + (r.height - block.y) * fy));
    // A soft shadow keeps light text readable over the 3D view.
    const float lum = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
    if (lum > 0.5f) {
        const float o = std::max(1.0f, size / 24);
        dl->AddText(font, size, ImVec2(pos.x + o, pos.y + o),
                    IM_COL32(0, 0, 0, static_cast<int>(110 * color.a)), begin, end, wrap);
    }
    dl->AddText(font, size, pos, Col(color), begin, end, wrap);
}
}  // namespace

void WidgetDrawer::Init() {
    ImGuiIO& io = ImGui::GetIO();
    // Latin text, and the rating stars.
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2605, 0x2606, 0};
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(path, kFontPixels, &cfg, kGlyphs);
        if (font_) break;
    }
    // Without the system font, ImGui's own (small and pixelated when scaled, but there).
    if (!font_) font_ = io.Fonts->AddFontDefault();
}

void WidgetDrawer::SetWorldView(const Matrix4x4* viewProj, Vector3 eye) {
    worldView_ = viewProj != nullptr;
    if (viewProj) viewProj_ = *viewProj;
    eye_ = eye;
}

void WidgetDrawer::Draw(float windowWidth, float windowHeight, float pixelScale) {
    fit_ = CanvasFit::For(windowWidth, windowHeight);
    window_ = Vector2(windowWidth, windowHeight);
    hits_.clear();
    targets_.clear();
    world_.clear();
    maps_.clear();
    std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Canvases in the world first, the farthest first, so the screen's widgets stay on top.
    std::vector<std::pair<float, Canvas*>> world;
    for (Canvas* c : canvases)
        if (c->renderMode == RenderMode::WorldSpace && c->enabled && c->gameObject()->activeInHierarchy())
            world.emplace_back((viewProj_ * Vector4(c->transform()->position(), 1)).w, c);
    std::stable_sort(world.begin(), world.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // A building between the eye and a canvas hides it, as it hides the portal below.
    const int walls = LayerMask::Bit(Layers::Default) | LayerMask::Bit(Layers::WallBricks);
    if (worldView_)
        for (auto& [depth, c] : world) {
            const Vector3 at = c->transform()->position();
            if (!Physics::Raycast(eye_, at - eye_, nullptr, Vector3::Distance(eye_, at), walls))
                DrawWorldCanvas(*c);
        }
    const Rect window{0, 0, windowWidth, windowHeight};
    for (Canvas* c : canvases) {
        if (c->renderMode == RenderMode::WorldSpace) continue;
        // A canvas under another canvas is drawn with its parent.
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
        if (c->enabled) Walk(c->gameObject(), window);
    }

    // Clicks: a button clicks when the press and the release land on it.
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    if (io.MouseClicked[0]) pressed_ = TopButtonAt(mouse);
    // Presses and releases go to the pointer hooks of the widget under the
    // mouse (an on-screen pedal holds while the button is down).
    if (io.MouseClicked[0]) {
        pointerDown_ = TopTargetAt(mouse);
        if (GameObject* go = pointerDown_.get()) SendPointer(go, true);
    }
    if (io.MouseReleased[0]) {
        if (GameObject* go = pointerDown_.get()) SendPointer(go, false);
        pointerDown_.reset();
    }
    if (io.MouseReleased[0]) {
        Button* b = pressed_.get();
        if (b && b == TopButtonAt(mouse)) b->Press();
        pressed_.reset();
        dragging_.reset();
    }
    DrawGuiRecords(pixelScale);
}

GameObject* WidgetDrawer::TopTargetAt(Vector2 p) const {
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->rect.Contains(p))
            if (GameObject* go = it->object.get()) return go;
    return nullptr;
}

Button* WidgetDrawer::TopButtonAt(Vector2 p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.Contains(p))
            if (Button* b = it->button.get()) return b;
    return nullptr;
}

void WidgetDrawer::Walk(GameObject* go, Rect clip) {
    if (!go->activeInHierarchy()) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    Rect childClip = clip;
    if (auto* rt = go->GetComponent<RectTransform>()) {
        const Rect r = fit_.ToWindow(rt->canvasRect());
        dl->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
        const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        if (auto* img = go->GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
            ImVec2 lo = a, hi = b;
            if (img->preserveAspect && img->sprite && img->sprite->size.x > 0 && img->sprite->size.y > 0) {
                const float k = std::min(r.width / img->sprite->size.x, r.height / img->sprite->size.y);
                const float w = img->sprite->size.x * k, h = img->sprite->size.y * k;
                lo = ImVec2(r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f);
                hi = ImVec2(lo.x + w, lo.y + h);
            }
            const float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
            // A sprite has no pixels of its own here: a rounded patch of its
            // colour stands for it. A filled sprite fills round from the top,
            // clockwise; a plain filled image from the left.
            if (img->type == Image::Type::Filled && img->sprite) {
                const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
                const float rad = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
                if (fill > 0) {
                    const float start = -kPi * 0.5f;
                    dl->PathLineTo(c);
                    dl->PathArcTo(c, rad, start, start + 2 * kPi * fill, 48);
                    dl->PathFillConvex(Col(img->color));
                }
            } else {
                if (img->type == Image::Type::Filled) hi.x = lo.x + (hi.x - lo.x) * fill;
                const float round = img->sprite ? std::min(hi.x - lo.x, hi.y - lo.y) * 0.18f : 0.0f;
                // A button that cannot be pressed shows it, tinted as the engine's buttons are.
                Color color = img->color;
                if (auto* btn = go->GetComponent<Button>(); btn && !btn->interactable)
                    color = Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a);
                if (hi.x > lo.x) dl->AddRectFilled(lo, hi, Col(color), round);
            }
        }
        if (auto* picker = go->GetComponent<ColorPicker>(); picker && picker->enabled)
            DrawPicker(dl, *picker, fit_);
        if (auto* map = go->GetComponent<MinimapRenderer>(); map && map->shown())
            DrawMapIcons(*map, Intersect(r, clip));
        if (auto* t = go->GetComponent<Text>(); t && t->enabled)
            DrawLabel(dl, font_, r, t->text, static_cast<float>(t->fontSize) * fit_.scale, t->alignment,
                      t->color);
        if (auto* s = go->GetComponent<Slider>(); s && s->enabled) {
            const float span = s->maxValue - s->minValue;
            const float k = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
            const float cy = r.y + r.height * 0.5f, th = std::max(3.0f, r.height * 0.2f);
            dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(b.x, cy + th * 0.5f),
                              IM_COL32(40, 40, 48, 220), th * 0.5f);
            dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(a.x + r.width * k, cy + th * 0.5f),
                              IM_COL32(240, 140, 26, 255), th * 0.5f);
            dl->AddCircleFilled(ImVec2(a.x + r.width * k, cy), std::max(6.0f, r.height * 0.35f),
                                IM_COL32(235, 235, 240, 255));
            if (s->interactable) {
                if (io.MouseClicked[0] && r.Contains(mouse) && Intersect(r, clip).Contains(mouse))
                    dragging_ = s;
                if (dragging_.get() == s && io.MouseDown[0] && r.width > 0)
                    s->SetValue(s->minValue + span * std::clamp((mouse.x - r.x) / r.width, 0.0f, 1.0f));
            }
        }
        if (auto* tg = go->GetComponent<Toggle>(); tg && tg->enabled) {
            const float side = std::min(r.height, 40 * fit_.scale);
            const ImVec2 lo(b.x - side, r.y + (r.height - side) * 0.5f), hi(b.x, lo.y + side);
            dl->AddRectFilled(lo, hi, IM_COL32(30, 30, 36, 220), side * 0.2f);
            if (tg->isOn())
                dl->AddRectFilled(ImVec2(lo.x + side * 0.22f, lo.y + side * 0.22f),
                                  ImVec2(hi.x - side * 0.22f, hi.y - side * 0.22f),
                                  IM_COL32(240, 140, 26, 255), side * 0.1f);
            if (tg->interactable && io.MouseClicked[0] && Intersect(r, clip).Contains(mouse))
                tg->SetIsOn(!tg->isOn());
        }
        if (auto* btn = go->GetComponent<Button>(); btn && btn->enabled && btn->interactable)
            hits_.push_back({Intersect(r, clip), btn});
        // A graphic that catches the pointer passes it to the nearest widget
        // (itself or a parent) with a behaviour of its own, as a label does to its pedal.
        auto* g = go->GetComponent<Graphic>();
        if (g && g->enabled && g->raycastTarget)
            if (GameObject* handler = HandlerOf(go))
                targets_.push_back({Intersect(r, clip), handler, handler == go});
        if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled) {
            childClip = Intersect(clip, r);
            // The wheel moves the content within the view, as far as it reaches.
            RectTransform* content = sr->content.get();
            if (content && sr->vertical && io.MouseWheel != 0 && childClip.Contains(mouse)) {
                const Rect cr = content->canvasRect(), view = rt->canvasRect();
                const float room = std::max(0.0f, cr.height - view.height);
                if (room > 0) {
                    float top = cr.y - view.y;  // 0 at the top, -room at the bottom
                    const float moved = std::clamp(top + io.MouseWheel * 80, -room, 0.0f) - top;
                    content->anchoredPosition.y += moved;
                    sr->verticalNormalizedPosition = 1 + (top + moved) / room;
                }
            }
        }
        dl->PopClipRect();
    }
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), childClip);
}

// The map's markers over its image: a car as an arrow along its heading,
// anything else (a mission point) as a disc with a light rim.
void WidgetDrawer::DrawMapIcons(const MinimapRenderer& map, Rect clip) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
    const std::vector<MinimapRenderer::Icon> icons = map.Icons();
    maps_.push_back({map.gameObject(), clip, static_cast<int>(icons.size())});
    for (const MinimapRenderer::Icon& icon : icons) {
        const Vector2 c = fit_.ToWindow(icon.centre);
        const float w = icon.size.x * fit_.scale * 0.5f, h = icon.size.y * fit_.scale * 0.5f;
        const Color color = icon.marker->color;
        if (icon.marker->rotateWithObject) {
            const float a = icon.rotation * kPi / 180.0f;
            auto at = [&](float x, float y) {
                return ImVec2(c.x + x * std::cos(a) - y * std::sin(a),
                              c.y + x * std::sin(a) + y * std::cos(a));
            };
            dl->AddTriangleFilled(at(0, -h), at(w * 0.8f, h), at(-w * 0.8f, h), Col(color));
            dl->AddTriangle(at(0, -h), at(w * 0.8f, h), at(-w * 0.8f, h), IM_COL32(20, 20, 24, 220), 1.5f);
        } else {
            const float radius = std::min(w, h);
            dl->AddCircleFilled(ImVec2(c.x, c.y), radius, Col(color), 24);
            dl->AddCircle(ImVec2(c.x, c.y), radius, IM_COL32(245, 245, 250, 230), 24,
                          std::max(1.5f, radius * 0.18f));
        }
    }
    dl->PopClipRect();
}

// Each widget of a canvas standing in the world, projected into the window:
// images as quads, texts scaled with their projected rect.
void WidgetDrawer::DrawWorldCanvas(Canvas& canvas) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    auto project = [this](Vector3 p, ImVec2& out) {
        const Vector4 c = viewProj_ * Vector4(p, 1);
        if (c.w <= 0.05f) return false;
        out = ImVec2((c.x / c.w * 0.5f + 0.5f) * window_.x, (0.5f - c.y / c.w * 0.5f) * window_.y);
        return true;
    };
    canvas.gameObject()->VisitDepthFirst(false, [&](const GameObject& g) {
        auto* rt = g.GetComponent<RectTransform>();
        Vector3 corners[4];
        if (!rt || !WorldCorners(*rt, corners)) return true;
        ImVec2 q[4];
        for (int i = 0; i < 4; ++i)
            if (!project(corners[i], q[i])) return true;
        if (&g == canvas.gameObject()) {
            const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
            const float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
            world_.push_back(
                {canvas.gameObject(), Rect{x0, y0, std::max({q[0].x, q[1].x, q[2].x, q[3].x}) - x0,
                                           std::max({q[0].y, q[1].y, q[2].y, q[3].y}) - y0}});
        }
        if (auto* img = g.GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
            ImVec2 end = q[2], low = q[3];
            if (img->type == Image::Type::Filled) {
                const float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
                end = ImVec2(q[3].x + (q[2].x - q[3].x) * f, q[3].y + (q[2].y - q[3].y) * f);
                const ImVec2 top(q[0].x + (q[1].x - q[0].x) * f, q[0].y + (q[1].y - q[0].y) * f);
                dl->AddQuadFilled(q[0], top, end, low, Col(img->color));
            } else {
                dl->AddQuadFilled(q[0], q[1], q[2], q[3], Col(img->color));
            }
        }
        if (auto* t = g.GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
            const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                        x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
            const float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}),
                        y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
            const Rect cr = rt->canvasRect();
            const float k = cr.height > 0 ? (y1 - y0) / cr.height : 0;
            DrawLabel(dl, font_, Rect{x0, y0, x1 - x0, y1 - y0}, t->text, static_cast<float>(t->fontSize) * k,
                      t->alignment, t->color);
        }
        return true;
    });
}

void WidgetDrawer::DrawGuiRecords(float pixelScale) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float k = pixelScale > 0 ? 1.0f / pixelScale : 1.0f;
    for (const GUIDraw& d : GUI::drawn()) {
        const Rect r{d.rect.x * k, d.rect.y * k, d.rect.width * k, d.rect.height * k};
        const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        const float size = static_cast<float>(d.style.fontSize > 0 ? d.style.fontSize : 20) * k;
        switch (d.kind) {
            case GUIDraw::Kind::Label:
                DrawLabel(dl, font_, r, d.text, size, d.style.alignment, d.color);
                break;
            case GUIDraw::Kind::Box:
                dl->AddRectFilled(a, b, IM_COL32(0, 0, 0, 130), 4);
                DrawLabel(dl, font_, r, d.text, size, TextAnchor::UpperCenter, d.color);
                break;
            case GUIDraw::Kind::Texture:
                dl->AddRectFilled(a, b, Col(d.color));
                break;
            case GUIDraw::Kind::Button:
                dl->AddRectFilled(a, b, IM_COL32(40, 40, 48, 220), 4);
                DrawLabel(dl, font_, r, d.text, size, TextAnchor::MiddleCenter, d.color);
                break;
            case GUIDraw::Kind::Toggle: {
                const float side = std::min(r.height, 20 * k);
                dl->AddRect(a, ImVec2(a.x + side, a.y + side), Col(d.color), 2);
                if (d.value > 0.5f)
                    dl->AddRectFilled(ImVec2(a.x + 4, a.y + 4), ImVec2(a.x + side - 4, a.y + side - 4),
                                      Col(d.color));
                DrawLabel(dl, font_, Rect{r.x + side + 6, r.y, r.width - side - 6, r.height}, d.text, size,
                          TextAnchor::MiddleLeft, d.color);
                break;
            }
            case GUIDraw::Kind::Slider: {
                const float cy = r.y + r.height * 0.5f;
                dl->AddLine(ImVec2(a.x, cy), ImVec2(b.x, cy), IM_COL32(200, 200, 200, 200), 2);
                break;
            }
        }
    }
}
