/*
 * Reads course layouts from JSON and builds playable levels out of them. RegisterCourseLayouts
 * finds each course's file, has LoadCourseLayout parse and check it, and registers a builder that
 * keeps its own copy of the layout; BuildCourse runs later, when the template is asked for, and
 * turns each piece into blocks, triggers and bodies under one root. While parsing, all the field
 * readers report into one error string and one problem record, and each section is skipped once
 * something has gone wrong. The stated difficulty is compared with the pieces only after
 * everything has been read.
 */
#include "content/levels/CourseLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/JsonFields.h"
#include "content/scenes/Textures.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "damage/TVXP_CrashPress.h"
#include "level/AutoDriver.h"
#include "level/Coin.h"
#include "level/FallCollisionFail.h"
#include "level/FinishTrigger.h"
#include "level/LevelProperties.h"
#include "level/WaterTrigger.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {
using nlohmann::json;
using Kind = CoursePiece::Kind;

// Courses stay within this square (metres from the origin) and these heights.
constexpr float kExtent = 3000;
// The route and coin messages spell these two limits out as -100 and 100, so a change here has to
// be made there too.
constexpr float kLowest = -100;
constexpr float kHighest = 100;

// The course's own field shapes on top of the shared ones; messages name where
// they are ("pieces[3] (jump): \"width\" ...").
class Fields : public JsonFields<json> {
public:
    using JsonFields::JsonFields;

    // [x, z] on the course.
    void Point(const char* key, Vector2& out, bool required = true) {
        // The slash form of the key is the JSON pointer from which an error's line number is later
        // found; the quoted form is for the message.
        const json* v = Find(key, required);
        if (v) ReadPoint(*v, "/" + std::string(key), Quote(key), out);
    }
    // Reads three sizes in the order width (x), height (y), depth (z). Zero is refused and 500 is
    // accepted. Values are written as they are checked, so a bad third entry leaves the first two
    // already changed.
    void Size(const char* key, Vector3& out, bool required = true) {
        const json* v = Find(key, required);
        if (!v) return;
        if (!v->is_array() || v->size() != 3)
            return FailField(key, "must be [width, height, depth], not " + v->dump());
        float* f[3] = {&out.x, &out.y, &out.z};
        for (size_t i = 0; i < 3; ++i) {
            const json& e = (*v)[i];
            if (!e.is_number() || !(e.get<double>() > 0 && e.get<double>() <= 500))
                return FailField(key, "must hold sizes above 0 and up to 500, not " + v->dump());
            *f[i] = e.get<float>();
        }
    }
    // [[x, z], ...] with at least `least` points.
    void Points(const char* key, std::vector<Vector2>& out, size_t least) {
        // Points are appended, so the caller should pass an empty list. A bad point ends the loop
        // but is still added, which does no harm as long as the caller drops the layout on an
        // error.
        const json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->size() < least)
            return FailField(key, "must be a list of at least " + std::to_string(least) + " [x, z] points");
        for (size_t i = 0; i < v->size() && ok(); ++i) {
            Vector2 p;
            const std::string index = std::to_string(i);
            ReadPoint((*v)[i], "/" + std::string(key) + "/" + index, Quote(key) + "[" + index + "]", p);
            out.push_back(p);
        }
    }

private:
    // Leaves out untouched when the pair is refused. Both coordinates are limited to kExtent
    // either way from the origin, and Vector2's y holds the course's z.
    void ReadPoint(const json& v, const std::string& pointer, const std::string& name, Vector2& out) {
        double x = 0, z = 0;
        if (PointXZ(v, name, kExtent, x, z, pointer))
            out = Vector2(static_cast<float>(x), static_cast<float>(z));
    }
};

// One row ties a type name in the file to its piece kind.
struct KindName {
    const char* name;
    Kind kind;
};
// The names accepted in "type" and the list shown in error messages both come from this table. A
// new kind needs a row here, a case in ReadPiece for its fields and a case in BuildCourse for its
// shape.
constexpr KindName kKinds[] = {{"road", Kind::Road},   {"bridge", Kind::Bridge}, {"ramp", Kind::Ramp},
                               {"jump", Kind::Jump},   {"block", Kind::Block},   {"press", Kind::Press},
                               {"wall", Kind::Wall},   {"props", Kind::Props},   {"fall", Kind::Fall},
                               {"water", Kind::Water}, {"finish", Kind::Finish}, {"end", Kind::End}};

// The pieces that count as obstacles in the stated difficulty.
bool IsObstacle(Kind k) { return k == Kind::Block || k == Kind::Press || k == Kind::Props; }

