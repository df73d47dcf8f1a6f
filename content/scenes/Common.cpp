#include "content/scenes/Common.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
GameObject* MakeCanvas(const std::string& name) {
    auto* go = GameObject::Create(name);
    go->layer = 5;
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetRect({0, 0, kCanvasWidth, kCanvasHeight});
    go->AddComponent<Canvas>();
    return go;
}

GameObject* MakeWidget(const std::string& name, Transform* parent, Rect rect) {
    auto* go = GameObject::Create(name, parent);
    go->layer = 5;
    go->AddComponent<RectTransform>()->SetRect(rect);
    return go;
}

Image* MakeImage(const std::string& name, Transform* parent, Rect rect, Color color,
                 const std::string& sprite) {
    auto* img = MakeWidget(name, parent, rect)->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty()) img->sprite = Sprite::Named(sprite);
    return img;
}

Text* MakeText(const std::string& name, Transform* parent, Rect rect, const std::string& text, int fontSize) {
    auto* t = MakeWidget(name, parent, rect)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Rect rect, const std::string& label) {
    auto* go = MakeWidget(name, parent, rect);
    go->AddComponent<Image>()->color = Color(0.15f, 0.15f, 0.18f, 0.9f);
    auto* b = go->AddComponent<Button>();
    MakeText("Label", go->transform(), {0, 0, rect.width, rect.height}, label, 36);
    return b;
}

void MakeManagers() {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->CreateLevelsData();
}
}  // namespace content
