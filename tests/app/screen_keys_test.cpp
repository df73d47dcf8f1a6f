// The real scenes by keys, as a player with a keyboard or a pad plays them: a
// visible focus on the top screen's buttons, Return presses, Escape goes back;
// and presses that land on a screen, dialog or pop-up go no further.
#include <cctype>
#include <string>
#include <vector>

#include "app/KeyShortcuts.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "menu/CarSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/vehicle/PedalButton.h"
#include "tests/support/Captions.h"
#include "tests/support/PlayScenes.h"
#include "tests/support/TestContext.h"

namespace {
bool Shown(const Ref<GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }

std::string Focus() {
    Button* b = Ui::Focused();
    return b ? b->gameObject()->name : "none";
}

struct Step {
    KeyCode key;         // None: look only
    const char* focus;   // then holds the focus
    const char* screen;  // the top screen's object afterwards
};

std::string TopScreen() {
    BlockingPanel* p = Ui::TopPanel();
    return p ? p->gameObject()->name : "none";
}

class ScreenKeys : public EngineTest {
protected:
    template <size_t N>
    void Play(const Step (&steps)[N]) {
        for (size_t i = 0; i < N; ++i) {
            const Step& s = steps[i];
            if (s.key != KeyCode::None) Key(s.key);
            EXPECT_EQ(Focus(), s.focus) << "step " << i << " (" << Input::NameOfKey(s.key) << ")";
            EXPECT_EQ(TopScreen(), s.screen) << "step " << i;
        }
    }
    void SetUp() override {
        PrepareContent();
        KeyShortcuts::Install();
    }
    // A key pressed and let go, as the window or a script line does it; then
    // half a second for what it opened to come in.
    void Key(KeyCode k) {
        Input::SetKey(k, true);
        ctx.Frames(1);
        Input::SetKey(k, false);
        ctx.Seconds(0.5f);
    }
    void Menu() {
        // Ten kilometres driven: the career is open.
        PrefsManager::SetTotalDistance_(10000);
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
        menu = MainMenuManager::instance.get();
        ASSERT_TRUE(menu);
    }
    void Career() {
        EnterPlay(ctx, PrefsManager::CareerMode, 0);
        ui = UiManager::instance.get();
        ASSERT_TRUE(ui);
    }
    // Where a press on the named button's middle lands: the button it clicks, or "nothing".
    static std::string PressOn(const char* name) {
        GameObject* go = nullptr;
        for (auto* rt : FindObjectsOfType<RectTransform>())
            if (rt->gameObject()->name == name && rt->gameObject()->activeInHierarchy())
                go = rt->gameObject();
        if (!go) return std::string("no ") + name + " showing";
        const Rect r = go->GetComponent<RectTransform>()->canvasRect();
        Button* b = Ui::ButtonAt(Ui::Entries(), {r.x + r.width / 2, r.y + r.height / 2});
        return b ? b->gameObject()->name : "nothing";
    }
    MainMenuManager* menu = nullptr;
    UiManager* ui = nullptr;
};

TEST_F(ScreenKeys, FromLaunchToTheCarSelectionAndBackWithKeysOnly) {
    Menu();
    const Step steps[] = {
        {KeyCode::None, "AcceptPolicy", "PrivacyDialog"},
        {KeyCode::LeftArrow, "DeclinePolicy", "PrivacyDialog"},
        {KeyCode::LeftArrow, "Event_VisitWebsite", "PrivacyDialog"},
        {KeyCode::RightArrow, "DeclinePolicy", "PrivacyDialog"},
        {KeyCode::RightArrow, "AcceptPolicy", "PrivacyDialog"},
        // The policy is answered, not dismissed.
        {KeyCode::Escape, "AcceptPolicy", "PrivacyDialog"},
        {KeyCode::Return, "ShowModeSelection", "MainMenuBg"},
        // Back on the main screen asks to quit; back again stays.
        {KeyCode::Escape, "No", "ExitDialog"},
        {KeyCode::Escape, "ShowModeSelection", "MainMenuBg"},
        {KeyCode::Return, "SelectMode0", "ModeSelectionPanel"},
        {KeyCode::RightArrow, "SelectMode1", "ModeSelectionPanel"},
        {KeyCode::LeftArrow, "SelectMode0", "ModeSelectionPanel"},
        {KeyCode::Escape, "ShowModeSelection", "MainMenuBg"},
        {KeyCode::Return, "SelectMode0", "ModeSelectionPanel"},
        // The levels' promotion comes up over the list and takes the focus; back closes it.
        {KeyCode::Return, "WatchRewardedVideo", "UnlockAllLevelsPromoCanvas"},
        {KeyCode::Escape, "SelectLevel1", "LevelSelectionPanel"},
        // Back on the modes, the adverts' promotion the same way.
        {KeyCode::Escape, "WatchRewardedVideo", "RemoveAllAdsPromoCanvas"},
        {KeyCode::Escape, "SelectMode0", "ModeSelectionPanel"},
        {KeyCode::Return, "SelectLevel1", "LevelSelectionPanel"},
        {KeyCode::Return, "LoadGameplay", "CarSelectionPanel"},
        {KeyCode::UpArrow, "OnNextPressed", "CarSelectionPanel"},
        {KeyCode::Escape, "WatchRewardedVideo", "RemoveAllAdsPromoCanvas"},
        {KeyCode::Escape, "WatchRewardedVideo", "UnlockAllLevelsPromoCanvas"},
        {KeyCode::Escape, "SelectLevel1", "LevelSelectionPanel"},
    };
    Play(steps);
    EXPECT_EQ(PrefsManager::PrivacyPolicy(), 1);
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::CareerMode);
}

