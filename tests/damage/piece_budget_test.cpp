// One budget for every piece set loose: the oldest goes to make room.
#include <fstream>
#include <string>
#include <vector>

#include "damage/PieceBudget.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Settings.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Builds a piece with bodies on two levels, so a retire that strips just the root's collider and
// Rigidbody leaves the brick's behind and is caught.
GameObject* Piece(const char* name) {
    auto* go = GameObject::Create(name);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>();
    // A wall copy: bodies on its children too.
    auto* child = GameObject::Create("Brick", go->transform());
    child->AddComponent<BoxCollider>();
    child->AddComponent<Rigidbody>();
    return go;
}

TEST_F(EngineTest, TheOldestLoosePieceGoesWhenANewOneWouldPassTheCap) {
    // With a cap of three, A, B and C fit exactly and D is the first piece that needs room.
    PieceBudget::cap = 3;
    std::vector<GameObject*> pieces;
    for (const char* name : {"A", "B", "C"}) {
        pieces.push_back(Piece(name));
        PieceBudget::Add(pieces.back());
    }
    EXPECT_EQ(PieceBudget::Live(), 3);
    // C is already counted. Adding it again while the budget is full must neither raise the count
    // nor push A out.
    PieceBudget::Add(pieces.back());
    EXPECT_EQ(PieceBudget::Live(), 3) << "counted once";
    pieces.push_back(Piece("D"));
    PieceBudget::Add(pieces.back());
    EXPECT_EQ(PieceBudget::Live(), 3);
    EXPECT_EQ(PieceBudget::MostLive(), 3);
    EXPECT_EQ(PieceBudget::Retired(), 1);
    EXPECT_FALSE(pieces[0]->activeSelf()) << "A, the oldest, is hidden";
    // Hiding shows at once, but the removal of the bodies is checked after a frame has run.
    ctx.Frames(1);
    // A is inactive by now, so the search has to include inactive objects; otherwise an empty
    // result would prove nothing.
    EXPECT_TRUE(pieces[0]->GetComponentsInChildren<Rigidbody>(true).empty()) << "its bodies removed";
    EXPECT_TRUE(pieces[0]->alive()) << "hidden, not destroyed";
    for (size_t i = 1; i < pieces.size(); ++i) EXPECT_TRUE(pieces[i]->activeSelf());

    // A piece that goes by itself leaves room: nothing else is sent away for the next.
    Object::Destroy(pieces[1]);
    ctx.Frames(1);
    EXPECT_EQ(PieceBudget::Live(), 2);
    // With B destroyed, C and D remain. E brings the count back to three without passing the cap,
    // so C, now the oldest, must stay.
    PieceBudget::Add(Piece("E"));
    EXPECT_EQ(PieceBudget::Retired(), 1);
    EXPECT_TRUE(pieces[2]->activeSelf());
}

TEST_F(EngineTest, HeldPiecesStayAndTheNextOldestGoesInstead) {
    PieceBudget::cap = 2;
    GameObject* wall = Piece("WallCopy");
    PieceBudget::Add(wall);
    PieceBudget::Hold(wall, true);
    GameObject* shard = Piece("Shard");
    PieceBudget::Add(shard);
    // Wall and shard fill the cap of two. The wall is older but held, so the shard makes way for
    // the fragment.
    PieceBudget::Add(Piece("Fragment"));
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_FALSE(shard->activeSelf());
    // With nothing but held pieces left to send away, the count may pass the cap.
    PieceBudget::Hold(wall, true);
    PieceBudget::cap = 1;
    GameObject* last = Piece("Last");
    // Wall and fragment are live here. The fragment goes, the held wall cannot, and the newcomer
    // is not turned away, which leaves two live under a cap of one.
    PieceBudget::Add(last);
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_TRUE(last->activeSelf());
    EXPECT_EQ(PieceBudget::Live(), 2);
}

TEST_F(EngineTest, TheCapComesFromTheSettingsWithTheBuiltInValueForNonsense) {
    // Holds as long as no cap is set in code, so the values assigned by the tests above must not
    // carry over.
    const int shipped = PieceBudget::Cap();
    EXPECT_EQ(shipped, static_cast<int>(Settings::GetDouble("destruction.livePieceCap", 0)));
    // The values are pasted into the JSON as raw text, which is why the last one brings its own
    // quotes: it tests a string where a number belongs.
    const struct {
        const char* value;
        int cap;
    } rows[] = {{"40", 40},
                {"0", PieceBudget::kDefaultCap},
                {"-3", PieceBudget::kDefaultCap},
                {"\"many\"", PieceBudget::kDefaultCap}};
    TempDir data;
    for (const auto& row : rows) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Reload reads it.
        std::ofstream(data / "settings.json") << R"({"destruction": {"livePieceCap": )" << row.value << "}}";
        Paths::SetDataDir(data.path());
        Settings::Reload();
        EXPECT_EQ(PieceBudget::Cap(), row.cap) << row.value;
    }
    // Set in code it wins over the file.
    PieceBudget::cap = 7;
    EXPECT_EQ(PieceBudget::Cap(), 7);
    // Leaves the temporary directory and reloads, so that the last row's value does not stay in
    // the settings for later tests.
    Paths::SetDataDir("");
    Settings::Reload();
}
}  // namespace