// Reads pieces[index] into `p`; a problem goes to the file's shared error.
bool ReadPiece(const json& j, size_t index, CoursePiece& p, std::string& error, FieldProblem* problem) {
    // Two readers work on the same object. The first knows just the piece's index and is used
    // until the type is known, so its messages bring their own space or colon; the second adds the
    // type name to the prefix.
    const std::string where = "pieces[" + std::to_string(index) + "]";
    const std::string pointer = "/pieces/" + std::to_string(index);
    Fields whole(j, where, error, problem, pointer);
    if (!j.is_object()) {
        whole.Fail(" must be an object");
        return false;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        std::string names;
        for (const std::string& t : LayoutPieceTypes()) names += (names.empty() ? "" : ", ") + t;
        const std::string why = "must be one of " + names;
        whole.FailAt("/type", ": \"type\" " + why, why);
        return false;
    }
    const std::string name = type->get<std::string>();
    bool known = false;
    for (const KindName& k : kKinds)
        if (name == k.name) {
            p.kind = k.kind;
            known = true;
        }
    // Set piece types are in the list of names but not in kKinds. ParseCourseLayout takes them out
    // before calling here, so one that got this far would count as unknown.
    if (!known) {
        whole.FailAt("/type", ": unknown \"type\" \"" + name + "\"", "unknown type \"" + name + "\"");
        return false;
    }
    Fields f(j, where + " (" + name + "): ", error, problem, pointer);
    // Height and yaw are read for every kind, before the switch, and may be left out.
    f.Number("y", p.y, kLowest, kHighest, false);
    f.Number("yaw", p.yaw, -360, 360, false);
    switch (p.kind) {
        case Kind::Road:
        case Kind::Bridge:
            f.Points("points", p.points, 2);
            f.Number("width", p.width, 3, 200);
            break;
        case Kind::Wall:
            f.Points("points", p.points, 2);
            // The default has to be set before the read, because an optional field that is missing
            // leaves its variable as it was.
            p.height = 2;
            f.Number("height", p.height, 0.3f, 30, false);
            break;
        case Kind::Ramp:
        case Kind::Jump:
            f.Point("at", p.at);
            f.Number("width", p.width, 3, 60);
            f.Number("length", p.length, 2, 60);
            f.Number("rise", p.rise, -15, 15);
            // The rise may be at most 60% of the length, up or down: a 10 m ramp can climb 6 m but
            // not 7. It is tested only when both figures were read properly.
            if (f.ok() && std::fabs(p.rise) > p.length * 0.6f)
                f.FailField("rise", "is too steep for its length");
            break;
        case Kind::Block:
            f.Point("at", p.at);
            f.Size("size", p.size);
            break;
        case Kind::Press:
            f.Point("at", p.at);
            f.Number("width", p.width, 3, 60);
            f.Number("delay", p.delay, 0, 60, false);
            break;
        case Kind::Props:
            f.Point("at", p.at);
            f.Integer("rows", p.rows, 1, 20);
            f.Integer("cols", p.cols, 1, 20);
            f.Integer("layers", p.layers, 1, 6, false);
            // A single number gives the edge of a cube, 1 m unless the file says otherwise.
            // BuildCourse passes on just size.x, so the three values have to stay equal.
            p.size = Vector3(1, 1, 1);
            if (j.contains("size")) {
                float s = 1;
                f.Number("size", s, 0.2f, 5);
                p.size = Vector3(s, s, s);
            }
            p.mass = 40;
            f.Number("mass", p.mass, 1, 5000, false);
            break;
        case Kind::Fall:
        case Kind::Water: {
            f.Point("at", p.at);
            // Here "size" is a [width, depth] pair, read with the point reader and so held to the
            // same limit as a coordinate. That reader lets zero and negative numbers through,
            // hence the extra test. The height is fixed at 4 m.
            Vector2 area;
            f.Point("size", area);
            if (f.ok() && (area.x <= 0 || area.y <= 0)) f.FailField("size", "must be [width, depth] above 0");
            p.size = Vector3(area.x, 4, area.y);
            break;
        }
        case Kind::Finish:
        case Kind::End:
            f.Point("at", p.at);
            f.Number("width", p.width, 3, 60);
            break;
    }
    return f.ok();
}

// Adds up the ground distance between neighbouring points and ignores height: going from (0, 0, 0)
// to (30, 10, 40) counts as 50 m. Fewer than two points give 0.
float PathLength(const std::vector<Vector3>& pts) {
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vector3 d = pts[i] - pts[i - 1];
        len += Vector2(d.x, d.z).magnitude();
    }
    return len;
}
}  // namespace

namespace {
// Fills `detail` from the problem the reader met.
void Describe(LayoutError* detail, std::string_view text, const std::string& file, const std::string& message,
              const FieldProblem& problem, int line = 0) {
    // The caller may pass null when the plain error string is enough.
    if (!detail) return;
    detail->file = file;
    detail->message = message;
    detail->field = FieldName(problem.pointer);
    detail->reason = problem.reason;
    // A line of 0 means it is still to be found from the pointer. Text that does not parse has no
    // usable pointer, so that caller works the line out from the byte offset and passes it in.
    detail->line = line ? line : JsonLine(text, problem.pointer);
}
}  // namespace

std::string LayoutError::Where() const {
    std::string out = file;
    if (line > 0) out += ", line " + std::to_string(line);
    if (!field.empty()) out += ", " + field;
    return out + ": " + reason;
}

// The plain kinds come first, in table order, and the set pieces after them. ReadPiece prints this
// list when a piece has no usable type.
std::vector<std::string> LayoutPieceTypes() {
    std::vector<std::string> out;
    for (const KindName& k : kKinds) out.emplace_back(k.name);
    for (const std::string& t : SetPieceTypes()) out.push_back(t);
    return out;
}

