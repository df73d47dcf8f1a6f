// The paint screen: a side panel beside the car, with a body row (colour
// picker, finishes, pearl) and a decal row (colour picker, patterns, wood,
// size); one row shows at a time.
#include <string>

#include "content/cars/Paintwork.h"
#include "content/scenes/MenuScreens.h"
#include "menu/ChangeColor.h"
#include "menu/GarageManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/widgets/ColorPicker.h"

namespace content {
namespace {
// A hue bar beside a saturation-value square, on a dark back that takes the pointer.
ColorPicker* Picker(const std::string& name, Transform* parent, Rect rect) {
    auto* go = MakeImage(name, parent, rect, Color(0.02f, 0.02f, 0.03f, 0.9f))->gameObject();
    auto* picker = go->AddComponent<ColorPicker>();
    picker->svArea = MakeWidget("Square", go->transform(), {10, 10, rect.width - 130, rect.height - 20})
                         ->GetComponent<RectTransform>();
    picker->hueArea = MakeWidget("HueBar", go->transform(), {rect.width - 100, 10, 90, rect.height - 20})
                          ->GetComponent<RectTransform>();
    return picker;
}

// A row of buttons named by their numbers, as the paint screen reads them.
void NumberedRow(Transform* parent, float y, const std::vector<std::string>& captions, ChangeColor* paint,
                 void (ChangeColor::*op)(GameObject*)) {
    const float gap = 8, w = (500 - gap * static_cast<float>(captions.size() - 1)) / captions.size();
    for (size_t i = 0; i < captions.size(); ++i) {
        Button* b = MakeButton(std::to_string(i), parent, {20 + i * (w + gap), y, w, 80}, captions[i]);
        if (auto* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = 24;
        Ref<GameObject> self = b->gameObject();
        Ref<ChangeColor> screen = paint;
        b->onClick.AddListener([self, screen, op] {
            if (auto* s = screen.get()) (s->*op)(self.get());
        });
    }
}
}  // namespace

ChangeColor* BuildPaintScreen(Transform* garagePanel, GarageManager* garage) {
    auto* root = Panel("PaintPanel", garagePanel, {1360, 120, 540, 940}, kBar);
    Transform* p = root->transform();
    auto* paint = root->AddComponent<ChangeColor>();
    MakeText("Title", p, {0, 10, 540, 70}, "PAINT", 48);
    Btn("IsCarColor", p, {20, 90, 240, 80}, "Body", Call(paint, &ChangeColor::IsCarColor), 34);
    Btn("IsDecalColor", p, {280, 90, 240, 80}, "Decal", Call(paint, &ChangeColor::IsDecalColor), 34);

    // Body and decal rows: a picker, a row of numbered buttons, and what else the row offers.
    auto row = [&](const char* name, const char* pickerName, const char* label,
                   const std::vector<std::string>& captions, void (ChangeColor::*op)(GameObject*),
                   Ref<ColorPicker>& picker, Ref<GameObject>& tab) {
        auto* go = MakeWidget(name, p, {0, 190, 540, 650});
        Transform* t = go->transform();
        picker = Picker(pickerName, t, {20, 0, 500, 400});
        MakeText(std::string(label) + "Label", t, {20, 410, 300, 40}, label, 30)->alignment =
            TextAnchor::MiddleLeft;
        NumberedRow(t, 455, captions, paint, op);
        tab = go;
        return t;
    };
    Transform* b = row("BodyRow", "CarColorPicker", "Finish", FinishNames(), &ChangeColor::SetBodyMaterial,
                       paint->CarColorPickerToUse, paint->bodyTab);
    Btn("IsPearl", b, {20, 560, 240, 70}, "Pearl on", Call(paint, &ChangeColor::IsPearl), 30);
    Btn("IsNotPearl", b, {280, 560, 240, 70}, "Pearl off", Call(paint, &ChangeColor::IsNotPearl), 30);

    Transform* d = row("DecalRow", "DecalColorPicker", "Pattern", DecalNames(), &ChangeColor::SetDecal,
                       paint->DecalColorPickerToUse, paint->decalTab);
    Btn("IsWood", d, {20, 560, 180, 70}, "Fine wood", Call(paint, &ChangeColor::IsWood), 28);
    MakeText("SizeLabel", d, {205, 560, 90, 70}, "Size", 28);
    auto* slider = MakeWidget("DecalSize", d, {300, 570, 220, 50})->AddComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 30;
    slider->SetValueWithoutNotify(kDecalScale);
    Ref<ChangeColor> screen = paint;
    slider->onValueChanged.AddListener([screen](float) {
        if (auto* s = screen.get()) s->SliderValueChange();
    });
    paint->decalSizeSlider = slider;
    d->gameObject()->SetActive(false);

    Btn("backFromPaint", p, {20, 850, 500, 80}, "Done", Call(garage, &GarageManager::backFromPaint), 40);
    return paint;
}
}  // namespace content
