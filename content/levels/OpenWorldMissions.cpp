/*
 * Turns the open world's mission JSON into plain layout structs. Loading reads the file's text and
 * hands it to the parser, which resets the result, walks the points and then the races, and passes
 * each element to its own reader. The readers share one error string: while it is empty the layout
 * is good, and whatever it holds at the end gets the file's name put in front.
 */
#include "content/levels/OpenWorldMissions.h"

#include <nlohmann/json.hpp>

#include "content/levels/CourseLayout.h"
#include "content/levels/OpenWorldFields.h"
#include "platform/Paths.h"

namespace content {
namespace {
using nlohmann::json;

struct Named {
    const char* name;
    MissionType mission;
};
// Looked up both ways, by name when reading and by type in MissionName. The match is exact, so a
// layout has to write "Challenege" letter for letter as it stands here.
constexpr Named kMissions[] = {{"Collectable", MissionType::Collectable},
                               {"Demolish", MissionType::Demolish},
                               {"Challenege", MissionType::Challenege},
                               {"Parking", MissionType::Parking},
                               {"CheckPoint", MissionType::CheckPoint},
                               {"City", MissionType::City},
                               {"Arena", MissionType::Arena},
                               {"Hunting", MissionType::Hunting},
                               {"Non", MissionType::Non},
                               {"Container", MissionType::Container}};

using Fields = OpenWorldFields<json>;

void ReadPoint(const json& j, const std::string& where, MissionPointLayout& p, std::string& error) {
    Fields r(j, where, error);
    std::string name;
    r.String("mission", name);
    if (!r.ok()) return;
    const Named* found = nullptr;
    for (const Named& n : kMissions)
        if (name == n.name) found = &n;
    if (!found) return r.Fail("unknown \"mission\" \"" + name + "\"");
    switch (found->mission) {
        case MissionType::Collectable:
        case MissionType::Parking:
            return r.Fail("\"" + name + "\" has no level to offer");
        case MissionType::Non:
        case MissionType::Container:
            return r.Fail("\"" + name + "\" is not offered at a mission point");
        default:
            break;
    }
    p.mission = found->mission;
    r.Point("at", p.at);
    // Optional: a point that leaves these two out keeps the struct's 60 and 400.
    r.Number("range", p.range, 5, 200, false);
    r.Number("marker", p.markerRange, 10, 2000, false);
    r.Route("route", p.route);
}

void ReadRace(const json& j, const std::string& where, RaceLayout& race, std::string& error) {
    Fields r(j, where, error);
    r.String("name", race.name);
    if (const json* s = r.Object("spawn")) {
        Fields sr(*s, where + "spawn: ", error);
        sr.Point("at", race.spawn);
        sr.Number("yaw", race.spawnYaw, -360, 360, false);
    }
    r.Integer("coins", race.coins, 1, 1000000);
    r.Integer("gems", race.gems, 0, 100000);
    // `at` is the message prefix for this gate, such as "races[0]: gates[2]: ", so an error names
    // the place.
    r.List("gates", 1, where, [&](const json& g, const std::string& at) {
        GateLayout gate;
        Fields gr(g, at, error);
        gr.Point("at", gate.at);
        gr.Number("yaw", gate.yaw, -360, 360, false);
        gr.Number("width", gate.width, 8, 40, false);
        race.gates.push_back(gate);
    });
    r.Route("route", race.route);
}
}  // namespace

std::string MissionName(MissionType m) {
    for (const Named& n : kMissions)
        if (n.mission == m) return n.name;
    return {};
}

bool ParseOpenWorldMissions(std::string_view text, const std::string& file, OpenWorldMissionsLayout& out,
                            std::string& error) {
    error.clear();
    // Cleared first, so nothing of an earlier layout survives; after a failure it may still hold
    // the elements read so far, the bad one included.
    out = OpenWorldMissionsLayout{};
    out.file = file;
    const std::string prefix = "layout " + file + ": ";
    // With exceptions off, bad text comes back as a discarded value instead of throwing.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = prefix + "not valid JSON";
        return false;
    }
    std::string inner;
    Fields r(j, "", inner);
    r.List("points", 1, "", [&](const json& p, const std::string& where) {
        out.points.emplace_back();
        ReadPoint(p, where, out.points.back(), inner);
    });
    r.List("races", 1, "", [&](const json& p, const std::string& where) {
        out.races.emplace_back();
        ReadRace(p, where, out.races.back(), inner);
    });
    if (inner.empty()) return true;
    error = prefix + inner;
    return false;
}

bool LoadOpenWorldMissions(const std::string& path, OpenWorldMissionsLayout& out, std::string& error) {
    // The parser does not run when the read fails, so `out` then stays as it was.
    std::string text;
    return ReadLayoutFile(path, text, error) && ParseOpenWorldMissions(text, path, out, error);
}

std::string OpenWorldMissionsFile() { return LayoutFile("openworld/missions.json"); }
}  // namespace content