bool ParseCourseLayout(std::string_view text, const std::string& file, CourseLayout& out, std::string& error,
                       LayoutError* detail) {
    // The output is reset first, so nothing from an earlier course stays in it. After a failure it
    // may hold the sections read so far and should not be used.
    error.clear();
    out = CourseLayout{};
    out.file = file;
    const std::string prefix = "layout " + file + ": ";
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the last
        // part.
        std::string why = e.what();
        // Cutting at the first ": " drops the parser's own tag and position but keeps later colons
        // in the explanation. With no such mark, the whole text stays.
        if (const size_t colon = why.find(": "); colon != std::string::npos) why = why.substr(colon + 2);
        error = prefix + "not valid JSON (" + why + ")";
        // The parser counts bytes from 1, so byte 1 becomes offset 0; a count of 0 is kept at 0,
        // since taking one off an unsigned number would wrap round.
        Describe(detail, text, file, error, {"", "not valid JSON: " + why},
                 LineOfOffset(text, e.byte > 0 ? e.byte - 1 : 0));
        return false;
    }
    FieldProblem problem;
    std::string inner;
    // The readers made further down for spawn, pieces and props share this error string and
    // problem record. That is how f.ok() also turns false for a fault one of them found.
    Fields f(j, "", inner, &problem, "");
    if (!j.is_object()) {
        f.Fail("must be a JSON object");
    } else {
        f.Number("length", out.length, 50, 20000);
        f.Integer("jumps", out.jumps, 0, 100);
        f.Integer("obstacles", out.obstacles, 0, 500);
        f.Bool("IsRampLevel", out.IsRampLevel);
        f.Number("intro", out.introSeconds, 0, 30, false);
    }
    // From here on a section is looked up only while nothing has failed, so a later section cannot
    // add its own complaint to an earlier one.
    if (const json* s = f.ok() ? f.Find("spawn", true) : nullptr) {
        if (!s->is_object()) {
            f.FailField("spawn", "must be an object {\"at\": [x, z], \"yaw\": degrees}");
        } else {
            Fields sf(*s, "spawn: ", inner, &problem, "/spawn");
            sf.Point("at", out.spawn);
            sf.Number("yaw", out.spawnYaw, -360, 360, false);
        }
    }
    if (const json* r = f.ok() ? f.Find("route", true) : nullptr) {
        if (!r->is_array() || r->size() < 2)
            f.FailField("route", "must be a list of at least 2 checkpoints [x, z, km/h] or [x, z, km/h, y]");
        // FailField does not leave the function, so the loop's own conditions keep it from running
        // over a value that is not a list or that has already been refused.
        for (size_t i = 0; f.ok() && r->is_array() && i < r->size(); ++i) {
            const json& c = (*r)[i];
            const std::string name = "route[" + std::to_string(i) + "]";
            const std::string at = "/route/" + std::to_string(i);
            // The separator goes only into the full message; the bare reason is kept apart for
            // LayoutError.
            auto fail = [&](const std::string& sep, const std::string& why) {
                f.FailAt(at, name + sep + why, why);
            };
            if (!c.is_array() || c.size() < 3 || c.size() > 4) {
                fail(" ", "must be [x, z, km/h] or [x, z, km/h, y], not " + c.dump());
                break;
            }
            for (const auto& e : c)
                if (!e.is_number()) fail(" ", "must hold numbers, not " + c.dump());
            if (!f.ok()) break;
            const double x = c[0].get<double>(), z = c[1].get<double>(), v = c[2].get<double>();
            // The height comes last in the file and may be missing, in which case the checkpoint
            // lies at 0.
            const double y = c.size() == 4 ? c[3].get<double>() : 0.0;
            if (std::fabs(x) > kExtent || std::fabs(z) > kExtent)
                fail(" ", "lies outside the course area, " + c.dump());
            else if (!(v >= 5 && v <= 250))
                fail(": ", "the speed must be from 5 to 250 km/h, not " + Figure(v));
            else if (!(y >= kLowest && y <= kHighest))
                fail(": ", "the height must be from -100 to 100, not " + Figure(y));
            else {
                // The file's order is x, z, speed, y, while the stored point is x, y, z: [10, 40,
                // 60, 2] becomes (10, 2, 40) with speed 60. Both lists grow together, so the same
                // index in each belongs to one checkpoint, as AutoDriver receives them.
                out.route.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                out.speeds.push_back(static_cast<float>(v));
            }
        }
    }
    if (const json* pieces = f.ok() ? f.Find("pieces", true) : nullptr) {
        if (!pieces->is_array() || pieces->empty()) f.FailField("pieces", "must be a non-empty list");
        for (size_t i = 0; f.ok() && pieces->is_array() && i < pieces->size(); ++i) {
            const json& piece = (*pieces)[i];
            // The type is looked at before choosing a reader. The contains test must come first,
            // because indexing a constant JSON object with a key it lacks is undefined.
            if (piece.is_object() && piece.contains("type") && piece["type"].is_string() &&
                IsSetPieceType(piece["type"].get<std::string>())) {
                SetPiece sp;
                std::string why;
                // The set piece reader takes text, so the piece is written out as JSON again. It
                // reports into its own string, which has to be passed on through FailAt for the
                // shared error to be set.
                if (!ReadSetPiece(piece.dump(), "pieces[" + std::to_string(i) + "]", sp, why)) {
                    // "pieces[3] (wall): ..." is the message; the place is the piece, the reason the rest.
                    const size_t colon = why.find(": ");
                    f.FailAt("/pieces/" + std::to_string(i), why,
                             colon == std::string::npos ? why : why.substr(colon + 2));
                }
                out.setPieces.push_back(sp);
                continue;
            }
            CoursePiece p;
            // The result can be ignored: a fault lands in the shared error string, and the loop
            // condition sees it before the next piece.
            ReadPiece(piece, i, p, inner, &problem);
            out.pieces.push_back(p);
        }
    }
    if (const json* coins = f.ok() ? f.Find("coins", false) : nullptr) {
        if (!coins->is_array()) f.FailField("coins", "must be a list of [x, z] or [x, z, y] points");
        for (size_t i = 0; f.ok() && coins->is_array() && i < coins->size(); ++i) {
            const json& c = (*coins)[i];
            const std::string name = "coins[" + std::to_string(i) + "]";
            const std::string at = "/coins/" + std::to_string(i);
            auto fail = [&](const std::string& sep, const std::string& why) {
                f.FailAt(at, name + sep + why, why);
            };
            // The shape is tested before the entries, so the loop looks at numbers only in a list
            // of two or three.
            bool numbers = c.is_array() && (c.size() == 2 || c.size() == 3);
            for (size_t k = 0; numbers && k < c.size(); ++k) numbers = c[k].is_number();
            if (!numbers) {
                fail(" ", "must be [x, z] or [x, z, y], not " + c.dump());
                break;
            }
            // As in the route, the height comes last in the file and moves to the middle when
            // stored: [5, 20, 3] becomes (5, 3, 20).
            const double x = c[0].get<double>(), z = c[1].get<double>();
            const double y = c.size() == 3 ? c[2].get<double>() : 0.0;
            if (std::fabs(x) > kExtent || std::fabs(z) > kExtent)
                fail(" ", "lies outside the course area, " + c.dump());
            else if (!(y >= kLowest && y <= kHighest))
                fail(": ", "the height must be from -100 to 100, not " + Figure(y));
            else
                out.coins.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        }
    }
    if (const json* props = f.ok() ? f.Find("props", false) : nullptr) {
        if (!props->is_array())
            f.FailField("props", "must be a list of {\"at\": [x, z], \"y\": height, \"yaw\": degrees}");
        for (size_t i = 0; f.ok() && props->is_array() && i < props->size(); ++i) {
            const json& e = (*props)[i];
            const std::string name = "props[" + std::to_string(i) + "]: ";
            const std::string at = "/props/" + std::to_string(i);
            if (!e.is_object()) {
                const std::string why = "must be an object {\"at\": [x, z], \"y\": height, \"yaw\": degrees}";
                f.FailAt(at, name + why, why);
                break;
            }
            Fields pf(e, name, inner, &problem, at);
            Vector2 where;
            CourseLayout::Prop prop;
            pf.Point("at", where);
            pf.Number("y", prop.at.y, kLowest, kHighest, false);
            pf.Number("yaw", prop.yaw, -360, 360, false);
            // The height was read straight into the prop, so it is carried over here while x and z
            // come from the ground point.
            prop.at = Vector3(where.x, prop.at.y, where.y);
            out.props.push_back(prop);
        }
    }
    // These checks wait for a complete read, since counts from half a list would blame the wrong
    // field. Just the first mismatch is reported.
    if (f.ok()) {
        // The stated difficulty must be what the course holds.
        int jumps = 0, obstacles = 0, finishes = 0, ends = 0;
        // Each comparison adds 0 or 1. Only plain pieces are counted; set pieces are kept in their
        // own list and do not change the stated figures.
        for (const CoursePiece& p : out.pieces) {
            jumps += p.kind == Kind::Jump;
            obstacles += IsObstacle(p.kind);
            finishes += p.kind == Kind::Finish;
            ends += p.kind == Kind::End;
        }
        // The tolerance is 10% of the stated length, so a course that says 1000 m may have a route
        // of 900 to 1100 m. Both figures leave height out. The single end piece matters to
        // BuildEnd, which fills one pair of fields in LevelProperties that a second end would
        // overwrite.
        const float routeLength = PathLength(out.route);
        if (jumps != out.jumps)
            f.FailField("jumps", "says " + std::to_string(out.jumps) + " but the pieces hold " +
                                     std::to_string(jumps));
        else if (obstacles != out.obstacles)
            f.FailField("obstacles", "says " + std::to_string(out.obstacles) + " but the pieces hold " +
                                         std::to_string(obstacles) + " (blocks, presses and prop groups)");
        else if (std::fabs(routeLength - out.length) > 0.1f * out.length)
            f.FailField("length", "says " + Figure(out.length) + " m but the route is " +
                                      Figure(routeLength) + " m (more than 10% apart)");
        else if (finishes != 1)
            f.FailAt("/pieces", "needs exactly one finish piece, not " + std::to_string(finishes),
                     "needs exactly one finish piece, not " + std::to_string(finishes));
        else if (ends != 1)
            f.FailAt("/pieces",
                     "needs exactly one end piece (the level-end obstacle), not " + std::to_string(ends),
                     "needs exactly one end piece (the level-end obstacle), not " + std::to_string(ends));
    }
    if (!inner.empty()) {
        error = prefix + inner;
        Describe(detail, text, file, error, problem);
        return false;
    }
    return true;
}

