/*
 * Paints a snapshot of the UI with ImGui's draw lists and turns the mouse into calls on the live
 * widgets behind it. Draw clears the per-frame lists, then paints the world canvases, the screen's
 * widgets in snapshot order and the focus ring; painting a widget also records its hit rects and
 * captions. Sliders, toggles and scrolling react while their widget is drawn, button clicks and
 * pointer hooks afterwards. The members pressed_, pointerDown_ and dragging_ carry a gesture over
 * from press to release. Immediate GUI records come last, in the foreground list.
 */
#include "app/desktop/WidgetDrawer.h"

#include "app/desktop/GlRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "app/Recording.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/widgets/ColorPicker.h"

namespace {
// The size the font is rasterised at; captions are scaled from it to their own size.
constexpr float kFontPixels = 48;
constexpr float kPi = 3.14159265f;

ImU32 Col(Color c, float alpha = 1) {
    // Clamping comes first, because a value above 1 would spill into the next channel's bits: 1.2
    // becomes 255, and 0.5 becomes 128.
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

// Rects that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to 30
// yield x 20, width 0. Callers can therefore test for visibility with a plain comparison against
// 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Horizontal and vertical placement of an anchor: 0 start, 0.5 middle, 1 end.
void AnchorFractions(TextAnchor a, float& fx, float& fy) {
    // Relies on the enum running row by row, three anchors to a row: value 5 is column 2 of row 1,
    // so fx is 1 and fy 0.5.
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
void DrawPicker(ImDrawList* dl, const RenderSnapshot::Widget& picker, const CanvasFit& fit) {
    const Rect sq = fit.ToWindow(picker.pickerSquare), bar = fit.ToWindow(picker.pickerBar);
    const ImVec2 a(sq.x, sq.y), b(sq.x + sq.width, sq.y + sq.height);
    const ImU32 white = IM_COL32(255, 255, 255, 255), hue = Col(ColorPicker::HSVToRGB(picker.hue, 1, 1));
    // Two gradients make the square without a texture: white to the pure hue from left to right,
    // then clear to black from top to bottom over it. ImGui takes the corner colours clockwise
    // from the upper left.
    dl->AddRectFilledMultiColor(a, b, white, hue, hue, white);
    dl->AddRectFilledMultiColor(a, b, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 255),
                                IM_COL32(0, 0, 0, 255));
    // Between neighbouring sixths of the hue circle the colour changes linearly in RGB, so six
    // two-colour strips are enough for the whole bar.
    for (int k = 0; k < 6; ++k) {
        const float y0 = bar.y + bar.height * static_cast<float>(k) / 6,
                    y1 = bar.y + bar.height * static_cast<float>(k + 1) / 6;
        const ImU32 top = Col(ColorPicker::HSVToRGB(static_cast<float>(k) / 6, 1, 1)),
                    bottom = Col(ColorPicker::HSVToRGB(static_cast<float>(k + 1) / 6, 1, 1));
        dl->AddRectFilledMultiColor(ImVec2(bar.x, y0), ImVec2(bar.x + bar.width, y1), top, top, bottom,
                                    bottom);
    }
    // Brightness grows upwards but window y downwards, hence the flip: brightness 0.75 puts the
    // marker a quarter of the way down.
    const ImVec2 at(sq.x + sq.width * picker.saturation, sq.y + sq.height * (1 - picker.brightness));
    const float ring = std::max(6.0f, sq.height * 0.03f);
    // A dark ring around the light one keeps the marker visible on bright and dark colours alike.
    dl->AddCircle(at, ring + 2, IM_COL32(0, 0, 0, 200), 24, 3);
    dl->AddCircle(at, ring, IM_COL32(255, 255, 255, 255), 24, 2);
    const float hy = bar.y + bar.height * picker.hue;
    dl->AddRect(ImVec2(bar.x - 4, hy - 5), ImVec2(bar.x + bar.width + 4, hy + 5),
                IM_COL32(255, 255, 255, 255), 2, 0, 3);
}

// Draws a caption fitted into its rect (wrapped at its spaces or made
// smaller, see FitCaption); returns how it was fitted.
CaptionFit DrawLabel(ImDrawList* dl, ImFont* font, Rect r, const std::string& text, float size,
                     TextAnchor anchor, Color color) {
    // A world caption far from the camera can shrink below one pixel; it is left out, and the fit
    // returned is a default one.
    if (text.empty() || size < 1) return {};
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // Measuring with the same font that draws makes the chosen size and wrap width hold for the
    // text on screen.
    const CaptionFit fit =
        FitCaption(text, {r.width, r.height}, size, [font](std::string_view part, float s, float wrapWidth) {
            const ImVec2 e =
                font->CalcTextSizeA(s, FLT_MAX, wrapWidth, part.data(), part.data() + part.size());
            return Vector2(e.x, e.y);
        });
    float fx = 0, fy = 0;
    AnchorFractions(anchor, fx, fy);
    // The anchor shares out the spare room: text 60 wide in a rect of 100 with fx 0.5 starts 20
    // in. Whole pixels keep the glyphs from blurring.
    const ImVec2 pos(std::floor(r.x + (r.width - fit.extent.x) * fx),
                     std::floor(r.y + (r.height - fit.extent.y) * fy));
    // A soft shadow keeps light text readable over the 3D view.
    const float lum = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
    // Dark text gets no shadow, as a black one would only smear it. The offset grows with the
    // text: 2 pixels at size 48, never under 1.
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
    // Latin text, and the rating stars.
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2605, 0x2606, 0};
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        // A missing file is passed over here, because ImGui may assert on a font it cannot open.
        if (!std::filesystem::exists(path, ec)) continue;
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        // ImGui keeps the pointer to the glyph ranges until it builds the atlas, after this call
        // has returned; that is why kGlyphs is static.
        font_ = io.Fonts->AddFontFromFileTTF(path, kFontPixels, &cfg, kGlyphs);
        if (font_) break;
    }
    // Without the system font, ImGui's own (small and pixelated when scaled, but there).
    if (!font_) font_ = io.Fonts->AddFontDefault();
}

