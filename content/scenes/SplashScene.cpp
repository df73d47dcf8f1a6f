/*
 * Lays out the splash canvas after the managers are made, then gives its moving parts to a
 * SplashScreen component on the same canvas. Only the starting picture is set here; the component
 * holds the bar, logo and percentage text.
 */
#include "content/scenes/Common.h"
#include "core/SplashScreen.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
void BuildSplashScene() {
    MakeManagers();
    auto* canvas = MakeCanvas("SplashCanvas");
    Transform* c = canvas->transform();
    MakeImage("Background", c, {0, 0, kCanvasWidth, kCanvasHeight}, Color(0.07f, 0.08f, 0.1f));
    MakeText("Title", c, {460, 300, 1000, 160}, "DENTWORKS", 120);
    auto* logo = MakeImage("Logo", c, {860, 480, 200, 200}, Color(0.95f, 0.55f, 0.1f), "logo");
    logo->type = Image::Type::Filled;
    MakeImage("BarBack", c, {460, 820, 1000, 36}, Color(0.2f, 0.2f, 0.22f));
    // Shares BarBack's rectangle, so the two must be moved or resized together for the fill to
    // match its track.
    auto* fill = MakeImage("BarFill", c, {460, 820, 1000, 36}, Color(0.95f, 0.55f, 0.1f));
    fill->type = Image::Type::Filled;
    auto* pct = MakeText("Percentage", c, {860, 870, 200, 60}, "0%", 40);

    auto* splash = canvas->AddComponent<SplashScreen>();
    splash->fillImage = fill;
    splash->Fill_Logo = logo;
    splash->percentage = pct;
}
}  // namespace content
