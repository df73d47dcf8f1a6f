// The garage: the turntable's first six cars in a ring, their captions and
// bars, buying, unlocking by video, painting and driving off.
#include <string>
#include <vector>

#include "content/cars/SpecialCars.h"
#include "content/scenes/MenuScreens.h"
#include "menu/ChangeColor.h"
#include "menu/GarageManager.h"
#include "menu/MainMenuManager.h"
#include "menu/garageOrbit.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
namespace {
// Both loops in BuildGarageScreen stop at this count or at the end of their own list, so a
// catalogue of fewer cars gives fewer entries rather than a read past the end.
constexpr int kGarageCars = 6;

// A rating bar: its label, a dark back and the fill the garage tweens.
Image* RatingBar(Transform* box, const std::string& name, const std::string& label, float y) {
    // The label takes 40 units from y and the bar starts at y + 45. The callers' y of 20, 120 and
    // 220 therefore put the last bar at 265 to 287, inside their 330-high box.
    auto* text = MakeText(name + "Label", box, {20, y, 300, 40}, label, 30);
    text->alignment = TextAnchor::MiddleLeft;
    auto* back = MakeImage(name + "Bar", box, {20, y + 45, 440, 22}, Color(0.2f, 0.2f, 0.24f));
    auto* fill = MakeImage("Fill", back->transform(), {0, 0, 440, 22}, kAccent);
    // fillAmount only crops an image of the Filled type; the bar starts at 0 and so looks empty
    // until the garage gives it a value.
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0;
    return fill;
}
}  // namespace