// A file that cannot be read never reaches the parser, so the detail is filled in by hand, with no
// line or field, and out is left as it was.
bool LoadCourseLayout(const std::string& path, CourseLayout& out, std::string& error, LayoutError* detail) {
    std::string text;
    if (!ReadLayoutFile(path, text, error)) {
        if (detail) *detail = {path, 0, "", "cannot be read", error};
        return false;
    }
    return ParseCourseLayout(text, path, out, error, detail);
}

// Gives the same ground distance that the parser compares with the stated length.
float RouteLength(const CourseLayout& layout) { return PathLength(layout.route); }

namespace {
const Color kAsphalt(0.22f, 0.22f, 0.24f);
const Color kConcrete(0.55f, 0.55f, 0.52f);
const Color kRampColor(0.62f, 0.48f, 0.3f);
const Color kCrate(0.7f, 0.52f, 0.28f);
const Color kHurdle(0.85f, 0.75f, 0.15f);
// Crate stacks turn loose within this distance of the player car (only the
// arena swaps them; courses have them loose from the start).
constexpr float kPropSwitchDistance = 50;

// Lifts a ground point into the world: the second coordinate of the pair becomes z, and the height
// is put in between.
Vector3 At(Vector2 p, float y = 0) { return Vector3(p.x, y, p.y); }
Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }
// Yaw of the direction a → b, in degrees (0 along +z, 90 along +x).
float Heading(Vector2 a, Vector2 b) { return Mathf::Atan2(b.x - a.x, b.y - a.y) * Mathf::Rad2Deg; }