TEST_F(ScreenKeys, InPlayTheArrowsDriveAndEscapePausesThePanelsTakeTheKeys) {
    Career();
    EXPECT_EQ(Focus(), "none") << "no panel: the arrows are the car's";
    Input::SetKey(KeyCode::UpArrow, true);
    ctx.Frames(3);
    auto* gas = GameObject::Find("Gas")->GetComponent<PedalButton>();
    EXPECT_TRUE(gas->pressing);
    Input::SetKey(KeyCode::UpArrow, false);
    ctx.Frames(2);

    const Step steps[] = {
        {KeyCode::Escape, "Resume", "PausePanel"},
        {KeyCode::DownArrow, "Restart", "PausePanel"},
        {KeyCode::DownArrow, "Home", "PausePanel"},
        {KeyCode::UpArrow, "Restart", "PausePanel"},
        {KeyCode::Escape, "none", "none"},
        {KeyCode::P, "Resume", "PausePanel"},
        {KeyCode::P, "none", "none"},
    };
    Play(steps);
    EXPECT_EQ(Time::timeScale, 1);

    // The level won: the reward panel takes the keys; Escape opens no pause over it.
    ui->isLevelComplete = true;
    ui->LevelComplete();
    ctx.Seconds(4.2f);
    ASSERT_TRUE(Shown(ui->completePanel));
    EXPECT_EQ(Focus(), "Claim");
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown(ui->pausePanel));
    EXPECT_EQ(Time::timeScale, 1);
    Key(KeyCode::Return);
    ctx.Seconds(1.2f);
    EXPECT_EQ(Focus(), "Next") << "after the claim, on to the next level";
}

