// What a player can reach on the UI: the pointer goes to what is drawn on top,
// a shown panel takes every press, the keyboard and pad focus moves between
// the reachable buttons, captions fit their boxes, rows centre their buttons.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "tests/support/TestContext.h"

namespace {
// Builds small screens on a full-size canvas and records presses. Rects are relative to the
// parent, so a button at 100,100 in a dialog at 800,300 starts at 900,400 on the canvas. Children
// added later are drawn over earlier ones, which the tests use to cover things up.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        canvas = ctx.Create("Canvas");
        canvas->AddComponent<RectTransform>()->SetRect({0, 0, kCanvasWidth, kCanvasHeight});
        canvas->AddComponent<Canvas>();
    }
    GameObject* Widget(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = ctx.Create(name, parent->transform());
        go->AddComponent<RectTransform>()->SetRect(r);
        return go;
    }
    // The default colour is dark but not see-through, so a panel made without a colour takes
    // presses on its area. A test that wants them to pass gives an alpha of 0.
    Image* Panel(const std::string& name, GameObject* parent, Rect r, Color c = Color(0, 0, 0, 0.8f)) {
        auto* img = Widget(name, parent, r)->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Rect r) {
        GameObject* go = Widget(name, parent, r);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The name is copied into the listener, since the parameter is gone by the time the button
        // is pressed.
        b->onClick.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    static Vector2 Centre(const Button* b) {
        const Rect r = b->GetComponent<RectTransform>()->canvasRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Turns null into "nothing", so a case can expect that no button is hit and a failure prints
    // names instead of addresses.
    static std::string NameOf(const Button* b) { return b ? b->gameObject()->name : "nothing"; }
    static std::string NameOf(const GameObject* go) { return go ? go->name : "nothing"; }

    GameObject* canvas = nullptr;
    // Names of the buttons in the order they were pressed.
    std::vector<std::string> pressed;
};

TEST_F(UiTest, APressGoesToWhatIsDrawnOnTopAndNothingBehindAShownPanel) {
    const Rect behind{100, 100, 200, 100};
    // The middle of the Play button, which spans 100 to 300 across and 100 to 200 down.
    const Vector2 onIt{200, 150};
    struct Case {
        const char* what;
        std::function<void(GameObject* root)> build;  // what lies over the "Play" button
        Vector2 at;
        const char* reaches;
        bool keysReachPlay;  // only a shown panel keeps keys and pad off what lies behind
    };
    const Case cases[] = {
        {"the button alone", [](GameObject*) {}, onIt, "Play", true},
        {"its own label passes the press on",
         [&](GameObject*) {
             // Play can be looked up by name because each build runs after the button was made.
             // The label covers the whole button, so the press has to go through it.
             auto* label = Widget("Label", GameObject::Find("Play"), {0, 0, 200, 100})->AddComponent<Text>();
             label->text = "PLAY";
         },
         onIt, "Play", true},
        {"a screen drawn over it takes the press on its empty space",
         [&](GameObject* root) {
             // Being drawn on top stops the pointer only. Without a BlockingPanel, the keys still
             // reach Play.
             Panel("Screen", root, {0, 0, kCanvasWidth, kCanvasHeight});
         },
         onIt, "nothing", true},
        {"a see-through image does not",
         [&](GameObject* root) {
             Panel("Glass", root, {0, 0, 400, 400}, Color(0, 0, 0, 0));
         },
         onIt, "Play", true},
        {"nor one that takes no pointer",
         [&](GameObject* root) {
             // Opaque and right over the point, at 150 to 250 across and 120 to 180 down, so only
             // the raycastTarget flag lets the press through.
             Panel("Badge", root, {150, 120, 100, 60})->raycastTarget = false;
         },
         onIt, "Play", true},
        {"a shown dialog elsewhere keeps it out of reach",
         [&](GameObject* root) {
             // The dialog starts at x 800 and does not touch the point at 200,150. It is the
             // BlockingPanel that keeps Play out of reach, not the area it covers.
             Panel("Dialog", root, {800, 300, 400, 300})->gameObject()->AddComponent<BlockingPanel>();
         },
         onIt, "nothing", false},
        {"and its own button is what a press reaches",
         [&](GameObject* root) {
             auto* dialog = Panel("Dialog", root, {800, 300, 400, 300});
             dialog->gameObject()->AddComponent<BlockingPanel>();
             // Covers 900 to 1100 across and 400 to 500 down on the canvas, so the press at
             // 1000,450 hits its middle.
             MakeButton("Accept", dialog->gameObject(), {100, 100, 200, 100});
         },
         {1000, 450},
         "Accept",
         false},
        {"a dialog that is hidden blocks nothing",
         [&](GameObject* root) {
             auto* dialog = Panel("Dialog", root, {800, 300, 400, 300});
             dialog->gameObject()->AddComponent<BlockingPanel>();
             dialog->gameObject()->SetActive(false);
         },
         onIt, "Play", true},
        {"a button scrolled out of its view is not there",
         [&](GameObject*) {
             GameObject* play = GameObject::Find("Play");
             auto* view = Widget("View", canvas, {0, 0, 90, 400});
             view->AddComponent<ScrollRect>();
             // Passing false keeps the local position, so Play starts at x 100 while the view ends
             // at 90, and all of it is cut off.
             play->transform()->SetParent(view->transform(), false);
         },
         onIt, "nothing", false},
    };
    for (const Case& c : cases) {
        GameObject* root = Widget("Root", canvas, {0, 0, kCanvasWidth, kCanvasHeight});
        MakeButton("Play", root, behind);
        c.build(root);
        // Taken after build, so it includes what the case added. The pointer and keyboard
        // questions are both answered from this one list.
        const auto entries = Ui::Entries();
        EXPECT_EQ(NameOf(Ui::ButtonAt(entries, c.at)), c.reaches) << c.what;
        const auto reachable = Ui::ReachableButtons(entries);
        const bool keysReachPlay = std::any_of(reachable.begin(), reachable.end(),
                                               [](Button* b) { return b->gameObject()->name == "Play"; });
        EXPECT_EQ(keysReachPlay, c.keysReachPlay) << c.what << ": what keys and pad can reach";
        // Has to happen at once, because the next case makes another Play and GameObject::Find
        // must not come upon the old one.
        Object::DestroyImmediate(root);
        // The View hangs from the canvas and not from root, and it now holds Play, so destroying
        // root leaves both behind.
        for (GameObject* stray : {GameObject::Find("View")})
            if (stray) Object::DestroyImmediate(stray);
    }
}

TEST_F(UiTest, TheFocusMovesBetweenThePanelsButtonsAndReturnPressesIt) {
    // A screen with a 2 x 2 grid and a Back button, over a play view with no panel.
    auto* free = MakeButton("InPlay", canvas, {1700, 50, 100, 100});
    EXPECT_EQ(Ui::Focused(), nullptr) << "no panel: the arrows drive, nothing holds the focus";
    (void)free;
    auto* screen = Panel("Screen", canvas, {0, 0, kCanvasWidth, kCanvasHeight});
    auto* block = screen->gameObject()->AddComponent<BlockingPanel>();
    GameObject* s = screen->gameObject();
    Button* a = MakeButton("A", s, {400, 200, 300, 150});
    MakeButton("B", s, {800, 200, 300, 150});
    MakeButton("C", s, {400, 500, 300, 150});
    Button* d = MakeButton("D", s, {800, 500, 300, 150});
    Button* back = MakeButton("Back", s, {40, 900, 300, 100});
    block->back = back;
    // D is preferred although A was made first, which shows that the panel's choice beats the
    // order of the buttons.
    block->defaultFocus = {d};
    EXPECT_EQ(NameOf(Ui::Focused()), "D") << "the panel's preferred button first";

    // Y grows downwards, so {0, -1} is up. From D the path goes left to C, up to A and right to B.
    // The second right stays on B: InPlay lies further right, but it is behind the panel. Then it
    // goes down to D, left to C, down to Back and up to C again.
    const struct {
        Vector2 direction;
        const char* lands;
    } moves[] = {{{-1, 0}, "C"}, {{0, -1}, "A"}, {{1, 0}, "B"},    {{1, 0}, "B"},
                 {{0, 1}, "D"},  {{-1, 0}, "C"}, {{0, 1}, "Back"}, {{0, -1}, "C"}};
    for (const auto& m : moves) {
        Ui::MoveFocus(m.direction);
        EXPECT_EQ(NameOf(Ui::Focused()), m.lands) << m.direction.x << "," << m.direction.y;
    }
    // A button that cannot be pressed is passed over: up goes to the nearest one upwards.
    a->interactable = false;
    // The focus is on C, with A straight above it. B is up and to the right, and is the only other
    // button higher than C that can be focused.
    Ui::MoveFocus({0, -1});
    EXPECT_EQ(NameOf(Ui::Focused()), "B");
    EXPECT_TRUE(Ui::Submit());
    EXPECT_EQ(pressed, std::vector<std::string>{"B"});

    // A dialog over the screen takes the focus; closing it gives the screen its own again.
    auto* dialog = Panel("Dialog", canvas, {700, 300, 500, 400});
    dialog->gameObject()->AddComponent<BlockingPanel>();
    MakeButton("Ok", dialog->gameObject(), {100, 250, 300, 100});
    EXPECT_EQ(NameOf(Ui::Focused()), "Ok");
    Ui::MoveFocus({-1, 0});
    EXPECT_EQ(NameOf(Ui::Focused()), "Ok") << "the screen's buttons are out of reach";
    EXPECT_EQ(Ui::Back(), Ui::BackResult::Nothing) << "the dialog has no way back";
    dialog->gameObject()->SetActive(false);
    // The focus was on B before the dialog opened. Once the dialog has closed, the screen begins
    // again at its default, D, and not where it was left.
    EXPECT_EQ(NameOf(Ui::Focused()), "D");
    EXPECT_EQ(Ui::Back(), Ui::BackResult::Pressed);
    EXPECT_EQ(pressed.back(), "Back");

    // A stick's nudge moves it once the frame's update comes round.
    Ui::Nudge({-1, 0});
    // Nudge alone changes nothing yet; the move is made by UpdateFocus, here from D left to C.
    EXPECT_EQ(NameOf(Ui::Focused()), "D");
    Ui::UpdateFocus();
    EXPECT_EQ(NameOf(Ui::Focused()), "C");
    (void)a;
    screen->gameObject()->SetActive(false);
    // NoPanel means that no panel is shown, unlike Nothing, where the dialog was shown but had no
    // button for going back.
    EXPECT_EQ(Ui::Back(), Ui::BackResult::NoPanel);
    EXPECT_EQ(Ui::Focused(), nullptr);
}

TEST_F(UiTest, APanelHidesWhatItCoversWhileItShows) {
    GameObject* pedals = Widget("Pedals", canvas, {0, 800, 1920, 280});
    GameObject* hiddenAlready = Widget("Walking", canvas, {0, 800, 1920, 280});
    hiddenAlready->SetActive(false);
    auto* pause = Panel("Pause", canvas, {0, 0, kCanvasWidth, kCanvasHeight});
    auto* block = pause->gameObject()->AddComponent<BlockingPanel>();
    block->covers = {pedals, hiddenAlready};
    // The panel was active from its creation, before covers was filled in. Hiding it first makes
    // the next activation a real change with the list in place.
    pause->gameObject()->SetActive(false);

    pause->gameObject()->SetActive(true);
    EXPECT_FALSE(pedals->activeSelf());
    pause->gameObject()->SetActive(false);
    EXPECT_TRUE(pedals->activeSelf()) << "shown again with the panel gone";
    // The panel has to remember which objects it hid itself. Showing the whole list again would
    // bring up Walking, which was off before.
    EXPECT_FALSE(hiddenAlready->activeSelf()) << "what the panel did not hide it leaves hidden";
}

// A font whose letters are 0.6 of the size wide and whose lines are the size
// high, wrapping greedily at spaces.
Vector2 Mono(std::string_view text, float size, float wrap) {
    const float letter = 0.6f * size;
    // A wrap width of zero or less means a single line, however long.
    if (wrap <= 0) return {letter * static_cast<float>(text.size()), size};
    float widest = 0, line = 0;
    int lines = 1;
    size_t at = 0;
    // Uses <= so that empty text still goes round once and counts as one line; at is set to one
    // past the end after the last word, which ends the loop.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const float word = letter * static_cast<float>(end - at);
        const float with = line > 0 ? line + letter + word : word;
        // A word that starts a line is never moved on, however wide it is. "Read the policy" at
        // size 36 with a wrap of 180: "Read the" is 172.8 wide, adding "policy" would make 324, so
        // it goes to a second line and the result is 172.8 by 72.
        if (line > 0 && with > wrap) {
            widest = std::max(widest, line);
            line = word;
            ++lines;
        } else {
            line = with;
        }
        at = end + 1;
    }
    // The last line was never closed inside the loop, so its width is compared here.
    return {std::max(widest, line), size * static_cast<float>(lines)};
}