void WidgetDrawer::Draw(const RenderSnapshot& snap, float windowWidth, float windowHeight, float pixelScale) {
    // Set before anything is drawn, since the widget and icon code converts canvas rects to the
    // window through it.
    fit_ = CanvasFit::For(windowWidth, windowHeight);
    window_ = Vector2(windowWidth, windowHeight);
    hits_.clear();
    targets_.clear();
    captions_.clear();
    world_.clear();
    maps_.clear();
    // The canvases standing in the world under the screen's widgets, as the first view sees them.
    if (!snap.views.empty()) {
        // Vectors are multiplied on the right as columns, so the view applies first and the
        // projection second.
        const Matrix4x4 viewProj = snap.views.front().projection * snap.views.front().view;
        for (const auto& c : snap.worldCanvases) DrawWorldCanvas(c, viewProj);
    }
    const Rect window{0, 0, windowWidth, windowHeight};
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    // Only a press or a release asks the game what lies under the pointer:
    // the topmost drawn widget, and nothing behind a shown panel.
    const bool pointerMoved = io.MouseClicked[0] || io.MouseReleased[0];
    std::vector<UiEntry> entries;
    // Stays null in frames without a press or release; DrawWidget compares it only together with a
    // fresh click.
    GameObject* under = nullptr;
    const Vector2 canvasMouse = fit_.ToCanvas(mouse);
    if (pointerMoved) {
        entries = Ui::Entries();
        under = Ui::PointerTarget(entries, canvasMouse);
    }
    Rect focusRing;
    bool focused = false;
    for (const auto& w : snap.widgets) {
        // A dialog dims what it covers.
        if (w.shade.a > 0)
            ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize, Col(w.shade));
        DrawWidget(w, window, under);
        // The button is compared because a widget without one, or out of reach, adds no hit and
        // leaves an earlier widget's at the back. The ring is drawn after the loop so that later
        // widgets cannot cover it.
        if (w.focused && !hits_.empty() && hits_.back().button.get() == w.button.get()) {
            focusRing = hits_.back().rect;
            focused = true;
        }
    }
    // The focus ring, for keys and pad, over the button that holds it.
    if (focused) {
        const Rect& h = focusRing;
        // Five canvas units thick but at least 2 pixels: at scale 0.3 the 1.5 becomes 2. The ring
        // is pushed outwards by the same amount.
        const float t = std::max(2.0f, 5 * fit_.scale);
        ImGui::GetBackgroundDrawList()->AddRect(ImVec2(h.x - t, h.y - t),
                                                ImVec2(h.x + h.width + t, h.y + h.height + t),
                                                IM_COL32(255, 214, 64, 255), 6 * fit_.scale + t, 0, t);
    }

    // Clicks: a button clicks when the press and the release land on it.
    if (io.MouseClicked[0]) {
        pressed_ = Ui::ButtonAt(entries, canvasMouse);
        // The press also moves the keyboard and pad focus to the button, so both ways of input go
        // on from the same place.
        if (Button* b = pressed_.get()) Ui::Focus(b);
        // Presses and releases go to the pointer hooks of the widget under the
        // mouse (an on-screen pedal holds while the button is down).
        pointerDown_ = under;
        if (under) {
            Recording::Pointer(*under, true);
            SendPointer(under, true);
        }
    }
    if (io.MouseReleased[0]) {
        // The release goes to the object that took the press, wherever the pointer is by now, so a
        // held pedal is let go even when the mouse slid off it.
        if (GameObject* go = pointerDown_.get()) {
            Recording::Pointer(*go, false);
            SendPointer(go, false);
        }
        pointerDown_.reset();
        Button* b = pressed_.get();
        // A press that ends on another button, or on none, counts as cancelled; pressed_ is
        // cleared either way.
        if (b && b == Ui::ButtonAt(entries, canvasMouse)) {
            Recording::Click(*b->gameObject());
            b->Press();
        }
        pressed_.reset();
        dragging_.reset();
    }
    DrawGuiRecords(snap.gui, pixelScale);
}

