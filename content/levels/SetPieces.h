#pragma once
// The breakable and moving set pieces that layouts place beside the course
// pieces: brick walls, fracturing props, glass panes, bumpers, punchers,
// spinning hurdles, cannons, debris yards, loose roadside props and walking
// crash-test dummies. Courses list them among their pieces; the open world and
// the arena read theirs from layouts/openworld/setpieces.json and
// layouts/arena/setpieces.json.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class Camera;
class GameObject;
class Transform;

namespace content {
struct SetPiece {
    enum class Kind {
        BrickWall,
        Fracture,
        Pane,
        Bumper,
        Puncher,
        Spinner,
        Cannon,
        Debris,
        LooseProps,
        Dummies
    };
    Kind kind = Kind::BrickWall;
    Vector2 at;  // (x, z)
    float y = 0;
    float yaw = 0;  // the side it faces, or fires along (0: +z)
    float width = 0, height = 0, length = 0;
    int count = 0;
    float force = 0;              // cannon: launch speed (m/s); puncher: push (N·s)
    float radius = 1;             // fracture: the fragment's reach round the impact
    bool statue = false;          // fracture: a statue on a plinth rather than a block
    bool crates = false;          // pane: crates in front that break it when thrown
    bool shop = false;            // pane: a shop unit round it, the pane its window
    std::vector<Vector2> points;  // dummies: their walk, a closed loop
};

// The "type" names set pieces have in layout files, in a fixed order.
const std::vector<std::string>& SetPieceTypes();
bool IsSetPieceType(std::string_view type);
// Reads one piece from its JSON text; `where` starts the message ("pieces[3]").
bool ReadSetPiece(std::string_view json, const std::string& where, SetPiece& out, std::string& error);
// A file of {"pieces": [...]} holding set pieces only.
bool LoadSetPieceFile(const std::string& path, std::vector<SetPiece>& out, std::string& error);
// The open world's and the arena's files.
std::string SetPieceFile(std::string_view place);

// Builds the pieces under a new group named "SetPieces" below `parent`.
GameObject* BuildSetPieces(const std::vector<SetPiece>& pieces, Transform* parent);
// Reads the place's file and builds it; a bad file is one error line and builds nothing.
void BuildSetPieceFile(std::string_view place, Transform* parent);

// The far hills round the horizon, riding `camera` and held upright.
GameObject* BuildFarBackdrop(Camera* camera);
}  // namespace content
