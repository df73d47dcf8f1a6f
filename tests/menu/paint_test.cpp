// The paint screen and the paint a car wears: live colours while dragging, a
// save at the end, finishes, pearl, decals, the stored colour format and its
// checks, and which car the paint belongs to.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "menu/CarPaint.h"
#include "menu/ChangeColor.h"
#include "menu/WornPaint.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/widgets/ColorPicker.h"
#include "tests/support/TestContext.h"

namespace {
// Follows a car's paint from the pointer to the material, into the store and back onto a car. Most
// tests run on two hand-built cars and one paint screen: Open binds the screen to a car, pointer
// input changes its material frame by frame, and releasing the button saves. One set of stored
// keys serves all cars, with PaintedCar naming the owner, and Wear puts the stored paint on a car
// if the number matches. The stored colour text is tested on its own, and the last test checks a
// driven car in the gameplay scene.
const Color kOwn(0.2f, 0.4f, 0.6f, 1);  // the car as built
const Color kOwnDecal(0.9f, 0.9f, 0.1f, 1);

// Compares channel by channel with a tolerance of 0.0001, which leaves room for the rounding in a
// picker's colour conversions.
void ExpectColor(Color a, Color b, const char* what = "") {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4f) << what;
}

// Two cars with their worn paint, and the paint screen with its two pickers
// (the body's at the canvas' top left, the decal's below it).
class PaintTest : public EngineTest {
protected:
    // Index 0 is car number 1 and index 1 is car number 2, so a PaintedCar of 1 means cars[0].
    WornPaint* cars[2] = {};
    MeshRenderer* bodies[2] = {};
    ChangeColor* paint = nullptr;
    ColorPicker* bodyPicker = nullptr;
    ColorPicker* decalPicker = nullptr;
    // A pattern's index is its stored DecalID. Both cars share the list, and the last entry, index
    // 4, is the one the wood look uses.
    std::vector<Texture*> patterns;