void WidgetDrawer::DrawWidget(const RenderSnapshot::Widget& w, Rect window, GameObject* under) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const Vector2 mouse(io.MousePos.x, io.MousePos.y);
    // The clip cuts what is painted, while r keeps the widget's full rect, so a half-scrolled
    // picture is cropped rather than squeezed.
    const Rect clip = w.clipped ? Intersect(fit_.ToWindow(w.clip), window) : window;
    const Rect r = fit_.ToWindow(w.rect);
    // Paired with the PopClipRect at the end; an early return in between would leave the clip in
    // force for the widgets that follow.
    dl->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    if (w.image) {
        ImVec2 lo = a, hi = b;
        if (w.preserveAspect && w.sprite && w.spriteSize.x > 0 && w.spriteSize.y > 0) {
            // The smaller ratio makes the whole sprite fit: a 50 x 50 sprite in a 200 x 100 rect
            // gets k = 2 and is drawn 100 x 100, with 50 free on either side.
            const float k = std::min(r.width / w.spriteSize.x, r.height / w.spriteSize.y);
            const float sw = w.spriteSize.x * k, sh = w.spriteSize.y * k;
            lo = ImVec2(r.x + (r.width - sw) * 0.5f, r.y + (r.height - sh) * 0.5f);
            hi = ImVec2(lo.x + sw, lo.y + sh);
        }
        const float fill = w.fill;
        // A sprite has no pixels of its own here: a rounded patch of its
        // colour stands for it. A filled sprite fills round from the top,
        // clockwise; a plain filled image from the left.
        if (w.filled && w.sprite) {
            const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
            const float rad = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
            if (fill > 0) {
                // Twelve o'clock is minus a quarter turn, and with y pointing down growing angles
                // run clockwise: a fill of 0.25 ends at three o'clock.
                const float start = -kPi * 0.5f;
                dl->PathLineTo(c);
                dl->PathArcTo(c, rad, start, start + 2 * kPi * fill, 48);
                dl->PathFillConvex(Col(w.imageColor));
            }
        } else if (const unsigned tex =
                       renderer_ && w.spriteTexture ? renderer_->TextureOf(*w.spriteTexture) : 0) {
            // The sprite's own picture, tinted by the image colour; rows run bottom up.
            float u1 = 1;
            if (w.filled) {
                // Rect and texture coordinate are cut by the same fraction, which crops the
                // picture: a fill of 0.5 on a 200-pixel image shows its left half in the left 100
                // pixels.
                hi.x = lo.x + (hi.x - lo.x) * fill;
                u1 = fill;
            }
            if (hi.x > lo.x)
                dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), lo, hi, ImVec2(0, 1),
                             ImVec2(u1, 0), Col(w.imageColor));
        } else {
            if (w.filled) hi.x = lo.x + (hi.x - lo.x) * fill;
            // Only images with a sprite get round corners, 18 percent of the shorter side; plain
            // ones stay square.
            const float round = w.sprite ? std::min(hi.x - lo.x, hi.y - lo.y) * 0.18f : 0.0f;
            // A button that cannot be pressed shows it, tinted as the engine's buttons are.
            Color color = w.imageColor;
            if (w.lockedButton) color = Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a);
            if (hi.x > lo.x) dl->AddRectFilled(lo, hi, Col(color), round);
        }
    }
    // A map's top-down view fills its rect, under the markers.
    if (const unsigned tex = renderer_ ? renderer_->MapTexture(w.mapView) : 0)
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b, ImVec2(0, 1),
                     ImVec2(1, 0));
    // Picker, map icons and caption follow the image in this order, each painted over the one
    // before.
    if (w.picker) DrawPicker(dl, w, fit_);
    if (w.map.get()) DrawMapIcons(w, Intersect(r, clip));
    if (w.text) {
        const CaptionFit fit = DrawLabel(dl, font_, r, w.label, static_cast<float>(w.fontSize) * fit_.scale,
                                         w.alignment, w.textColor);
        // Only captions that can be seen are listed: one scrolled wholly out of its view has an
        // empty intersection, and a clear one has alpha 0.
        const Rect seen = Intersect(r, clip);
        if (!w.label.empty() && w.textColor.a > 0 && seen.width > 0 && seen.height > 0)
            captions_.push_back({w.object, w.label, r, fit});
    }
    if (w.slider) {
        // The snapshot's value serves as a fraction of the track here, whereas SetValue below
        // takes one between sliderMin and sliderMax.
        const float k = w.sliderValue;
        const float cy = r.y + r.height * 0.5f, th = std::max(3.0f, r.height * 0.2f);
        dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(b.x, cy + th * 0.5f), IM_COL32(40, 40, 48, 220),
                          th * 0.5f);
        dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(a.x + r.width * k, cy + th * 0.5f),
                          IM_COL32(240, 140, 26, 255), th * 0.5f);
        dl->AddCircleFilled(ImVec2(a.x + r.width * k, cy), std::max(6.0f, r.height * 0.35f),
                            IM_COL32(235, 235, 240, 255));
        // The press must land on the slider, but from then on dragging_ alone decides, so the drag
        // goes on when the mouse leaves the rect. The knob was painted above from the snapshot and
        // shows the new value only with a later one.
        if (Slider* s = w.sliderRef.get(); s && w.reachable) {
            if (io.MouseClicked[0] && under == w.object.get()) dragging_ = s;
            if (dragging_.get() == s && io.MouseDown[0] && r.width > 0) {
                // On a track from x 100 to 300 with a range of 0 to 10, a mouse at 150 gives 2.5;
                // beyond the ends the clamp holds it at 0 or 10. The width test above prevents a
                // division by zero.
                const float v = w.sliderMin + (w.sliderMax - w.sliderMin) *
                                                  std::clamp((mouse.x - r.x) / r.width, 0.0f, 1.0f);
                Recording::SliderValue(*s->gameObject(), v);
                s->SetValue(v);
            }
        }
    }
    if (w.toggle) {
        // The box sits at the right end, as high as the widget but at most 40 canvas units.
        const float side = std::min(r.height, 40 * fit_.scale);
        const ImVec2 lo(b.x - side, r.y + (r.height - side) * 0.5f), hi(b.x, lo.y + side);
        dl->AddRectFilled(lo, hi, IM_COL32(30, 30, 36, 220), side * 0.2f);
        if (w.toggleOn)
            dl->AddRectFilled(ImVec2(lo.x + side * 0.22f, lo.y + side * 0.22f),
                              ImVec2(hi.x - side * 0.22f, hi.y - side * 0.22f), IM_COL32(240, 140, 26, 255),
                              side * 0.1f);
        if (Toggle* tg = w.toggleRef.get();
            tg && w.reachable && io.MouseClicked[0] && under == w.object.get()) {
            // A press anywhere on the widget flips it, not just one on the box, and at once rather
            // than on release. The recording takes the value the toggle is about to have, so it
            // must stay ahead of SetIsOn.
            Recording::ToggleValue(*tg->gameObject(), !tg->isOn());
            tg->SetIsOn(!tg->isOn());
        }
    }
    // What a press can reach: nothing under a shown panel.
    if (w.button.get() && w.reachable) hits_.push_back({Intersect(r, clip), w.button});
    // A graphic that catches the pointer passes it to the nearest widget
    // (itself or a parent) with a behaviour of its own, as a label does to its pedal.
    if (w.handler.get() && w.reachable) targets_.push_back({Intersect(r, clip), w.handler, w.own});
    if (ScrollRect* sr = w.scroll.get(); sr && w.reachable) {
        // The wheel moves the content within the view, as far as it reaches.
        RectTransform* content = w.content.get();
        const Rect inside = Intersect(clip, r);
        if (content && io.MouseWheel != 0 && inside.Contains(mouse)) {
            const Rect cr = w.contentRect, view = w.rect;
            // Zero when the content fits its view; the test that follows then keeps the wheel from
            // moving it and the position from being divided by zero.
            const float room = std::max(0.0f, cr.height - view.height);
            if (room > 0) {
                float top = cr.y - view.y;  // 0 at the top, -room at the bottom
                // The move is what remains after clamping. Content 500 high in a view of 300 has
                // room 200; at top -40 one notch up asks for +40, is held at 0 and moves 40
                // instead of 80.
                const float moved = std::clamp(top + io.MouseWheel * 80, -room, 0.0f) - top;
                content->anchoredPosition.y += moved;
                // Runs from 1 at the top to 0 at the bottom: top -50 with room 200 gives 0.75.
                sr->verticalNormalizedPosition = 1 + (top + moved) / room;
                // Recorded after the change, unlike the slider and the toggle, because it stores
                // the resulting position.
                Recording::Scroll(*sr->gameObject(), content->anchoredPosition.y,
                                  sr->verticalNormalizedPosition);
            }
        }
    }
    dl->PopClipRect();
}

