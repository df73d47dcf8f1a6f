/*
 * Draws a panel of sliders and measures the frame rate. Most sliders change fields of this
 * component, which Update then writes to the light and the ocean material, while the mirror's
 * switch and alpha are set straight from OnGUI. Update also counts frames, which CountFrames turns
 * into a rate on a repeating timer.
 */
#include "effects/FrameCount.h"

#include <cstdio>
#include <string>

#include "effects/MirrorReflection.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"

void FrameCount::Awake() { mirrorReflection = FindObjectOfType<MirrorReflection>(); }

void FrameCount::Start() {
    // Starting from the light's own colour keeps Update from replacing it with the field's
    // default.
    if (auto* l = directLight.get()) lightColor = l->color;
    style.fontSize = 25;
    style.normal.textColor = Color::white();
    // Written as a negation so that NaN is refused too.
    if (!(intevalTime > 0)) {
        Debug::LogWarning("FrameCount: intevalTime " + std::to_string(intevalTime) +
                          " is not above 0; the frame rate is not counted");
        return;
    }
    InvokeRepeating(&FrameCount::CountFrames, intevalTime, intevalTime);
}

void FrameCount::Update() {
    ++frames;
    if (auto* l = directLight.get()) l->color = lightColor;
    if (oceanMat) {
        oceanMat->SetFloat("_ReflectionIntensity", reflectionIntensity);
        oceanMat->SetFloat("_ShoreLineIntensity", shoreLineIntensity);
    }
}

void FrameCount::CountFrames() {
    // With an interval of 2 seconds, 120 frames give a rate of 60.
    frameRate = static_cast<float>(frames) / intevalTime;
    frames = 0;
}

void FrameCount::OnGUI() {
    char rate[32];
    std::snprintf(rate, sizeof rate, "frame:%.1f", frameRate);
    float y = 10;
    // Hands out the next row and moves y down by the row's height plus a gap of 4, so rows of
    // height 30 start at 10, 44 and 78.
    auto line = [&y](float h = 30) {
        Rect r(10, y, 520, h);
        y += h + 4;
        return r;
    };
    GUI::Label(line(), rate, style);
    GUI::Label(line(), "press w,s,a,d to move.", style);
    GUI::Label(line(), "press UpArrow,LeftArrow,RightArrow,DownArrow to rotate.", style);
    // The caption takes one row and the slider the next; value is changed in place.
    auto slider = [&](const char* caption, float& value, float lo, float hi) {
        GUI::Label(line(), caption, style);
        value = GUI::HorizontalSlider(line(20), value, lo, hi);
    };
    slider("light red", lightColor.r, 0, 1);
    slider("light green", lightColor.g, 0, 1);
    slider("light blue", lightColor.b, 0, 1);
    slider("Shore line intensity:", shoreLineIntensity, 0, 5);
    slider("alpha:", alpha, 0, 1);
    auto* mirror = mirrorReflection.get();
    if (mirror) {
        mirror->enableMirrorReflection =
            GUI::Toggle(line(), mirror->enableMirrorReflection, "Mirror reflection");
        if (mirror->enableMirrorReflection) slider("Reflection intensity:", reflectionIntensity, 0, 1);
        // Set on each pass with a mirror present, so an alpha given to the mirror elsewhere does
        // not last while the panel is drawn.
        mirror->alpha = alpha;
    }
}
