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
#include "platform/UiNavigation.h"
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

// Draws a caption fitted into its rect (wrapped at its spaces or made
// smaller, see FitCaption); returns how it was fitted.
CaptionFit DrawLabel(ImDrawList* dl, ImFont* font, Rect r, const std::string& text, float size,
                     TextAnchor anchor, Color color) {
    if (text.empty() || size < 1) return {};
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const CaptionFit fit =
        FitCaption(text, {r.width, r.height}, size, [font](std::string_view part, float s, float wrapWidth) {
            const ImVec2 e =
                font->CalcTextSizeA(s, FLT_MAX, wrapWidth, part.data(), part.data() + part.size());
            return Vector2(e.x, e.y);
        });
    float fx = 0, fy = 0;
    AnchorFractions(anchor, fx, fy);
    const ImVec2 pos(std::floor(r.x + (r.width - fit.extent.x) * fx),
                     std::floor(r.y + (r.height - fit.extent.y) * fy));
    // A soft shadow keeps light text readable over the 3D view.
    const float lum = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
    if (lum > 0.5f) {
        const float o = std::max(1.0f, fit.size / 24);
        dl->AddText(font, fit.size, ImVec2(pos.x + o, pos.y + o),
                    IM_COL32(0, 0, 0, static_cast<int>(110 * color.a)), begin, end, fit.wrapWidth);
    }
    dl->AddText(font, fit.size, pos, Col(color), begin, end, fit.wrapWidth);
    return fit;
}
}  // namespace

void WidgetDrawer::Init() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(path, kFontPixels, &cfg);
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
    captions_.clear();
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
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    const Vector2 canvasMouse = fit_.ToCanvas(mouse);
    const std::vector<UiEntry> entries = Ui::Entries();
    const size_t reachable = Ui::FirstReachable(entries);
    // What a press here would reach: the topmost drawn widget, nothing behind a shown panel.
    GameObject* under = Ui::PointerTarget(entries, canvasMouse);
    for (size_t i = 0; i < entries.size(); ++i) DrawEntry(entries[i], i >= reachable, under);
    for (Button* b : Ui::ReachableButtons(entries))
        if (auto* rt = b->gameObject()->GetComponent<RectTransform>()) {
            Rect clip = rt->canvasRect();
            for (const UiEntry& e : entries)
                if (e.object == b->gameObject()) clip = Intersect(e.rect, e.clip);
            hits_.push_back({fit_.ToWindow(clip), b});
        }
    // The focus ring, for keys and pad, over the button that holds it.
    if (Button* focused = Ui::Focused())
        for (const Hit& h : hits_)
            if (h.button.get() == focused) {
                const float t = std::max(2.0f, 5 * fit_.scale);
                ImGui::GetBackgroundDrawList()->AddRect(
                    ImVec2(h.rect.x - t, h.rect.y - t),
                    ImVec2(h.rect.x + h.rect.width + t, h.rect.y + h.rect.height + t),
                    IM_COL32(255, 214, 64, 255), 6 * fit_.scale + t, 0, t);
            }

    // Clicks: a button clicks when the press and the release land on it.
    if (io.MouseClicked[0]) {
        pressed_ = Ui::ButtonAt(entries, canvasMouse);
        if (Button* b = pressed_.get()) Ui::Focus(b);
        // Presses and releases go to the pointer hooks of the widget under the
        // mouse (an on-screen pedal holds while the button is down).
        pointerDown_ = under;
        if (under) SendPointer(under, true);
    }
    if (io.MouseReleased[0]) {
        if (GameObject* go = pointerDown_.get()) SendPointer(go, false);
        pointerDown_.reset();
        Button* b = pressed_.get();
        if (b && b == Ui::ButtonAt(entries, canvasMouse)) b->Press();
        pressed_.reset();
        dragging_.reset();
    }
    DrawGuiRecords(pixelScale);
}

void WidgetDrawer::DrawEntry(const UiEntry& e, bool reachable, GameObject* under) {
    GameObject* go = e.object;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    const Rect clip = fit_.ToWindow(e.clip);
    const Rect r = fit_.ToWindow(e.rect);
    // A dialog dims what it covers.
    if (auto* panel = go->GetComponent<BlockingPanel>();
        panel && panel->isActiveAndEnabled() && panel->shade.a > 0)
        dl->AddRectFilled(ImVec2(0, 0), io.DisplaySize, Col(panel->shade));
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
            if (hi.x > lo.x) dl->AddRectFilled(lo, hi, Col(img->color), round);
        }
    }
    if (auto* picker = go->GetComponent<ColorPicker>(); picker && picker->enabled)
        DrawPicker(dl, *picker, fit_);
    if (auto* map = go->GetComponent<MinimapRenderer>(); map && map->shown())
        DrawMapIcons(*map, Intersect(r, clip));
    if (auto* t = go->GetComponent<Text>(); t && t->enabled) {
        const CaptionFit fit = DrawLabel(dl, font_, r, t->text, static_cast<float>(t->fontSize) * fit_.scale,
                                         t->alignment, t->color);
        const Rect seen = Intersect(r, clip);
        if (!t->text.empty() && t->color.a > 0 && seen.width > 0 && seen.height > 0)
            captions_.push_back({go, t->text, r, fit});
    }
    if (auto* s = go->GetComponent<Slider>(); s && s->enabled) {
        const float span = s->maxValue - s->minValue;
        const float k = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
        const float cy = r.y + r.height * 0.5f, th = std::max(3.0f, r.height * 0.2f);
        dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(b.x, cy + th * 0.5f), IM_COL32(40, 40, 48, 220),
                          th * 0.5f);
        dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(a.x + r.width * k, cy + th * 0.5f),
                          IM_COL32(240, 140, 26, 255), th * 0.5f);
        dl->AddCircleFilled(ImVec2(a.x + r.width * k, cy), std::max(6.0f, r.height * 0.35f),
                            IM_COL32(235, 235, 240, 255));
        if (s->interactable && reachable) {
            if (io.MouseClicked[0] && under == go) dragging_ = s;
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
                              ImVec2(hi.x - side * 0.22f, hi.y - side * 0.22f), IM_COL32(240, 140, 26, 255),
                              side * 0.1f);
        if (tg->interactable && reachable && io.MouseClicked[0] && under == go) tg->SetIsOn(!tg->isOn());
    }
    // The widgets a press reaches: the handler itself, not a label passing it on.
    if (reachable && Ui::HandlesPointer(*go))
        if (auto* g = go->GetComponent<Graphic>(); g && g->enabled && g->raycastTarget && Ui::Drawn(*go))
            targets_.push_back({Intersect(r, clip), go, true});
    if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled && reachable) {
        // The wheel moves the content within the view, as far as it reaches.
        const Rect view = Intersect(clip, r);
        RectTransform* content = sr->content.get();
        if (content && sr->vertical && io.MouseWheel != 0 && view.Contains(mouse)) {
            const Rect cr = content->canvasRect(), vr = e.rect;
            const float room = std::max(0.0f, cr.height - vr.height);
            if (room > 0) {
                float top = cr.y - vr.y;  // 0 at the top, -room at the bottom
                const float moved = std::clamp(top + io.MouseWheel * 80, -room, 0.0f) - top;
                content->anchoredPosition.y += moved;
                sr->verticalNormalizedPosition = 1 + (top + moved) / room;
            }
        }
    }
    dl->PopClipRect();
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