    void SetUp() override {
        for (int i = 0; i < 5; ++i) patterns.push_back(Texture::Named("TestDecal" + std::to_string(i)));
        BuildScope scope;
        for (int n = 0; n < 2; ++n) {
            auto* car = ctx.Create("car" + std::to_string(n));
            auto* body = ctx.Create("Body", car->transform());
            body->AddComponent<MeshFilter>();
            bodies[n] = body->AddComponent<MeshRenderer>();
            // The body starts with a material that is in no finish list, so a finish found on it
            // later must have been put on by the code under test.
            bodies[n]->materials = {std::make_shared<Material>("built")};
            cars[n] = car->AddComponent<WornPaint>();
            cars[n]->carNumber = n + 1;
            cars[n]->paintableMeshes = {bodies[n]};
            // Each car gets finish materials of its own. If the two shared them, painting one car
            // would recolour the other and the ownership tests would mean nothing.
            for (const char* finish : {"gloss", "metal", "matte"}) {
                auto m = std::make_shared<Material>(finish, kOwn);
                m->SetColor("_DecalColor", kOwnDecal);
                m->SetFloat("_DecalUVScale", 4);
                m->SetTexture("_Decal", patterns[0]);
                cars[n]->bodyMaterials.push_back(m);
            }
            cars[n]->decalTextures = patterns;
        }
        auto* screen = ctx.Create("paint");
        // The screen is off while its pickers, tabs and slider are being assigned below.
        screen->SetActive(false);
        paint = screen->AddComponent<ChangeColor>();
        bodyPicker = MakePicker("body", {0, 0, 500, 400});
        decalPicker = MakePicker("decal", {0, 500, 500, 400});
        // The decal row starts hidden, so the body picker is the one in use until IsDecalColor
        // swaps them.
        decalPicker->gameObject()->SetActive(false);
        paint->CarColorPickerToUse = bodyPicker;
        paint->DecalColorPickerToUse = decalPicker;
        paint->bodyTab = bodyPicker->gameObject();
        paint->decalTab = decalPicker->gameObject();
        auto* slider = ctx.Create("size")->AddComponent<Slider>();
        slider->minValue = 1;
        // The range has to hold the scales used in the tests, the material's 4, a chosen 12 and
        // the wood look's 25, since a slider clamps its value to its limits.
        slider->maxValue = 30;
        paint->decalSizeSlider = slider;
    }
    // The pointer positions in the tests are worked out from these rectangles. A rectangle 500
    // wide has a colour square 400 wide, so x from 0 to 400 picks saturation there.
    ColorPicker* MakePicker(const char* name, Rect rect) {
        auto* go = ctx.Create(name);
        go->AddComponent<RectTransform>()->SetRect(rect);
        return go->AddComponent<ColorPicker>();
    }
    // The frame after Paint lets the screen and its pickers run once before a test reads them or
    // moves the pointer.
    void Open(int car) {
        paint->Paint(*cars[car]);
        ctx.Frames(1);
    }
    // Looks the material up anew on each call. A change of finish swaps the material, so a
    // reference kept from before the change would show the old one.
    Material& Shown(int car) const { return *bodies[car]->materials.front(); }
    // Sets the input state and nothing more; it takes effect in the next frame. Positions are
    // given on the canvas and converted, as the input works in screen points.
    void Pointer(Vector2 at, bool down) {
        Input::SetMousePosition(ScreenPointFromCanvas(at));
        Input::SetMouseButton(0, down);
    }
    // A drag across a picker's square (the left 80% of its rect), `frames` long.
    std::vector<Color> Drag(Vector2 from, Vector2 to, int frames, const char* prop = "_Color") {
        std::vector<Color> seen;
        for (int i = 0; i <= frames; ++i) {
            // Both ends are included, so a drag of 4 frames makes 5 steps, with k at 0, 0.25, 0.5,
            // 0.75 and 1. `frames` must be above zero because it is the divisor.
            const float k = static_cast<float>(i) / frames;
            Pointer(from + (to - from) * k, true);
            ctx.Frames(1);
            // Samples finish 0 of the screen's car, so the returned colours are meaningful while
            // that finish is the one worn.
            seen.push_back(paint->bodyMaterials[0]->GetColor(prop));
        }
        // Lets go at the end point, so the release does not pick a new colour. The frames that
        // follow let the screen notice the end of the drag and save.
        Pointer(to, false);
        ctx.Frames(2);
        return seen;
    }
    // The finish and decal handlers take their number from the name of the object passed in, so a
    // bare object with the right name is enough.
    GameObject* Button(const std::string& name) { return ctx.Create(name); }
};

TEST_F(PaintTest, ABodyDragPaintsEveryFrameAndSavesOnceAtItsEnd) {
    Open(0);
    // Along the top of the square: full value, saturation rising to full, in the car's own hue.
    std::vector<Color> seen;
    for (int i = 0; i <= 8; ++i) {
        // x runs from 50 to 394 in steps of 43 across a square 400 wide, so saturation goes from
        // 0.125 to 0.985 and no two steps share a colour.
        Pointer({50.0f + i * 43.0f, 1}, true);
        ctx.Frames(1);
        seen.push_back(Shown(0).GetColor("_Color"));
        EXPECT_TRUE(paint->isDragging);
        EXPECT_FALSE(ctx.store().Get("CarColor").has_value()) << "nothing is saved mid-drag";
    }
    // Neighbouring frames must differ. A screen that skipped a frame would show the same colour
    // twice.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_FALSE(seen[i] == seen[i - 1]) << "frame " << i;
    // The release is at 399 and the last drag step was at 394, so the picker's final value has to
    // reach both the car and the store.
    Pointer({399, 1}, false);
    ctx.Frames(2);
    EXPECT_FALSE(paint->isDragging);
    auto stored = CarPaint::StoredCarColor();
    ASSERT_TRUE(stored);
    ExpectColor(*stored, bodyPicker->value);
    ExpectColor(Shown(0).GetColor("_Color"), bodyPicker->value, "the last colour is the saved one");
    EXPECT_EQ(PrefsManager::PaintedCar(), 1);

    // Opaque red, exactly as the store holds it.
    bodyPicker->SetColor(Color::red());
    // Setting the picker from code is no drag, so the save is called by hand.
    paint->SaveColor();
    // Compares the whole stored text. A change of the format shows up here even if encoding and
    // decoding still agree with each other.
    EXPECT_EQ(ctx.store().Get("CarColor")->s, "AAAAgD8AAAAAAAAAAAAAgD8=");
}

