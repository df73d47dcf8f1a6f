/*
 * Turns the text of the challenges file into a ChallengesLayout. LoadChallenges reads the file and
 * passes the text to ParseChallenges, which walks the hunting, containers and stunts sections and
 * fills the output as it goes. The small readers wrap their JSON object in a field reader that
 * reports into one shared error string. That string, still empty at the end, is what makes the
 * parse a success, so a failed parse can leave the output partly filled.
 */
#include "content/levels/Challenges.h"

#include <nlohmann/json.hpp>

#include "content/levels/CourseLayout.h"
#include "content/levels/OpenWorldFields.h"

namespace content {
namespace {
using nlohmann::json;
using Fields = OpenWorldFields<json>;

// Yaw may be left out and then keeps the 0 that GroundSpot starts with.
void ReadSpot(const json& j, const std::string& where, GroundSpot& out, std::string& error) {
    Fields r(j, where, error);
    r.Point("at", out.at);
    r.Number("yaw", out.yaw, -360, 360, false);
}

void ReadContainer(const json& j, const std::string& where, ContainerLevelLayout& level, std::string& error) {
    Fields r(j, where, error);
    r.Number("time", level.time, 10, 600);
    r.Points("deck", 2, level.deck);
    if (!r.ok()) return;
    // Neighbouring deck points must be at least 12.2 m apart, measured in a straight line; exactly
    // that distance passes. Index i in the message is the later point of the pair.
    for (size_t i = 1; i < level.deck.size(); ++i)
        if (Vector2::Distance(level.deck[i - 1], level.deck[i]) < kContainerLength)
            return r.Fail("\"deck\"[" + std::to_string(i) +
                          "] is closer than a container's length to the one before");
    if (const json* b = r.Find("bridges", false)) {
        if (!b->is_array()) return r.Fail("\"bridges\" must be a list of segment numbers");
        for (const json& s : *b) {
            // Segment i joins deck[i] to deck[i + 1], so the last point starts none: a deck of 4
            // points takes 0 to 2.
            if (!s.is_number_integer() || s.get<int>() < 0 ||
                s.get<int>() + 1 >= static_cast<int>(level.deck.size()))
                return r.Fail("\"bridges\" holds " + s.dump() + ", not a segment of the deck");
            level.bridges.push_back(s.get<int>());
        }
    }
    r.Points("obstacles", 0, level.obstacles);
    r.Route("route", level.route);
}

// Place, length and rise must be given; the other figures keep StuntRamp's defaults when left out.
void ReadJump(const json& j, const std::string& where, StuntRamp& ramp, std::string& error) {
    Fields r(j, where, error);
    r.Point("at", ramp.at);
    r.Number("yaw", ramp.yaw, -360, 360, false);
    r.Number("length", ramp.length, 4, 60);
    r.Number("rise", ramp.rise, 0.5f, 12);
    r.Number("width", ramp.width, 4, 20, false);
    r.Number("gap", ramp.gap, 0, 80, false);
    r.Number("landing", ramp.landing, 0, 120, false);
}
}  // namespace

bool ParseChallenges(std::string_view text, const std::string& file, ChallengesLayout& out,
                     std::string& error) {
    error.clear();
    out = ChallengesLayout{};
    out.file = file;
    const std::string prefix = "layout " + file + ": ";
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = prefix + "not valid JSON";
        return false;
    }
    // Problems gather here without the file's name, which is put in front once at the end.
    std::string inner;
    Fields r(j, "", inner);
    if (const json* h = r.Object("hunting")) {
        Fields hr(*h, "hunting: ", inner);
        hr.List("bales", 0, "hunting: ", [&](const json& b, const std::string& where) {
            // The entry is added before it is read, so the reader fills it in place; the reference
            // stays good because nothing else is added to the list meanwhile.
            out.bales.emplace_back();
            ReadSpot(b, where, out.bales.back(), inner);
        });
    }
    r.List("containers", 1, "", [&](const json& c, const std::string& where) {
        out.containers.emplace_back();
        ReadContainer(c, where, out.containers.back(), inner);
    });
    if (const json* s = r.Object("stunts")) {
        Fields sr(*s, "stunts: ", inner);
        if (const json* jump = sr.Object("jump")) ReadJump(*jump, "stunts: jump: ", out.jump, inner);
        if (const json* z = sr.Object("launch")) ReadSpot(*z, "stunts: launch: ", out.launch, inner);
        if (const json* z = sr.Object("slowdown")) ReadSpot(*z, "stunts: slowdown: ", out.slowdown, inner);
        if (const json* l = sr.Object("loop")) {
            Fields lr(*l, "stunts: loop: ", inner);
            lr.Point("at", out.loop.at);
            lr.Number("yaw", out.loop.yaw, -360, 360, false);
            lr.Number("radius", out.loop.radius, 4, 20, false);
            lr.Number("offset", out.loop.offset, 3, 10, false);
        }
        if (const json* w = sr.Object("wall")) {
            Fields wr(*w, "stunts: wall: ", inner);
            wr.Point("at", out.wall.at);
            wr.Number("yaw", out.wall.yaw, -360, 360, false);
            wr.Number("length", out.wall.length, 10, 200, false);
            wr.Number("height", out.wall.height, 4, 40, false);
        }
        sr.List("pins", 0, "stunts: ", [&](const json& p, const std::string& where) {
            out.pins.emplace_back();
            ReadSpot(p, where, out.pins.back(), inner);
        });
        sr.List("balls", 0, "stunts: ", [&](const json& p, const std::string& where) {
            out.balls.emplace_back();
            ReadSpot(p, where, out.balls.back(), inner);
        });
        sr.List("signs", 0, "stunts: ", [&](const json& p, const std::string& where) {
            out.signs.emplace_back();
            Fields pr(p, where, inner);
            pr.Point("at", out.signs.back().at);
            pr.String("text", out.signs.back().text);
        });
        if (const json* routes = sr.Object("routes")) {
            Fields rr(*routes, "stunts: routes: ", inner);
            rr.Route("jump", out.jumpRoute);
            rr.Route("loop", out.loopRoute);
        }
    }
    if (inner.empty()) return true;
    error = prefix + inner;
    return false;
}

// The text is parsed only after a successful read; when the read fails, out keeps what it held and
// error is the one from the read.
bool LoadChallenges(const std::string& path, ChallengesLayout& out, std::string& error) {
    std::string text;
    return ReadLayoutFile(path, text, error) && ParseChallenges(text, path, out, error);
}

std::string ChallengesFile() { return LayoutFile("openworld/challenges.json"); }
}  // namespace content
