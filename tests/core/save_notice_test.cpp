// The strip that tells the player progress is not being saved.
#include "core/SaveNotice.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TestContext.h"

// Follows the notice from quiet to shown to closed. A reason handed to Prefs::NotSaving must turn
// the strip on within a frame and appear after a fixed lead-in, and Dismiss must then keep it off.
TEST_F(EngineTest, TheSaveNoticeShowsWhileTheSaveRefusesWritesUntilClosed) {
    auto* notice = ctx.Create("SaveNotice")->AddComponent<SaveNotice>();
    auto* strip = ctx.Create("SaveNoticeStrip", notice->transform());
    notice->panel = strip;
    notice->message = ctx.Create("Message", strip->transform())->AddComponent<Text>();
    strip->SetActive(false);
    ctx.Frames(2);
    EXPECT_FALSE(strip->activeSelf()) << "all is well: nothing shows";

    const std::string why = "the save file cannot be opened";
    Prefs::NotSaving(why);
    ctx.Frames(1);
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_EQ(notice->message.get()->text, "Progress cannot be saved: the save file cannot be opened");

    notice->Dismiss();
    // The reason is still set during these frames, so a notice that merely hid its strip once
    // would show it again here.
    ctx.Frames(2);
    EXPECT_FALSE(strip->activeSelf()) << "closed, it stays closed";
}
