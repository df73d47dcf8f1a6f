#pragma once
// The career and demolition courses, read from content/layouts/<mode>/LevelK.json
// and built as the templates "Career/Level1".."Career/Level15" and
// "Demolish/Level1".."Demolish/Level5".
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/SetPieces.h"
#include "platform/Math.h"

class GameObject;

namespace content {
struct CoursePiece {
    enum class Kind { Road, Bridge, Ramp, Jump, Block, Press, Wall, Props, Fall, Water, Finish, End };
    Kind kind = Kind::Road;
    std::vector<Vector2> points;  // road and bridge polylines, wall lines (x, z)
    Vector2 at;                   // (x, z) of everything else
    float y = 0;                  // top of roads and ramp starts; centre height of volumes
    float yaw = 0;
    float width = 0;
    float length = 0;
    float rise = 0;  // ramps and jumps: height gained over their length
    float height = 0;
    Vector3 size;  // blocks; volumes use x and z
    int rows = 1, cols = 1, layers = 1;
    float mass = 0;
    // Presses: the head's scripted cycle starts this many seconds in; below 0 it pumps without pause.
    float delay = -1;
};

struct CourseLayout {
    std::string file;  // where it was read from, for messages
    // Stated difficulty: route length in metres, numbers of jumps and obstacles.
    float length = 0;
    int jumps = 0;
    int obstacles = 0;
    bool IsRampLevel = false;
    float introSeconds = 0;  // 0: no intro
    Vector2 spawn;
    float spawnYaw = 0;
    // The route the autodriver follows: checkpoints (x, y = top of the road, z)
    // and the speed (km/h) to hold on reaching each.
    std::vector<Vector3> route;
    std::vector<float> speeds;
    std::vector<CoursePiece> pieces;
    // Breakable and moving set pieces listed among the pieces (see SetPieces.h).
    std::vector<SetPiece> setPieces;
    // Coins to pick up: (x, y = top of the road below, z); optional.
    std::vector<Vector3> coins;
    // Crate stacks that turn loose near the player car: (x, y = ground below, z)
    // and yaw in degrees; optional.
    struct Prop {
        Vector3 at;
        float yaw = 0;
    };
    std::vector<Prop> props;
};

// What is wrong with a layout file, as the screen and the balance report show it.
struct LayoutError {
    std::string file;
    int line = 0;         // 1-based; 0 when the file could not be read at all
    std::string field;    // "pieces[3].width", "route[1]"; empty for the file as a whole
    std::string reason;   // "must be from 3 to 60, not 100"
    std::string message;  // the one line the log shows ("layout F: pieces[3] (jump): ...")
    // "F, line 12, pieces[3].width: must be from 3 to 60, not 100".
    std::string Where() const;
};

// The "type" names a course file's pieces may have: the course's own, then the set pieces'.
std::vector<std::string> LayoutPieceTypes();
// Reads one layout; on failure names the file and the field in `error`, and
// with `detail` says where in the file the problem is.
bool ParseCourseLayout(std::string_view text, const std::string& file, CourseLayout& out, std::string& error,
                       LayoutError* detail = nullptr);
bool LoadCourseLayout(const std::string& path, CourseLayout& out, std::string& error,
                      LayoutError* detail = nullptr);
// Length of the route polyline in metres (on the ground plane).
float RouteLength(const CourseLayout& layout);
// Builds the course under a new root named `name` with its LevelProperties
// and a disabled AutoDriver holding the route.
GameObject* BuildCourse(const CourseLayout& layout, const std::string& name);

// A layout file by its name under layouts/ ("career/Level1.json"): the data
// directory's layouts/ copy when there is one (a designer's change, read in
// place of the shipped file), else the content's.
std::string LayoutFile(std::string_view relative);
// "career/Level1.json" for "Career/Level1", "demolish/Level2.json" for
// "Demolish/Level2"; empty for anything else.
std::string CourseFileName(std::string_view templatePath);
// The file "Career/LevelK" or "Demolish/LevelK" is read from (see LayoutFile).
std::string CourseFile(std::string_view templatePath);
// Builds the template from a layout (replacing an earlier one of that path).
void RegisterCourse(const std::string& templatePath, const CourseLayout& layout);
// Reads every layout and registers the templates; a bad file is one error
// line and leaves its template unregistered (loading it then says so).
void RegisterCourseLayouts();

// A closed loop for the autodriver in the open world ("Gameplay") and the
// arena ("Arena"): checkpoints (x, 0, z); empty for other scenes.
std::vector<Vector3> DriveLoop(std::string_view scene);
}  // namespace content