// The map's markers over its image: a car as an arrow along its heading,
// anything else (a mission point) as a disc with a light rim.
void WidgetDrawer::DrawMapIcons(const RenderSnapshot::Widget& w, Rect clip) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
    // Listed even when it has no icons, with a count of 0.
    maps_.push_back({w.map, clip, static_cast<int>(w.icons.size())});
    for (const RenderSnapshot::MapIcon& icon : w.icons) {
        const Vector2 c = fit_.ToWindow(icon.centre);
        // Half extents in window units, as the shapes below are laid out around the centre.
        const float hw = icon.size.x * fit_.scale * 0.5f, hh = icon.size.y * fit_.scale * 0.5f;
        if (icon.arrow) {
            // Rotation is in degrees, and 0 points up. With y pointing down a positive angle turns
            // clockwise: at 90 the tip moves from (0, -hh) to (hh, 0), to the right.
            const float a = icon.rotation * kPi / 180.0f;
            auto at = [&](float x, float y) {
                return ImVec2(c.x + x * std::cos(a) - y * std::sin(a),
                              c.y + x * std::sin(a) + y * std::cos(a));
            };
            dl->AddTriangleFilled(at(0, -hh), at(hw * 0.8f, hh), at(-hw * 0.8f, hh), Col(icon.color));
            dl->AddTriangle(at(0, -hh), at(hw * 0.8f, hh), at(-hw * 0.8f, hh), IM_COL32(20, 20, 24, 220),
                            1.5f);
        } else {
            // The smaller half keeps the disc inside an icon that is not square: 20 x 10 at scale
            // 1 gives radius 5.
            const float radius = std::min(hw, hh);
            dl->AddCircleFilled(ImVec2(c.x, c.y), radius, Col(icon.color), 24);
            dl->AddCircle(ImVec2(c.x, c.y), radius, IM_COL32(245, 245, 250, 230), 24,
                          std::max(1.5f, radius * 0.18f));
        }
    }
    dl->PopClipRect();
}