TEST_F(PaintTest, TheDecalPickerPaintsOnlyTheDecal) {
    Open(0);
    paint->IsDecalColor();
    EXPECT_FALSE(bodyPicker->gameObject()->activeSelf()) << "one row at a time";
    // Body colour and pearl state are noted before the drag, to show afterwards that the decal
    // picker touched neither.
    const Color body = Shown(0).GetColor("_Color");
    const bool pearl = Shown(0).HasProperty("_PearlescentColor");
    const std::vector<Color> decal = Drag({10, 510}, {390, 600}, 6, "_DecalColor");
    EXPECT_FALSE(decal.front() == decal.back());
    ExpectColor(Shown(0).GetColor("_Color"), body);
    EXPECT_EQ(Shown(0).HasProperty("_PearlescentColor"), pearl);
    ASSERT_TRUE(CarPaint::StoredDecalColor());
    ExpectColor(*CarPaint::StoredDecalColor(), decalPicker->value);
    // Saving a decal colour on a fresh save leaves the body colour unstored, so the car goes on
    // using its built one.
    EXPECT_FALSE(ctx.store().Get("CarColor").has_value());
}

TEST_F(PaintTest, PearlGivesTheComplementOfTheHueElseTheBodyColour) {
    Open(0);
    paint->IsPearl();
    Drag({200, 100}, {300, 100}, 3);
    // The complement comes from the picker's full hue and not from the colour picked. A pure red
    // hue (1, 0, 0) gives cyan (0, 1, 1), however pale or dark the chosen shade is.
    const Color hue = bodyPicker->hueColor;
    ExpectColor(Shown(0).GetColor("_PearlescentColor"), Color(1 - hue.r, 1 - hue.g, 1 - hue.b, 1));
    // The switch alone is not checked; a new drag follows, after which the pearl colour must equal
    // the picked one.
    paint->IsNotPearl();
    Drag({300, 100}, {350, 200}, 3);
    ExpectColor(Shown(0).GetColor("_PearlescentColor"), bodyPicker->value);
}

TEST_F(PaintTest, FinishesDecalsAndWoodByTheirButtons) {
    Open(0);
    // Names that are not numbers and numbers outside 0 to 2 both come out as finish 0.
    struct Case {
        const char* button;
        int finish;
    };
    for (const Case& c :
         {Case{"2", 2}, Case{"1", 1}, Case{"x", 0}, Case{"7", 0}, Case{"-1", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.button);
        paint->SetBodyMaterial(Button(c.button));
        EXPECT_EQ(bodies[0]->materials.front(), cars[0]->bodyMaterials[static_cast<size_t>(c.finish)]);
        // What is stored is the finish actually put on, so a button named 7 stores 0.
        EXPECT_EQ(PrefsManager::PaintFinish(), c.finish);
        ExpectColor(Shown(0).GetColor("_Color"), bodyPicker->value, "the new finish takes the picked colour");
    }
    EXPECT_EQ(ctx.log().Count("finish 7 is not one of the 3"), 1);

    paint->SetDecal(Button("3"));
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[3]);
    EXPECT_EQ(PrefsManager::DecalID(), 3);
    // Decal buttons follow the same rule: a name without a number gives pattern 0, which is also
    // stored.
    paint->SetDecal(Button("pattern"));
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[0]);
    EXPECT_EQ(PrefsManager::DecalID(), 0);

    // Wood is a preset of pattern 4 at scale 25 on the material. The stored DecalID stays at the 0
    // from the step before, so wearing the paint again does not bring the wood back.
    paint->IsWood();
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[4]);
    EXPECT_FLOAT_EQ(Shown(0).GetFloat("_DecalUVScale"), 25);
    EXPECT_EQ(PrefsManager::DecalID(), 0) << "the wood look is not stored";
    // Moves the slider without raising its event, so the new scale must come from the explicit
    // call below.
    paint->decalSizeSlider.get()->SetValueWithoutNotify(12);
    paint->SliderValueChange();
    EXPECT_FLOAT_EQ(Shown(0).GetFloat("_DecalUVScale"), 12);
}