TEST_F(UiTest, CaptionsFitTheirBoxesWrappedAtSpacesOrSmaller) {
    // The upper limits come from the font: a letter is 0.6 of the size wide, so 16 letters in a
    // box of 110 allow at most 110 / 9.6, about 11.5. The lower limits catch a fit that shrinks
    // too far.
    const struct {
        const char* text;
        Vector2 box;
        float size;
        bool wraps;
        float atMost;  // the size drawn, at most
        float atLeast;
    } cases[] = {
        {"Gas", {200, 100}, 36, false, 36, 36},
        // A pedal's word in an 800x600 window: smaller, whatever it takes.
        {"Handbrake", {83, 67}, 15, false, 83 / (0.6f * 9), 13},
        {"Read the policy", {180, 100}, 36, true, 36, 20},
        // One word too long for its box even at 40% of its size (the old floor).
        {"OnclickresawnCar", {110, 110}, 36, false, 110 / (0.6f * 16), 10},
        {"You fell off the course", {400, 50}, 48, false, 400 / (0.6f * 23), 20},
    };
    for (const auto& c : cases) {
        const CaptionFit fit = FitCaption(c.text, c.box, c.size, Mono);
        EXPECT_LE(fit.extent.x, c.box.x + 0.5f) << c.text;
        EXPECT_LE(fit.extent.y, c.box.y + 0.5f) << c.text;
        // The course message stays on one line because that allows a size of about 29 in its width
        // of 400, while two lines in a height of 50 would stop at 25.
        EXPECT_EQ(fit.wrapWidth > 0, c.wraps) << c.text;
        EXPECT_LE(fit.size, c.atMost + 1e-3f) << c.text;
        EXPECT_GE(fit.size, c.atLeast) << c.text << ": not smaller than it needs to be";
    }
}