// Each widget of a canvas standing in the world, projected into the window:
// images as quads, texts scaled with their projected rect.
void WidgetDrawer::DrawWorldCanvas(const RenderSnapshot::WorldCanvas& canvas, const Matrix4x4& viewProj) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    auto project = [&](Vector3 p, ImVec2& out) {
        const Vector4 c = viewProj * Vector4(p, 1);
        // At or behind the camera w is zero or negative, and dividing by it would mirror the point
        // or throw it far away; a small margin also leaves out what is almost touching.
        if (c.w <= 0.05f) return false;
        // Maps -1 .. 1 to the window, with y turned over: clip-space y of 1 lands at 0, the top
        // edge, and the centre lands in the middle of the window.
        out = ImVec2((c.x / c.w * 0.5f + 0.5f) * window_.x, (0.5f - c.y / c.w * 0.5f) * window_.y);
        return true;
    };
    for (const RenderSnapshot::WorldWidget& w : canvas.widgets) {
        ImVec2 q[4];
        bool inFront = true;
        for (int i = 0; i < 4 && inFront; ++i) inFront = project(w.corners[i], q[i]);
        // One corner behind the camera drops the whole widget; it is not cut at the near side.
        if (!inFront) continue;
        // The upright box around the projected corners. Captions are laid out in it, so they stay
        // level even where the quad is slanted.
        const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}),
                    x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
        const float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}),
                    y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
        // Only the root widget reports a rect, which gives a canvas one entry however many widgets
        // it holds.
        if (w.root) world_.push_back({canvas.object, Rect{x0, y0, x1 - x0, y1 - y0}});
        if (w.image) {
            if (w.filled) {
                const float f = w.fill;
                // Corners go round the quad, with 0 to 1 and 3 to 2 as opposite edges. Cutting
                // both at the same fraction keeps the filled part within the slanted outline.
                const ImVec2 end(q[3].x + (q[2].x - q[3].x) * f, q[3].y + (q[2].y - q[3].y) * f);
                const ImVec2 top(q[0].x + (q[1].x - q[0].x) * f, q[0].y + (q[1].y - q[0].y) * f);
                dl->AddQuadFilled(q[0], top, end, q[3], Col(w.imageColor));
            } else {
                dl->AddQuadFilled(q[0], q[1], q[2], q[3], Col(w.imageColor));
            }
        }
        if (w.text) {
            // Pixels per canvas unit: a widget 50 units high that covers 25 pixels gives 0.5, so
            // font size 30 is drawn at 15. Without a height the size is 0, and DrawLabel draws
            // nothing.
            const float k = w.canvasHeight > 0 ? (y1 - y0) / w.canvasHeight : 0;
            DrawLabel(dl, font_, Rect{x0, y0, x1 - x0, y1 - y0}, w.label, static_cast<float>(w.fontSize) * k,
                      w.alignment, w.textColor);
        }
    }
}

void WidgetDrawer::DrawGuiRecords(const std::vector<GUIDraw>& records, float pixelScale) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // Records are in pixels, while ImGui draws in window units: at a pixel scale of 2, x 100
    // becomes 50. A scale of zero or less counts as 1.
    const float k = pixelScale > 0 ? 1.0f / pixelScale : 1.0f;
    for (const GUIDraw& d : records) {
        const Rect r{d.rect.x * k, d.rect.y * k, d.rect.width * k, d.rect.height * k};
        const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
        // A style without a font size gets 20 pixels, scaled like the rects.
        const float size = static_cast<float>(d.style.fontSize > 0 ? d.style.fontSize : 20) * k;
        // These cases only paint; input for the records is not handled here.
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
                // The box is at most 20 pixels wide and never higher than its row; the label
                // starts 6 units after it and gets the width that is left.
                const float side = std::min(r.height, 20 * k);
                dl->AddRect(a, ImVec2(a.x + side, a.y + side), Col(d.color), 2);
                // The state arrives as a number, and above a half it counts as on.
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