TEST_F(PaintTest, AFreshSaveKeepsTheMaterialsColoursAndBadStoredIndicesFallBack) {
    // Written straight into the store, past the preference setter. There are five patterns, so 99
    // is out of range and pattern 0 has to stand in, with one message in the log.
    ctx.store().Set("DecalID", StoreValue::Int(99));
    Open(0);
    ExpectColor(Shown(0).GetColor("_Color"), kOwn, "not transparent black");
    ExpectColor(Shown(0).GetColor("_DecalColor"), kOwnDecal);
    ExpectColor(bodyPicker->value, kOwn, "the body picker starts from the car");
    ExpectColor(decalPicker->value, kOwnDecal);
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[0]);
    EXPECT_EQ(ctx.log().Count("DecalID 99"), 1);
    EXPECT_FLOAT_EQ(paint->decalSizeSlider.get()->value(), 4) << "the material's own scale";
}

TEST_F(PaintTest, TheScreenOpensOnFinishZeroWithTheStoredPaint) {
    CarPaint::StoreCarColor(Color(0, 1, 0, 1));
    CarPaint::StoreDecalColor(Color(1, 0, 1, 1));
    PrefsManager::SetDecalID(2);
    PrefsManager::SetPaintFinish(1);
    // The owner has to match the car being opened, or the stored colours would not be used.
    PrefsManager::SetPaintedCar(1);
    Open(0);
    // Finish 1 is stored, yet the screen opens on finish 0. The colours and the pattern are taken
    // from the store all the same.
    EXPECT_EQ(bodies[0]->materials.front(), cars[0]->bodyMaterials[0]);
    ExpectColor(Shown(0).GetColor("_Color"), Color(0, 1, 0, 1));
    ExpectColor(Shown(0).GetColor("_DecalColor"), Color(1, 0, 1, 1));
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[2]);
    ExpectColor(bodyPicker->value, Color(0, 1, 0, 1));
}

// Only the car the paint was saved for wears it; painting another moves all of it.
TEST_F(PaintTest, ThePaintBelongsToOneCarAndMovesWhole) {
    Open(0);
    Drag({100, 50}, {300, 300}, 4);
    paint->SetBodyMaterial(Button("2"));
    paint->SetDecal(Button("1"));
    // A copy of the first car's colour, taken before the second car's save overwrites the key.
    const Color painted = *CarPaint::StoredCarColor();
    EXPECT_EQ(PrefsManager::PaintedCar(), 1);

    // The second car opens in its own colours; its first save takes the keys with its own values.
    Open(1);
    ExpectColor(Shown(1).GetColor("_Color"), kOwn);
    EXPECT_EQ(Shown(1).GetTexture("_Decal"), patterns[0]);
    // One decal choice is enough to hand the paint over. Colour and finish are written along with
    // it, so the second car does not inherit the first one's drag colour or finish 2.
    paint->SetDecal(Button("3"));
    EXPECT_EQ(PrefsManager::PaintedCar(), 2);
    ExpectColor(*CarPaint::StoredCarColor(), kOwn);
    EXPECT_EQ(PrefsManager::PaintFinish(), 0);
    EXPECT_EQ(PrefsManager::DecalID(), 3);

    // Worn again (leaving the screen): the first car is as built, the second wears its paint.
    cars[0]->Wear();
    cars[1]->Wear();
    EXPECT_EQ(bodies[0]->materials.front(), cars[0]->bodyMaterials[0]);
    ExpectColor(Shown(0).GetColor("_Color"), kOwn);
    EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[0]);
    EXPECT_FALSE(Shown(0).GetColor("_Color") == painted);
    EXPECT_EQ(Shown(1).GetTexture("_Decal"), patterns[3]);
}