GameObject* Group(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

// A road polyline: one 1 m thick slab per segment, its top at y, and a square
// at every inner corner so bends have no gaps.
void BuildRoad(const CoursePiece& p, Transform* parent, const char* name, Color color) {
    auto* road = Group(name, parent);
    for (size_t i = 1; i < p.points.size(); ++i) {
        const Vector2 a = p.points[i - 1], b = p.points[i];
        const float len = Vector2::Distance(a, b);
        // Points less than 1 cm apart give no usable direction and a block of almost no length, so
        // the segment is left out.
        if (len < 0.01f) continue;
        // One road width across the texture, centred; a dash every 8 m.
        const Vector2 tiles(1 / std::max(p.width, 0.5f), 1.0f / 8);
        auto* seg = MakeBlock("Segment", road->transform(), At((a + b) * 0.5f, p.y - 0.5f),
                              Vector3(p.width, 1, len), color, Layers::Road, Yaw(Heading(a, b)));
        Wear(seg, RoadTexture(color), tiles, {0.5f, 0}, true);
        // Corners go on the points between the first and the last: three points make two segments
        // and one corner. Each corner is turned like the segment that arrives at it.
        if (i + 1 < p.points.size()) {
            auto* corner = MakeBlock("Corner", road->transform(), At(b, p.y - 0.5f),
                                     Vector3(p.width, 1, p.width), color, Layers::Road, Yaw(Heading(a, b)));
            Wear(corner, RoadTexture(color), tiles, {0.5f, 0}, true);
        }
    }
}

// A slab whose top rises from y at `at` by `rise` over `length` along the yaw.
void BuildRamp(const CoursePiece& p, Transform* parent, const char* name) {
    // The direction is level and one unit long, so the length is measured along the ground and the
    // rise is added separately. A negative rise makes the ramp go down.
    const Vector3 dir = Yaw(p.yaw) * Vector3::forward();
    const Vector3 start = At(p.at, p.y);
    const Vector3 end = start + dir * p.length + Vector3(0, p.rise, 0);
    const Quaternion slope = Quaternion::LookRotation(end - start);
    constexpr float kThick = 0.6f;
    // The midpoint lies on the top face, so the slab's centre is moved half its thickness along
    // its own down direction. Moving it straight down instead would leave the top off the line
    // between start and end on a slope.
    const Vector3 centre = (start + end) * 0.5f - (slope * Vector3::up()) * (kThick * 0.5f);
    // The block needs the length along the slope, not along the ground: 8 m long with a rise of 6
    // m makes a 10 m slab.
    MakeBlock(name, parent, centre, Vector3(p.width, kThick, Vector3::Distance(start, end)), kRampColor,
              Layers::Road, slope);
}

void BuildWall(const CoursePiece& p, Transform* parent) {
    auto* wall = Group("Wall", parent);
    wall->tag = Tags::Wall;
    for (size_t i = 1; i < p.points.size(); ++i) {
        const Vector2 a = p.points[i - 1], b = p.points[i];
        const float len = Vector2::Distance(a, b);
        if (len < 0.01f) continue;
        // Segments are 0.6 m thick and made 0.6 m longer than the gap between their points, so
        // they overlap at bends instead of leaving a notch. Raising the centre by half the height
        // stands them on y.
        MakeBlock("WallSegment", wall->transform(), At((a + b) * 0.5f, p.y + p.height * 0.5f),
                  Vector3(0.6f, p.height, len + 0.6f), Color(0.6f, 0.35f, 0.27f), Layers::Default,
                  Yaw(Heading(a, b)))
            ->tag = Tags::Wall;
    }
}

// Loose boxes in a grid, standing on y: knocked about by the car.
GameObject* BuildLooseBoxes(const char* name, Transform* parent, Vector2 at, float y, float yaw, int rows,
                            int cols, int layers, float size, float mass, int layer, const char* tag,
                            Color color) {
    // The group is placed and turned first, because the box positions below are worked out in its
    // local space.
    auto* group = Group(name, parent);
    group->transform()->SetPositionAndRotation(At(at, y), Yaw(yaw));
    const float gap = size * 1.15f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (int l = 0; l < layers; ++l) {
                // The grid is centred on the group: three columns of 1 m boxes stand at -1.15, 0
                // and 1.15. Layers are stacked 1% further apart than the box size, with centres at
                // 0.5 and 1.51, so that boxes do not start out inside each other.
                const Vector3 local((static_cast<float>(c) - (cols - 1) * 0.5f) * gap,
                                    size * 0.5f + static_cast<float>(l) * size * 1.01f,
                                    (static_cast<float>(r) - (rows - 1) * 0.5f) * gap);
                auto* box = MakeBlock("Box", group->transform(), group->transform()->TransformPoint(local),
                                      Vector3(size, size, size), color, layer, Yaw(yaw));
                box->tag = tag;
                // Each box is a body of its own and the mass is per box. At the limits of the
                // file, 20 by 20 by 6, one piece makes 2400 of them.
                box->AddComponent<Rigidbody>()->mass = mass;
            }
    return group;
}

// Makes an unseen trigger box with its middle, not its floor, at the piece's height: a 4 m high
// volume at y = 0 reaches from -2 to 2. The caller adds the component that gives it a purpose.
GameObject* BuildVolume(const char* name, Transform* parent, const CoursePiece& p) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = p.size;
    return go;
}