TEST_F(UiTest, ARowCentresTheButtonsThatShow) {
    // Reaches from 300 to 1620, so its middle is at 960, which is also the middle of the canvas.
    GameObject* row = Widget("Row", canvas, {300, 800, 1320, 120});
    row->AddComponent<HorizontalLayout>()->spacing = 40;
    Button* retry = MakeButton("Retry", row, {0, 0, 360, 120});
    // The buttons are placed 20 apart at first, not the 40 of the layout, so the widths below only
    // come out right if the layout moves them.
    Button* home = MakeButton("Home", row, {380, 0, 360, 120});
    Button* back = MakeButton("OpenWorld", row, {760, 0, 360, 120});
    const struct {
        bool homeShown, backShown;
        int count;
    } rows[] = {{true, false, 2}, {false, true, 2}, {true, true, 3}, {false, false, 1}};
    for (const auto& r : rows) {
        home->gameObject()->SetActive(r.homeShown);
        back->gameObject()->SetActive(r.backShown);
        // The layout needs a frame to place the buttons again after some were shown or hidden.
        ctx.Frames(1);
        float left = 1e9f, right = -1e9f;
        for (Button* b : {retry, home, back}) {
            // A hidden button may still have its old position, which would widen the measured
            // span.
            if (!b->gameObject()->activeSelf()) continue;
            const Rect rect = b->GetComponent<RectTransform>()->canvasRect();
            left = std::min(left, rect.x);
            right = std::max(right, rect.x + rect.width);
        }
        // Three buttons take 3 x 360 plus two gaps of 40, which is 1160; two take 760 and one
        // takes 360. A gap kept for a hidden button would show here.
        EXPECT_NEAR(right - left, 360.0f * r.count + 40.0f * (r.count - 1), 0.01f) << r.count;
        EXPECT_NEAR((left + right) / 2, kCanvasWidth / 2, 0.01f) << "centred with " << r.count << " shown";
    }
}
}  // namespace