TEST_F(PaintTest, AWornPaintPutsOnTheStoredFinishColoursAndPattern) {
    struct Case {
        const char* what;
        // The owner is compared with car number 1, the number of cars[0]. For any other owner the
        // stored finish, pattern and colour are all ignored together.
        int owner, finish, decal;
        bool colours;
        // For the car's own paint, the stored parts are judged one by one. Finish 9 and pattern 99
        // fall back to 0 while the green body stays, and without a stored colour finish 1 and
        // pattern 4 still go on over the built colour.
        int finishShown, decalShown;
        Color body;
    };
    const Color green(0, 1, 0, 1);
    const Case cases[] = {
        {"its own paint", 1, 2, 3, true, 2, 3, green},
        {"another car's", 2, 2, 3, true, 0, 0, kOwn},
        {"no car's", -1, 2, 3, true, 0, 0, kOwn},
        {"its own, finish and pattern out of range", 1, 9, 99, true, 0, 0, green},
        {"its own, no colour stored", 1, 1, 4, false, 1, 4, kOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the store so that a row without a colour does not find the green of the row
        // before.
        ctx.store().DeleteAll();
        PrefsManager::SetPaintedCar(c.owner);
        PrefsManager::SetPaintFinish(c.finish);
        PrefsManager::SetDecalID(c.decal);
        if (c.colours) CarPaint::StoreCarColor(green);
        // All rows use the same car, so the second row also shows finish 2 from the first one
        // coming off.
        cars[0]->Wear();
        EXPECT_EQ(bodies[0]->materials.front(), cars[0]->bodyMaterials[static_cast<size_t>(c.finishShown)]);
        ExpectColor(Shown(0).GetColor("_Color"), c.body);
        EXPECT_EQ(Shown(0).GetTexture("_Decal"), patterns[static_cast<size_t>(c.decalShown)]);
    }
}

TEST(CarPaintColours, StoredTextReadsAsAColourOnlyWhenItIsOne) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A refused text leaves no colour, and `logged` is the part of the message that tells the
    // reasons apart. Numbers past the range are still accepted and clamped: (2, -1, 0.5, 7) reads
    // as (1, 0, 0.5, 1). NaN and infinity are refused instead.
    struct Case {
        const char* what;
        std::string text;
        bool reads;
        Color color;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"opaque red", "AAAAgD8AAAAAAAAAAAAAgD8=", true, Color::red(), nullptr},
        {"a round trip", CarPaint::EncodeColor(Color(0.25f, 0.5f, 0.75f, 0.5f)), true,
         Color(0.25f, 0.5f, 0.75f, 0.5f), nullptr},
        {"channels past 0..1 clamp", CarPaint::EncodeColor(Color(2, -1, 0.5f, 7)), true, Color(1, 0, 0.5f, 1),
         nullptr},
        {"a NaN channel", CarPaint::EncodeColor(Color(nan, 0, 0, 1)), false, {}, "not a number"},
        {"an infinite channel", CarPaint::EncodeColor(Color(0, inf, 0, 1)), false, {}, "not a number"},
        {"three floats", "AAAAgD8AAAAAAAAAAA==", false, {}, nullptr},
        {"a length of 16", "AACAPwAAAAAAAAAAAACAPw==", false, {}, "corrupt"},
        {"type byte 1", "AQAAgD8AAAAAAAAAAAAAgD8=", false, {}, "is not a float array"},
        {"not Base64", "this is not a colour", false, {}, "corrupt"},
        {"empty", "", false, {}, "corrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a message from an earlier one cannot satisfy this one or spoil
        // a case that expects silence.
        log.Clear();
        auto got = CarPaint::DecodeColor("CarColor", c.text);
        // Has to be fatal: the next line dereferences the optional, which must not happen when it
        // is empty.
        ASSERT_EQ(got.has_value(), c.reads);
        if (c.reads) ExpectColor(*got, c.color);
        // The message must name the key as well as the reason. A case with no expected text
        // demands an empty log, even where the colour was refused.
        if (c.logged)
            EXPECT_TRUE(log.Contains(std::string("CarColor")) && log.Contains(c.logged));
        else
            EXPECT_TRUE(log.lines().empty());
    }
}
}  // namespace