// A crash press over the road: two pillars outside the road, a beam, and the
// head hung from a hidden hinge under the beam, bobbing up and down. Its
// travel keeps it well above any car's roof: it is a scare, not a wall.
void BuildPress(const CoursePiece& p, Transform* parent) {
    auto* press = Group("CrashPress", parent);
    press->transform()->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    Transform* t = press->transform();
    const Color steel(0.35f, 0.38f, 0.42f);
    // On a road 10 m wide the pillars are centred 5.8 m out, leaving 0.3 m between the road's edge
    // and their inner faces. The beam is then 12.6 m long and ends level with their outer faces at
    // 6.3 m.
    for (float side : {-1.0f, 1.0f})
        MakeBlock("Pillar", t, t->TransformPoint(Vector3(side * (p.width * 0.5f + 0.8f), 5, 0)),
                  Vector3(1, 10, 1.5f), steel, Layers::Default, Yaw(p.yaw));
    MakeBlock("Beam", t, t->TransformPoint(Vector3(0, 9.5f, 0)), Vector3(p.width + 2.6f, 1, 1.5f), steel,
              Layers::Default, Yaw(p.yaw));
    // The head is 1 m high and centred at 8.2, so its underside starts 7.7 m above the road and
    // its top 0.3 m below the beam.
    auto* head =
        MakeBlock("Head", t, t->TransformPoint(Vector3(0, 8.2f, 0)), Vector3(p.width * 0.7f, 1, 1.2f),
                  Color(0.75f, 0.2f, 0.15f), Layers::LooseProps, Yaw(p.yaw));
    // A moving prop, not a wall: the follow camera does not dodge it.
    BuildScope scope;
    auto* body = head->AddComponent<Rigidbody>();
    body->mass = 400;
    body->drag = 1;
    auto* joint = head->AddComponent<ConfigurableJoint>();
    // Sideways movement and turning are locked, which leaves up and down as the one free
    // direction, within the limit set below.
    joint->xMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    joint->yMotion = ConfigurableJointMotion::Limited;
    joint->linearLimit.limit = 1.0f;
    joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = ConfigurableJointMotion::Locked;
    auto* crusher = head->AddComponent<TVXP_CrashPress>();
    crusher->hingePoint = Group("HingePoint", head->transform())->transform();
    crusher->length = 14;
    crusher->speed = 2;
    // A delay from the file is never negative, so giving one, even 0, selects the timed sequence.
    // A negative value keeps the press on its default way of working.
    if (p.delay >= 0) {
        crusher->UseDefultPress = false;
        crusher->WithSequence = true;
        crusher->SequenceTime = p.delay;
        crusher->Force = 3000;
    }
}

void BuildFinish(const CoursePiece& p, Transform* parent) {
    // The piece is copied so that its size and height can be changed for the trigger. The 5 m high
    // zone is raised by half its height to stand on the road.
    CoursePiece zone = p;
    zone.size = Vector3(p.width, 5, 2);
    zone.y = p.y + 2.5f;
    auto* go = BuildVolume("Finish", parent, zone);
    go->AddComponent<FinishTrigger>();
    // The posts and banner are placed from the middle of the zone, 2.5 m above the road. A post 6
    // m high at 0.5 therefore has its centre at 3 m and its foot on the road.
    Transform* t = go->transform();
    const Color white(0.95f, 0.95f, 0.95f);
    for (float side : {-1.0f, 1.0f})
        MakeBlock("FinishPost", t, t->TransformPoint(Vector3(side * (p.width * 0.5f + 0.6f), 0.5f, 0)),
                  Vector3(0.5f, 6, 0.5f), white, Layers::Default, Yaw(p.yaw));
    auto* banner =
        MakeBlock("FinishBanner", t, t->TransformPoint(Vector3(0, 3.2f, 0)),
                  Vector3(p.width + 1.7f, 0.8f, 0.2f), Color(0.1f, 0.1f, 0.1f), Layers::Default, Yaw(p.yaw));
    // Without its collider the banner is only drawn, and a car passing through the gate cannot hit
    // it.
    Object::DestroyImmediate(banner->GetComponent<BoxCollider>());
}

