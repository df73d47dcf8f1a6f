// The rate-us prompt of the gameplay UI, built as the play scene builds it:
// once per installation, five stars, and the store's review from four stars.
#include <fstream>
#include <string>

#include "content/scenes/RateUsPanel.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "menu/RateUsCaller.h"
#include "menu/RateUsHandler.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/services/Events.h"
#include "platform/services/Settings.h"
#include "services/Firebasecall.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// The gameplay UI's rate-us part with the Firebase channel up, in a fresh context.
struct RateUsScene {
    // Builds the part inside a BuildScope and then looks up its pieces. The context is kept by
    // reference and must outlive this object.
    explicit RateUsScene(TestContext& c) : ctx(c) {
        PrefsManager::SetPrivacyPolicy(1);
        {
            BuildScope scope;
            auto* fb = ctx.Create("Firebase")->AddComponent<Firebasecall>();
            // Marked as ready by hand, so that the prompt's reports reach the "firebase" channel
            // that Sent searches.
            fb->firebaseInitialized = true;
            Firebasecall::Instance = fb;
            auto* canvas = ctx.Create("GameplayUI");
            ui = canvas->AddComponent<UiManager>();
            hud = ctx.Create("HUD", canvas->transform());
            content::BuildRateUsPanel(ui, canvas->transform(), hud);
        }
        // Drops whatever building the scene has logged, so the tests count events of the prompt
        // alone.
        Events::Clear();
        // Follows the links from the UI to the delayed object, its caller, the panel and the
        // handler. A missing caller or panel leaves the later pointers null, which the fixture's
        // SetUp catches through handler.
        caller = ui->rateUsAfterDelay.get()->GetComponent<RateUsCaller>();
        panel = caller ? caller->RateUsPanel.get() : nullptr;
        handler = panel ? panel->GetComponent<RateUsHandler>() : nullptr;
    }
    ~RateUsScene() { Events::Reset(); }
    bool Press(const std::string& name) {
        Button* b = FindButton(name);
        return b && b->Press();
    }
    // The UI's delay is over: the rate-us object is switched on and its own wait passes.
    void Open() {
        ui->TurnOnRateUsAfterDelay();
        // Just past the wait, which the first test places between 1.4 and 1.6 seconds.
        ctx.Seconds(1.6f);
    }
    static bool Sent(const std::string& name) { return Events::Find("firebase", name) != nullptr; }

    TestContext& ctx;
    UiManager* ui = nullptr;
    GameObject* hud = nullptr;
    RateUsCaller* caller = nullptr;
    GameObject* panel = nullptr;
    RateUsHandler* handler = nullptr;
};

class RateUsTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(s.handler); }
    // Built with the fixture, after the base class has made ctx and before SetUp checks the
    // result.
    RateUsScene s{ctx};
};
}  // namespace

TEST_F(RateUsTest, ThePanelOpensOnceAfterItsWaitAndNeverAgainEvenUnanswered) {
    auto* ui = s.ui;
    auto* panel = s.panel;
    auto* hud = s.hud;
    ui->TurnOnRateUsAfterDelay();
    ctx.Seconds(1.4f);
    EXPECT_FALSE(panel->activeSelf());
    // Nothing is stored during the wait, so a level left before the panel opens does not use up
    // the one showing.
    EXPECT_FALSE(PrefsManager::HasRateUsShown());
    ctx.Seconds(0.2f);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Stored when the panel opens, not when it is answered; this is why closing it without a
    // rating still counts as shown.
    EXPECT_EQ(PrefsManager::RateUsShown(), 1);
    EXPECT_FALSE(hud->activeSelf()) << "hidden while the panel is open";

    ASSERT_TRUE(s.Press("CloseRateUs"));  // closed without a rating
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(hud->activeSelf());

    // The next level's delay: the object switches itself off and nothing opens.
    Show(ui->rateUsAfterDelay, false);
    // The object was switched off just before, so this call is a fresh activation, as in a new
    // level, and not a call on an object that is already on.
    ui->TurnOnRateUsAfterDelay();
    EXPECT_FALSE(ui->rateUsAfterDelay.get()->activeSelf());
    ctx.Seconds(3);
    EXPECT_FALSE(panel->activeInHierarchy());
    // Neither the closing without stars nor the refused second opening may report anything under
    // the RateUs prefix.
    for (const auto& e : Events::All()) EXPECT_FALSE(e.name.starts_with("RateUs")) << e.name;
}