// Builds the panel hidden and hands each widget to the GarageManager on it, which then works
// through those fields. The menu is given only the panel and must already exist, since the Back
// button calls it.
void BuildGarageScreen(Transform* c, MainMenuManager* menu, const std::vector<Ref<GameObject>>& displayCars) {
    // The showroom camera orbits the turntable's middle; it looks only while the garage shows.
    auto* focus = GameObject::Create("GarageFocusPoint");
    focus->transform()->SetPosition(Vector3(0, 0.6f, 0));
    auto* camGo = GameObject::Create("GarageCamera", focus->transform());
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 40;
    // A camera of higher depth draws over those of lower depth, and the solid clear colour covers
    // what they drew.
    cam->depth = 1;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.13f, 0.15f, 0.2f, 1);
    auto* orbit = camGo->AddComponent<garageOrbit>();
    orbit->nGuiCam = cam;
    orbit->target = focus->transform();
    orbit->distance = 9;
    orbit->speed = 4;
    orbit->defaultAngle = Vector3(12, -38, 0);
    // The same pose as the orbit's fields describe: (0, 0, -9) turned by defaultAngle lies 9 units
    // from the focus, and the same rotation aims the camera back at it. Change these numbers
    // together with distance and defaultAngle, or the first view will differ from the orbit's.
    camGo->transform()->SetLocalPosition(Quaternion::Euler(12, -38, 0) * Vector3(0, 0, -9));
    camGo->transform()->SetLocalRotation(Quaternion::Euler(12, -38, 0));
    // The camera is a child of the focus point, so this one switch turns off the camera and its
    // orbit too.
    focus->SetActive(false);

    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    auto* panel = MakeWidget("GaragePanel", c, full);
    panel->SetActive(false);
    menu->garagePanel = panel;
    auto* garage = panel->AddComponent<GarageManager>();
    for (int i = 0; i < kGarageCars && i < static_cast<int>(displayCars.size()); ++i)
        garage->cars.push_back(displayCars[static_cast<size_t>(i)]);
    // Names come from the catalogue and cars from the turntable, which holds one display car per
    // catalogue entry in the same order. That shared order is what makes carNames[i] belong to
    // cars[i].
    for (int i = 0; i < kGarageCars && i < static_cast<int>(GameCars().size()); ++i)
        garage->carNames.push_back(GameCars()[static_cast<size_t>(i)].name);
    garage->focusPoint = focus;

    // What the player works with; hidden while the car is painted or celebrated.
    auto* main = MakeWidget("GarageCanvas", panel->transform(), full);
    // Confetti, unlock panel and paint screen are children of the panel, not of this canvas, so
    // they can stay visible while it is hidden.
    garage->MainCanvas = main;
    Transform* g = main->transform();
    TitleBar(g, "GARAGE", &garage->goldText, &garage->gemsText);

    garage->_CarName = MakeText("CarName", g, {560, 130, 800, 80}, "", 56);
    garage->_CarModel = MakeText("CarModel", g, {560, 205, 800, 50}, "", 32);
    auto* specs = MakeImage("Specifications", g, {40, 200, 480, 330}, kBar)->transform();
    garage->_Speed = RatingBar(specs, "Speed", "Speed", 20);
    garage->_Accelaration = RatingBar(specs, "Acceleration", "Acceleration", 120);
    garage->_Controls = RatingBar(specs, "Controls", "Controls", 220);
    Btn("prevCar", g, {545, 470, 100, 140}, "<", Call(garage, &GarageManager::prevCar), 72);
    Btn("nextCar", g, {1760, 470, 100, 140}, ">", Call(garage, &GarageManager::nextCar), 72);

    // The four action buttons share two places: buy and paint at x 1000, watch and start at x
    // 1480. Showing both of a pair would stack them, so all four are hidden below and whoever
    // shows one must hide its partner.
    auto* buy = Btn("buyCar", g, {1000, 900, 460, 130}, "", Call(garage, &GarageManager::buyCar));
    MakeText("Buy", buy->transform(), {20, 0, 140, 130}, "BUY", 44);
    MakeImage("CoinIcon", buy->transform(), {170, 35, 60, 60}, kGold, "coin");
    garage->_CarPrice = MakeText("Price", buy->transform(), {240, 0, 200, 130}, "0", 52);
    garage->_CarPrice.get()->alignment = TextAnchor::MiddleLeft;
    garage->buyButton = buy;
    auto* add = Btn("watchAdd", g, {1480, 900, 400, 130}, "", Call(garage, &GarageManager::watchAdd));
    MakeText("Watch", add->transform(), {20, 10, 250, 110}, "WATCH VIDEOS", 36);
    garage->addCountText = MakeText("Count", add->transform(), {270, 0, 120, 130}, "0/0", 44);
    garage->addButton = add;
    auto* start =
        Btn("startgame", g, {1480, 900, 400, 130}, "DRIVE", Call(garage, &GarageManager::startgame), 64);
    start->gameObject()->GetComponent<Image>()->color = kAccent;
    garage->startButton = start;
    garage->paintButton =
        Btn("paintCar", g, {1000, 900, 460, 130}, "PAINT", Call(garage, &GarageManager::paintCar), 56);
    Btn("BackFromGarage", g, {40, 940, 300, 100}, "Back", Call(menu, &MainMenuManager::BackFromGarage));
    for (Button* b : {buy, add, start, garage->paintButton.get()}) b->gameObject()->SetActive(false);

    // A new car: confetti behind the panel, the main buttons hidden until it closes.
    auto* confetti = MakeWidget("Confetti", panel->transform(), full);
    const Color bits[] = {kAccent, kGold, kGem, Color(0.9f, 0.3f, 0.5f)};
    // The multipliers scatter the bits without random numbers, so the picture is the same on each
    // run: bit 6 lands at x = 1986 % 1880 = 106 and y = 1182 % 1040 = 142. The colours take turns,
    // 15 bits of each.
    for (int i = 0; i < 60; ++i)
        MakeImage("Bit", confetti->transform(),
                  {static_cast<float>(i * 331 % 1880), static_cast<float>(i * 197 % 1040), 18, 10},
                  bits[i % 4]);
    confetti->SetActive(false);
    garage->particlesConfetti = confetti;
    // Below the car, so the new car shows above it.
    auto* unlocked = Panel("UnlockPanel", panel->transform(), {460, 700, 1000, 330}, kDialog);
    MakeText("Title", unlocked->transform(), {0, 30, 1000, 90}, "NEW CAR UNLOCKED!", 56);
    MakeText("Message", unlocked->transform(), {40, 120, 920, 70},
             "It is yours: paint it or take it for a drive.", 34);
    Btn("CloseUnlockPanel", unlocked->transform(), {350, 210, 300, 90}, "Great!",
        Call(garage, &GarageManager::CloseUnlockPanel), 40)
        ->gameObject()
        ->GetComponent<Image>()
        ->color = kAccent;
    garage->UnlockPanel = unlocked;
    garage->notEnoughCoins = Popup("NotEnoughCoins", panel->transform(), "Not enough coins");

    // Built last, so it draws over the rest of the panel; its parent is the panel because
    // MainCanvas is hidden during painting.
    garage->paintScreen = BuildPaintScreen(panel->transform(), garage);
}
}  // namespace content
