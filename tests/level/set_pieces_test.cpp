// The set pieces of the layouts: good and bad files, and the shipped ones.
#include <fstream>
#include <string>
#include <vector>

#include "content/levels/CourseLayout.h"
#include "content/levels/SetPieces.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
using content::SetPiece;

TEST(SetPieceFiles, BadPiecesNameThePieceAndTheField) {
    // Each row is one element of the "pieces" list, with a fragment its error must contain. The
    // limits appear in the messages, such as 1 to 30 for a wall's width.
    const struct {
        const char* json;
        const char* reason;
    } rows[] = {
        {R"([1])", "pieces[0] must be an object"},
        {R"({"type": "trampoline", "at": [0, 0]})", "unknown \"type\" \"trampoline\""},
        {R"({"type": 3, "speed": 28})", "unknown \"type\" \"\""},  // once an abort
        {R"({"type": "brickwall"})", "(brickwall): \"at\" is missing"},
        {R"({"type": "brickwall", "at": [0, 9000]})", "(brickwall): \"at\" lies outside"},
        {R"({"type": "brickwall", "at": [0, 0], "width": 50})",
         "(brickwall): \"width\" must be from 1 to 30"},
        {R"({"type": "fracture", "at": [0, 0], "statue": "yes"})",
         "(fracture): \"statue\" must be true or false"},
        {R"({"type": "pane", "at": [0, 0], "height": 0})", "(pane): \"height\" must be from 0.5 to 8"},
        {R"({"type": "cannon", "at": [0, 0], "walls": 2.5})", "(cannon): \"walls\" must be a whole number"},
        {R"({"type": "cannon", "at": [0, 0], "speed": 500})", "(cannon): \"speed\" must be from 5 to 80"},
        {R"({"type": "dummies", "points": [[0, 0]]})", "(dummies): \"points\" must be a list of at least 2"},
        {R"({"type": "dummies", "points": [[0, 0], [1]]})", "\"points\"[1] must be a point [x, z]"},
    };
    for (const auto& row : rows) {
        TempDir dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it.
        std::ofstream(dir / "setpieces.json") << R"({"pieces": [)" << row.json << "]}";
        std::vector<SetPiece> pieces;
        std::string error;
        EXPECT_FALSE(content::LoadSetPieceFile(dir / "setpieces.json", pieces, error)) << row.json;
        // The message has to name the file as well as the fault, since several files of this kind
        // ship with the game.
        EXPECT_NE(error.find("setpieces.json"), std::string::npos) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "wanted: " << row.reason << "\ngot: " << error;
        // A rejected file hands over no pieces, so a caller cannot go on with half a list.
        EXPECT_TRUE(pieces.empty());
    }
    std::vector<SetPiece> pieces;
    std::string error;
    // A file that cannot be opened is an error with its own message, not an empty list.
    EXPECT_FALSE(content::LoadSetPieceFile("/nonexistent/setpieces.json", pieces, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    TempDir dir;
    // Valid JSON of the wrong shape: the list itself is at fault here, so the message names the
    // key and no piece index.
    std::ofstream(dir / "setpieces.json") << R"({"pieces": 3})";
    EXPECT_FALSE(content::LoadSetPieceFile(dir / "setpieces.json", pieces, error));
    EXPECT_NE(error.find("\"pieces\" must be a list"), std::string::npos) << error;
}

TEST(SetPieceFiles, DefaultsFillWhatAPieceLeavesOut) {
    TempDir dir;
    // Each piece gives little more than its required fields; the checks below separate values
    // taken from the file from those the loader fills in.
    std::ofstream(dir / "setpieces.json") << R"({"pieces": [
        {"type": "brickwall", "at": [1, 2]},
        {"type": "cannon", "at": [0, 0], "yaw": 90},
        {"type": "dummies", "points": [[0, 0], [4, 0], [4, 4]]}
    ]})";
    std::vector<SetPiece> pieces;
    std::string error;
    ASSERT_TRUE(content::LoadSetPieceFile(dir / "setpieces.json", pieces, error)) << error;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].kind, SetPiece::Kind::BrickWall);
    // Neither size is in the file, so 12 and 3 are the defaults, while the position must come
    // through as written.
    EXPECT_EQ(pieces[0].width, 12);
    EXPECT_EQ(pieces[0].height, 3);
    EXPECT_EQ(pieces[0].at, Vector2(1, 2));
    // The field count holds the number of walls for a cannon, so its meaning depends on the kind
    // of piece.
    EXPECT_EQ(pieces[1].count, 3) << "three walls";
    EXPECT_EQ(pieces[1].force, 28);
    EXPECT_EQ(pieces[1].yaw, 90);
    EXPECT_EQ(pieces[2].points.size(), 3u);
    EXPECT_EQ(pieces[2].count, 2);
}

// Inside a course file a bad set piece stops the file with the piece's place.
TEST(SetPieceFiles, ACourseNamesItsBadSetPiece) {
    // Everything but the last piece is sound, so the spinner's length is the one thing to complain
    // about. Pieces count from 0, which makes the fourth pieces[3].
    const char* course = R"({
      "length": 100, "jumps": 0, "obstacles": 0, "spawn": {"at": [0, 0]},
      "route": [[0, 0, 60], [0, 100, 40]],
      "pieces": [
        {"type": "road", "points": [[0, -10], [0, 110]], "width": 10},
        {"type": "finish", "at": [0, 90], "width": 10},
        {"type": "end", "at": [0, 100], "width": 10},
        {"type": "spinner", "at": [6, 40], "length": 99}
      ]
    })";
    content::CourseLayout layout;
    std::string error;
    // The text is parsed from memory; the second argument is the name that the error message then
    // carries.
    EXPECT_FALSE(content::ParseCourseLayout(course, "bad.json", layout, error));
    EXPECT_NE(error.find("layout bad.json: pieces[3] (spinner): \"length\" must be from 1 to 20"),
              std::string::npos)
        << error;
}

TEST(SetPieceFiles, TheOpenWorldsAndTheArenasLoad) {
    // The names go through SetPieceFile, the same lookup for both places, so a shipped file that
    // is missing or malformed stops the test with the loader's own message.
    for (const char* place : {"openworld", "arena"}) {
        std::vector<SetPiece> pieces;
        std::string error;
        ASSERT_TRUE(content::LoadSetPieceFile(content::SetPieceFile(place), pieces, error)) << error;
        // A file with an empty list would load without error, so this check is needed to notice
        // that the pieces are gone.
        EXPECT_FALSE(pieces.empty()) << place;
    }
}
}  // namespace