TEST_F(RateUsTest, AStoredAnswerOfAnyValueKeepsThePanelShut) {
    PrefsManager::SetRateUsShown(0);  // the key is there; its value does not count
    // Open waits long enough for the panel to appear, so a panel still shut was held back by the
    // stored key.
    s.Open();
    EXPECT_FALSE(s.panel->activeInHierarchy());
}

TEST(RateUsStars, EachRatingIsReportedAndFourOrFiveOpenTheReview) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        // A new context per rating, because the panel opens once and would stay shut from the
        // second round on.
        TestContext ctx;
        RateUsScene t(ctx);
        t.Open();
        ASSERT_TRUE(t.Press("FillImage" + std::to_string(stars)));
        // A press on star n must light the stars up to n: a rating of 3 leaves exactly three of
        // them active.
        int lit = 0;
        for (const auto& star : t.handler->AllStars) lit += star.get()->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, stars);
        EXPECT_FALSE(t.handler->Hand.get()->activeSelf());
        EXPECT_TRUE(t.panel->activeSelf()) << "a quarter second of real time first";

        // Together with the check above this brackets the quarter second: open right after the
        // press, closed 0.3 s later.
        t.ctx.Seconds(0.3f);
        const bool review = stars >= 4;
        EXPECT_FALSE(t.panel->activeSelf());
        EXPECT_TRUE(t.hud->activeSelf());
        EXPECT_TRUE(RateUsScene::Sent("RateUs_Stars_" + std::to_string(stars)));
        // This event goes with the review, not with the panel: it must be absent for 1 to 3 stars
        // although the panel was open.
        EXPECT_EQ(RateUsScene::Sent("RateUs_Panel_Opened"), review);
        EXPECT_EQ(t.handler->ReviewObject.get()->activeSelf(), review);

        // Time for the review flow to run through both its request and its launch.
        t.ctx.Seconds(1.5f);
        EXPECT_EQ(Events::Find("review", "request_review_flow") != nullptr, review);
        EXPECT_EQ(Events::Find("review", "launch_review_flow") != nullptr, review);
        // Sent would also accept a repeated report; counting by prefix makes sure that one rating
        // is sent, and no second value beside it.
        int ratings = 0;
        for (const auto& e : Events::All()) ratings += e.name.starts_with("RateUs_Stars_") ? 1 : 0;
        EXPECT_EQ(ratings, 1);
    }
}

TEST(RateUsReview, AnErrorEndsTheFlowAndIsReportedByName) {
    struct Case {
        const char* settings;
        bool launched;
        const char* reported;
    };
    // A failed request must stop the flow before the launch. A failed launch has been started, so
    // its event is there as well. The reported names are compared exactly, spelling included.
    const Case cases[] = {
        {R"({"review": {"requestError": "StoreNotFound"}})", false, "RateUs_Error_StoreNotFound"},
        {R"({"review": {"launchError": "NetworkError"}})", true, "RateUs_Error_Lunch_NetworkError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        TempDir data;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the context reads it.
        std::ofstream(data / "settings.json") << c.settings;
        // Has to come before the TestContext, which reads the settings while it is built.
        Paths::SetDataDir(data.path());
        TestContext ctx;  // reads the settings of that data dir
        RateUsScene t(ctx);
        t.Open();
        ASSERT_TRUE(t.Press("FillImage5"));
        t.ctx.Seconds(2);
        EXPECT_TRUE(Events::Find("review", "request_review_flow"));
        EXPECT_EQ(Events::Find("review", "launch_review_flow") != nullptr, c.launched);
        EXPECT_TRUE(RateUsScene::Sent(c.reported));
        // One error, one report: the first failure must not set off a second one further along the
        // flow.
        int errors = 0;
        for (const auto& e : Events::All()) errors += e.name.starts_with("RateUs_Error") ? 1 : 0;
        EXPECT_EQ(errors, 1);
        Paths::SetDataDir("");
    }
}