// The level-end obstacle: a wall of loose hurdle crates (layer 17) the car
// knocks away, and behind it the destroyable prop (layer 27) with the pieces
// round it (layer 26) that fly when it breaks, and its broken look, hidden.
void BuildEnd(const CoursePiece& p, Transform* parent, LevelProperties* props) {
    auto* end = Group("LevelEnd", parent);
    Transform* t = end->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    // One crate for every 1.3 m of width, rounded down, and at least two. A width of 20 gives 15
    // columns, which spaced 1.265 m apart cover about 18.8 m; two layers make 30 crates.
    const int cols = std::max(2, static_cast<int>(p.width / 1.3f));
    BuildLooseBoxes("EndingHurdles", t, p.at, p.y, p.yaw, 1, cols, 2, 1.1f, 25, Layers::Debris,
                    Tags::EndingHurdle, kHurdle);
    // The prop stands 8 m beyond the hurdles, so the car meets the loose crates first.
    auto* prop =
        MakeBlock("DestroyableProp", t, t->TransformPoint(Vector3(0, 2, 8)), Vector3(p.width * 0.6f, 4, 2),
                  Color(0.8f, 0.3f, 0.2f), Layers::EndProp, Yaw(p.yaw));
    prop->tag = Tags::EndingHurdle;
    auto* pieces = Group("PropPieces", t);
    for (int i = 0; i < 6; ++i) {
        // Six pieces stand in two rows of three behind the prop: i = 4 gives x = 0 and z = 12.
        const float x = (static_cast<float>(i % 3) - 1) * (p.width * 0.3f);
        const float z = i < 3 ? 10.0f : 12.0f;
        MakeBlock("Piece", pieces->transform(), t->TransformPoint(Vector3(x, 0.5f, z)), Vector3(1, 1, 1),
                  Color(0.6f, 0.6f, 0.6f), Layers::EndPropPieces, Yaw(p.yaw));
    }
    auto* broken = Group("BrokenProp", t);
    for (int i = 0; i < 4; ++i) {
        // The chunks lie where the whole prop stands, spread evenly round its middle at -1.5,
        // -0.5, 0.5 and 1.5 steps. Each is turned 17 degrees more than the one before, so that
        // they look scattered.
        auto* chunk =
            MakeBlock("Chunk", broken->transform(),
                      t->TransformPoint(Vector3((static_cast<float>(i) - 1.5f) * p.width * 0.15f, 0.4f, 8)),
                      Vector3(p.width * 0.14f, 0.8f, 1.2f), Color(0.6f, 0.25f, 0.18f), Layers::Default,
                      Yaw(p.yaw + 17.0f * static_cast<float>(i)));
        // The chunks are there to be seen, so their colliders are removed.
        Object::DestroyImmediate(chunk->GetComponent<BoxCollider>());
    }
    // The broken look shares its place with the whole prop, so it has to start hidden or both
    // would show at once.
    broken->SetActive(false);
    // LevelProperties is given both objects, since the broken one is inactive and the swap needs a
    // direct pointer to each.
    props->destroyableProp = prop;
    props->BrokenProp = broken;
}
// Coins floating over the road: a trigger the car drives through, and a thin
// gold disc (drawn only) turned to face along the road.
void BuildCoins(const std::vector<Vector3>& coins, Transform* parent) {
    auto* group = Group("Coins", parent);
    const Color gold(1.0f, 0.8f, 0.15f);
    for (const Vector3& c : coins) {
        auto* coin = GameObject::Create("Coin", group->transform());
        // The height in the layout is the road's, and the coin floats 1 m above it. The trigger's
        // radius of 1.5 m still reaches down to the road.
        coin->transform()->SetPosition(c + Vector3(0, 1.0f, 0));
        auto* zone = coin->AddComponent<SphereCollider>();
        zone->isTrigger = true;
        zone->radius = 1.5f;
        coin->AddComponent<Coin>();
        auto* disc = MakeBlock("CoinDisc", coin->transform(), coin->transform()->position(),
                               Vector3(0.9f, 0.9f, 0.15f), gold, Layers::Default, Yaw(0));
        // Removing the disc's solid box leaves the sphere trigger as the coin's one collider, so
        // the car drives through without a knock.
        Object::DestroyImmediate(disc->GetComponent<BoxCollider>());
    }
}
}  // namespace

// Builds a fresh level from a layout that has already been checked. The properties component is
// added before the pieces because the end piece and the intro store their objects in it. Positions
// in the layout are world positions, so the root is left where it was created.
GameObject* BuildCourse(const CourseLayout& layout, const std::string& name) {
    BuildScope scope;
    auto* root = GameObject::Create(name);
    auto* props = root->AddComponent<LevelProperties>();
    props->EnableShadows = true;
    props->IsRampLevel = layout.IsRampLevel;
    Transform* r = root->transform();
    for (const CoursePiece& p : layout.pieces) {
        switch (p.kind) {
            case Kind::Road:
                BuildRoad(p, r, "Road", kAsphalt);
                break;
            case Kind::Bridge:
                BuildRoad(p, r, "Bridge", kConcrete);
                break;
            case Kind::Ramp:
                BuildRamp(p, r, "Ramp");
                break;
            case Kind::Jump:
                BuildRamp(p, r, "JumpRamp");
                break;
            case Kind::Block:
                // The piece's height is that of its foot, so the block is raised by half its own
                // height.
                MakeBlock("Obstacle", r, At(p.at, p.y + p.size.y * 0.5f), p.size, Color(0.8f, 0.45f, 0.1f),
                          Layers::Default, Yaw(p.yaw));
                break;
            case Kind::Press:
                BuildPress(p, r);
                break;
            case Kind::Wall:
                BuildWall(p, r);
                break;
            case Kind::Props:
                BuildLooseBoxes("Props", r, p.at, p.y, p.yaw, p.rows, p.cols, p.layers, p.size.x, p.mass,
                                Layers::LooseProps, Tags::Untagged, kCrate);
                break;
            case Kind::Fall:
                // The volume is centred on the piece's height and reaches 2 m above and below it,
                // which matters when setting "y" under a gap.
                BuildVolume("FallVolume", r, p)->AddComponent<FallCollisionFail>();
                break;
            case Kind::Water: {
                BuildVolume("Water", r, p)->AddComponent<WaterTrigger>();
                // The surface is a slab 0.1 m thick whose top is level with the top of the
                // trigger. For water at y = 0 its centre is at 1.95 and its top at 2.
                auto* surface = MakeBlock("WaterSurface", r, At(p.at, p.y + p.size.y * 0.5f - 0.05f),
                                          Vector3(p.size.x, 0.1f, p.size.z), Color(0.15f, 0.35f, 0.7f, 0.8f),
                                          Layers::Default, Yaw(p.yaw));
                // With no collider on the surface the car sinks through it into the trigger.
                Object::DestroyImmediate(surface->GetComponent<BoxCollider>());
                break;
            }
            case Kind::Finish:
                BuildFinish(p, r);
                break;
            case Kind::End:
                BuildEnd(p, r, props);
                break;
        }
    }
    if (!layout.setPieces.empty()) BuildSetPieces(layout.setPieces, r);
    if (!layout.coins.empty()) BuildCoins(layout.coins, r);
    if (!layout.props.empty()) {
        auto* group = Group("LevelProps", r);
        for (const CourseLayout::Prop& prop : layout.props)
            MakeSwitchingProp("CrateStack", group->transform(), prop.at, prop.yaw, kPropSwitchDistance);
    }
    // The spawn in the file has no height, so the car starts at 0 whatever the height of the
    // pieces below it.
    props->spawnPoint = MakePoint("SpawnPoint", r, At(layout.spawn, 0), layout.spawnYaw);
    // An intro of 0 seconds creates no object and leaves levelIntro unset.
    if (layout.introSeconds > 0) {
        // The fly-over: its clip's length is how long the intro holds the start.
        auto* intro = GameObject::Create("Intro", r);
        auto* anim = intro->AddComponent<Animation>();
        anim->clip = AnimationClip::Named(name + "/Intro", layout.introSeconds);
        anim->AddClip(anim->clip);
        intro->SetActive(false);
        props->levelIntro = intro;
    }
    // The driver gets the route and speeds but starts disabled, so the course does not drive the
    // car by itself until something switches it on.
    auto* driver = root->AddComponent<AutoDriver>();
    driver->checkpoints = layout.route;
    driver->speeds = layout.speeds;
    driver->enabled = false;
    return root;
}