// Each row: the screen as it stands, and a press on a button that shows
// beneath it (or on it).
TEST_F(ScreenKeys, APressLandsOnTheScreenOnTopAndGoesNoFurther) {
    Menu();
    const struct {
        const char* what;
        const char* pressOn;
        const char* reaches;
    } menuRows[] = {
        {"the privacy dialog of a fresh save: play behind it", "ShowModeSelection", "nothing"},
        {"the privacy dialog: its own answer", "AcceptPolicy", "AcceptPolicy"},
    };
    for (const auto& r : menuRows) EXPECT_EQ(PressOn(r.pressOn), r.reaches) << r.what;
    FindButton("AcceptPolicy")->Press();
    ctx.Frames(1);
    EXPECT_EQ(PressOn("ShowModeSelection"), "ShowModeSelection") << "nothing over the main screen now";
    FindButton("ShowModeSelection")->Press();
    ctx.Seconds(1);
    EXPECT_EQ(PressOn("ShowSettingsPanel"), "nothing")
        << "the mode screen's empty space over the settings button";
    FindButton("SelectMode0")->Press();
    ctx.Frames(1);
    FindButton("SelectLevel1")->Press();
    ctx.Frames(2);
    // A promotion that came up over the lists is closed first (it takes every press while it shows).
    if (Button* x = Ui::ReachableButton("OnPromoClosePressed")) {
        EXPECT_EQ(PressOn("OnNextPressed"), "nothing") << "the car changing behind a promotion";
        x->Press();
        ctx.Frames(2);
    }
    // Not enough coins for a car that costs some: the pop-up covers the screen.
    auto* selection = CarSelectionManager::instance.get();
    ASSERT_TRUE(selection);
    Show(selection->notEnoughGold, true);
    ctx.Frames(1);
    EXPECT_EQ(PressOn("OnNextPressed"), "nothing") << "the car changing behind \"Not enough coins\"";
    EXPECT_EQ(PressOn("ClosePopup"), "ClosePopup");
    const int car = PrefsManager::SelectedPlayer();
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), car) << "keys reach the pop-up only";
    EXPECT_FALSE(Shown(selection->notEnoughGold)) << "Return pressed its OK";

    Career();
    Key(KeyCode::Escape);
    ASSERT_TRUE(Shown(ui->pausePanel));
    EXPECT_EQ(PressOn("Resume"), "Resume");
    // The pedals under the pause panel are hidden, so neither pointer nor keys drive.
    EXPECT_EQ(GameObject::Find("Gas"), nullptr) << "a shown pedal under the pause panel";
    EXPECT_EQ(Ui::PointerTarget(Ui::Entries(), {1760, 890}), ui->pausePanel.get())
        << "where the gas pedal was, the press lands on the panel";
    Key(KeyCode::Escape);
    EXPECT_NE(GameObject::Find("Gas"), nullptr) << "back with the panel gone";
}
}  // namespace

using testsupport::OperationName;

// Every button of every screen, shown or not yet, carries words for players:
// its name stays the operation's, for scripts, and never shows.
TEST_F(ScreenKeys, EveryButtonShowsACaptionForPlayersNeverItsOperationName) {
    const struct {
        const char* scene;
        std::string mode;
    } scenes[] = {{"Menu", ""},
                  {"Gameplay", PrefsManager::CareerMode},
                  {"Gameplay", PrefsManager::OpenWorld},
                  {"Arena", PrefsManager::ArenaMode},
                  {"ProvingGround", ""}};
    for (const auto& sc : scenes) {
        if (sc.mode.empty()) {
            SceneManager::LoadSceneAsync(sc.scene);
            ctx.Frames(3);
        } else {
            EnterPlay(ctx, sc.mode, 0);
        }
        int buttons = 0;
        for (Button* b : FindObjectsOfType<Button>(true)) {
            ++buttons;
            const std::string& name = b->gameObject()->name;
            std::string words;
            for (Text* t : b->gameObject()->GetComponentsInChildren<Text>(true)) {
                EXPECT_FALSE(OperationName(t->text)) << sc.scene << " " << sc.mode << ": " << name;
                words += t->text;
            }
            EXPECT_FALSE(words.empty()) << sc.scene << " " << sc.mode << ": " << name << " says nothing";
        }
        EXPECT_GT(buttons, 5) << sc.scene;
    }
}
