#include "app/desktop/AdCard.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Recording.h"
#include "app/desktop/CanvasFit.h"
#include "platform/Time.h"
#include "platform/services/AdNetworks.h"

namespace {
// On the reference canvas, where the phones' banner and rectangle would sit.
constexpr Rect kBanner{596, 990, 728, 90};
constexpr Rect kRectangle{0, 0, 420, 350};
// Lies below the card's frame, which ends at y = 820 on the canvas, so the button never covers its
// text.
constexpr Rect kSkip{1500, 900, 360, 120};

const char* FormatTitle(const AdSimulation::Showing& s) {
    if (s.format == "Rewarded" || s.format == "rewarded") return "REWARDED VIDEO";
    if (s.format == "rewarded interstitial") return "REWARDED ADVERT";
    if (s.format == "app-open") return "WELCOME ADVERT";
    return "ADVERTISEMENT";
}

void Label(ImDrawList* dl, const std::string& text, float size, ImVec2 centre, ImU32 colour) {
    ImFont* font = ImGui::GetFont();
    // The huge width limit and a wrap width of 0 keep the text on one line, so the box is its full
    // size.
    const ImVec2 box = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    // Rounded down to whole pixels, since text placed between pixels looks blurred.
    dl->AddText(font, size, ImVec2(std::floor(centre.x - box.x / 2), std::floor(centre.y - box.y / 2)),
                colour, text.c_str());
}

// A simple card of our own in place of an advert's picture.
void View(ImDrawList* dl, const CanvasFit& fit, Rect canvas, const char* what) {
    const Rect r = fit.ToWindow(canvas);
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    dl->AddRectFilled(a, b, IM_COL32(245, 245, 240, 255), 6 * fit.scale);
    // The border scales with the window but stays at least one pixel wide: at scale 0.2, 3 * 0.2 =
    // 0.6 becomes 1.
    dl->AddRect(a, b, IM_COL32(240, 140, 26, 255), 6 * fit.scale, 0, std::max(1.0f, 3 * fit.scale));
    dl->AddRectFilled(a, ImVec2(a.x + 56 * fit.scale, a.y + 28 * fit.scale), IM_COL32(240, 140, 26, 255));
    Label(dl, "AD", 22 * fit.scale, ImVec2(a.x + 28 * fit.scale, a.y + 14 * fit.scale),
          IM_COL32(20, 20, 24, 255));
    Label(dl, what, 30 * fit.scale, ImVec2(r.x + r.width / 2, r.y + r.height / 2), IM_COL32(30, 30, 36, 255));
}
}  // namespace

Rect AdCard::SkipRect(float windowWidth, float windowHeight) {
    auto showing = AdSimulation::OnScreen();
    // An empty rect means there is nothing to skip yet. Draw makes the same time test with the
    // same margin, so the button shows just when it can be pressed.
    if (!showing || Time::realtimeAsDouble + 1e-9 < showing->skippableAt) return {};
    return CanvasFit::For(windowWidth, windowHeight).ToWindow(kSkip);
}

void AdCard::TakePointer(float windowWidth, float windowHeight) {
    if (!AdSimulation::OnScreen()) return;
    ImGuiIO& io = ImGui::GetIO();
    if (io.MouseClicked[0]) {
        const Rect skip = SkipRect(windowWidth, windowHeight);
        // SkipShowing is asked only when the pointer is on the button. If it refuses, the press
        // counts as a click on the advert, like one anywhere else in the window.
        if (skip.Contains(Vector2(io.MousePos.x, io.MousePos.y)) && AdSimulation::SkipShowing()) {
            Recording::AdSkip();
        } else {
            AdSimulation::ClickShowing();
            Recording::AdClick();
        }
    }
    // What lies under the card hears nothing of it.
    for (bool& clicked : io.MouseClicked) clicked = false;
    // Held buttons are cleared too, so a press begun before the advert came up reads as released
    // underneath. This happens every frame the advert is up, clicked or not.
    for (bool& down : io.MouseDown) down = false;
    io.MouseWheel = 0;
}

void AdCard::Draw(float windowWidth, float windowHeight) {
    const CanvasFit fit = CanvasFit::For(windowWidth, windowHeight);
    // The foreground list is painted over all ImGui windows. Within it later shapes cover earlier
    // ones, so the full-screen card comes after the banner and rectangle.
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const AdViewState& view : PrimaryAdNetwork::Views()) {
        if (!view.onScreen) continue;
        if (view.formatName == "Banner")
            View(dl, fit, kBanner, "Banner advert");
        else
            View(dl, fit, kRectangle, "Rectangle advert");
    }
    auto showing = AdSimulation::OnScreen();
    if (!showing) return;
    const float k = fit.scale;
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(windowWidth, windowHeight), IM_COL32(12, 14, 20, 250));
    const Rect frame = fit.ToWindow(Rect{260, 140, 1400, 680});
    dl->AddRectFilled(ImVec2(frame.x, frame.y), ImVec2(frame.x + frame.width, frame.y + frame.height),
                      IM_COL32(34, 40, 56, 255), 18 * k);
    const float cx = frame.x + frame.width / 2;
    Label(dl, FormatTitle(*showing), 84 * k, ImVec2(cx, frame.y + 170 * k), IM_COL32(240, 140, 26, 255));
    Label(dl, showing->network == "primary" ? "from the primary ad network" : "from the fall-back ad network",
          34 * k, ImVec2(cx, frame.y + 280 * k), IM_COL32(210, 214, 224, 255));
    if (showing->rewarded)
        Label(dl, "Your reward comes when it ends", 40 * k, ImVec2(cx, frame.y + 400 * k),
              IM_COL32(235, 235, 240, 255));
    const double now = Time::realtimeAsDouble;
    if (now + 1e-9 < showing->skippableAt) {
        // Rounds up so the count never shows 0 while waiting: 1.8 seconds left reads 2. The tiny
        // margin stops a rounding error from turning 2.0000000001 into 3.
        const int left = static_cast<int>(std::ceil(showing->skippableAt - now - 1e-9));
        Label(dl, "Ends in " + std::to_string(left), 52 * k, ImVec2(cx, frame.y + 540 * k),
              IM_COL32(255, 255, 255, 255));
        // Leaves before the Skip button and the closing count, which takes this countdown's place
        // on the card.
        return;
    }
    const Rect skip = fit.ToWindow(kSkip);
    dl->AddRectFilled(ImVec2(skip.x, skip.y), ImVec2(skip.x + skip.width, skip.y + skip.height),
                      IM_COL32(240, 140, 26, 255), 12 * k);
    Label(dl, "Skip", 52 * k, ImVec2(skip.x + skip.width / 2, skip.y + skip.height / 2),
          IM_COL32(20, 20, 24, 255));
    // Held at 0 in case the closing time has passed and the advert is still up.
    const int closes = std::max(0, static_cast<int>(std::ceil(showing->closesAt - now - 1e-9)));
    Label(dl, "Closes by itself in " + std::to_string(closes), 36 * k, ImVec2(cx, frame.y + 540 * k),
          IM_COL32(210, 214, 224, 255));
}