// A file in the data folder wins over the shipped one of the same name. If the lookup there fails
// it counts as absent and does not throw. The shipped path is returned without a test, so a
// missing file shows up when it is read.
std::string LayoutFile(std::string_view relative) {
    const std::string name = "layouts/" + std::string(relative);
    if (const std::string& data = Paths::DataDir(); !data.empty()) {
        std::error_code ec;
        const std::string own = data + "/" + name;
        if (std::filesystem::exists(own, ec)) return own;
    }
    return Paths::ContentPath(name);
}

// Maps a template path to a layout name: "Career/Level3" becomes "career/Level3.json". A path
// without "/Level", or with another mode in front of it, gives an empty name.
std::string CourseFileName(std::string_view templatePath) {
    const std::string path(templatePath);
    const auto slash = path.find("/Level");
    if (slash == std::string::npos) return {};
    const std::string mode = path.substr(0, slash);
    if (mode != "Career" && mode != "Demolish") return {};
    return (mode == "Career" ? "career/" : "demolish/") + path.substr(slash + 1) + ".json";
}

// An empty name is passed on as empty; otherwise it would be turned into the path of the layouts
// folder itself.
std::string CourseFile(std::string_view templatePath) {
    const std::string name = CourseFileName(templatePath);
    return name.empty() ? std::string() : LayoutFile(name);
}

// The layout is captured by value, because the builder runs long after the caller's copy has gone.
void RegisterCourse(const std::string& templatePath, const CourseLayout& layout) {
    Resources::Register(templatePath, [layout, templatePath] { return BuildCourse(layout, templatePath); });
}

void RegisterCourseLayouts() {
    // A course that fails to load is logged and skipped, so one bad file does not keep the others
    // from being registered.
    auto add = [](const std::string& path) {
        CourseLayout layout;
        std::string error;
        const std::string file = CourseFile(path);
        if (!LoadCourseLayout(file, layout, error)) {
            Debug::LogError(error + "; " + path + " is not available");
            return;
        }
        // A path other than the shipped one means the data folder's copy was chosen, and the log
        // says so.
        if (file != Paths::ContentPath("layouts/" + CourseFileName(path)))
            Debug::Log(path + " is read from " + file + ", in place of the shipped layout");
        RegisterCourse(path, layout);
    };
    // The level numbers are fixed here: a layout file for a sixteenth career level would not be
    // picked up until this range is raised.
    for (int k = 1; k <= 15; ++k) add("Career/Level" + std::to_string(k));
    for (int k = 1; k <= 5; ++k) add("Demolish/Level" + std::to_string(k));
}

// Gives the points of a circuit as x, y, z, with y at 0, for two known scenes and an empty list
// for other names. Bends are cut with a pair of points, such as (140, 0, 0) and (150, 0, 10),
// rather than one sharp corner.
std::vector<Vector3> DriveLoop(std::string_view scene) {
    // The open world's ring road, by the east-west road: the car park stands across the north road.
    if (scene == "Gameplay")
        return {{0, 0, -60},     {0, 0, -8},      {140, 0, 0},    {150, 0, 10},
                {150, 0, 140},   {140, 0, 150},   {-140, 0, 150}, {-150, 0, 140},
                {-150, 0, -140}, {-140, 0, -150}, {-8, 0, -150},  {0, 0, -140}};
    // Round the arena's ramps, inside its walls.
    if (scene == "Arena") return {{-65, 0, -65}, {65, 0, -65}, {65, 0, 65}, {-65, 0, 65}};
    return {};
}
}  // namespace content