// The car painted in the garage wears its paint when it is driven, and only that car.
TEST_F(EngineTest, TheDrivenCarWearsThePaintStoredForIt) {
    // Both cars are unlocked but the paint is stored for car 2 alone, so the two loads differ in
    // nothing but the selected car.
    RegisterContent();
    const Color paint(0.1f, 0.3f, 0.8f, 1);
    CarPaint::StoreCarColor(paint);
    PrefsManager::SetPaintFinish(2);
    PrefsManager::SetDecalID(3);
    PrefsManager::SetPaintedCar(2);
    PrefsManager::SetPlayerState(1);
    PrefsManager::SetPlayerState(2);
    // The painted car is driven first. Car 1 then shows that its body does not pick up paint from
    // the load before.
    for (int car : {2, 1}) {
        SCOPED_TRACE(car);
        PrefsManager::SetGameMode(PrefsManager::CareerMode);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(car);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Seconds(0.5f);
        // Read again for each load, since the manager and the player's car belong to the scene
        // just loaded.
        auto* gpm = GamePlayManager::Instance.get();
        ASSERT_TRUE(gpm && gpm->activePlayerVehicle.get());
        GameObject* driven = gpm->activePlayerVehicle.get()->gameObject();
        auto* worn = driven->GetComponent<WornPaint>();
        ASSERT_TRUE(worn);
        EXPECT_EQ(worn->carNumber, car);
        // Takes the shared material, which in Unity's model is the assigned object itself and not
        // a copy made for the renderer, so it can be compared by address with the finish list.
        const Material* body =
            driven->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial();
        ASSERT_TRUE(body);
        if (car == 2) {
            EXPECT_EQ(body, worn->bodyMaterials[2].get()) << "the stored finish";
            ExpectColor(body->GetColor("_Color"), paint);
            ASSERT_TRUE(body->GetTexture("_Decal"));
            // The stored DecalID 3 stands for the flames pattern in the registered content.
            EXPECT_EQ(body->GetTexture("_Decal")->pattern, TexturePattern::Flames);
            // The loose panels follow, a shade darker.
            ASSERT_TRUE(worn->trimMaterial);
            // Trim is the paint times 0.85 per channel: (0.1, 0.3, 0.8) becomes (0.085, 0.255,
            // 0.68).
            ExpectColor(worn->trimMaterial->GetColor("_Color"),
                        Color(paint.r * 0.85f, paint.g * 0.85f, paint.b * 0.85f));
        } else {
            // Car 1 must look as built: finish 0 although 2 is stored, a body colour other than
            // the stored one, and the blank pattern.
            EXPECT_EQ(body, worn->bodyMaterials[0].get());
            EXPECT_FALSE(body->GetColor("_Color") == paint);
            EXPECT_EQ(body->GetTexture("_Decal")->pattern, TexturePattern::None);
        }
    }
}
